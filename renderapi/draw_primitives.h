// Drawing primitives: the triangle batch's vertex buffer and counter, and the shadow texture.
#pragma once

#include <cstdint>

void AllocBatchVertexBuffer();
void FreeBatchVertexBuffer();
int32_t TrianglesDrawn();
void ResetTrianglesDrawn();

// Returns 1 when the shadow texture exists afterwards; a size of 0 creates nothing.
int32_t CreateShadowTexture(int32_t size);
void FreeShadowTexture();
void FreeShadowTextureGL();
int32_t ShadowTextureExists();
int32_t ShadowTextureSize();

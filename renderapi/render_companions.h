// What the render system calls of its companions that are not built yet: texture slots, the
// shadow texture and the triangle batch's buffer, and the 2D compositor.
// render_companions_standin.cpp backs them with the least that lets the display run; each real
// one replaces its stand-in (the stand-ins are weak definitions).
#pragma once

#include <cstdint>

struct Kanwa;

// Texture slots.
void ClearTextureSlots();
void ReleaseTextureUploads();
void FreeAllTextures();
void FreeTextureUploadBuffers();

// The triangle batch's vertex buffer and the shadow texture.
void AllocBatchVertexBuffer();
void FreeBatchVertexBuffer();
// Returns 1 when the shadow texture exists afterwards; a size of 0 creates nothing.
int32_t CreateShadowTexture(int32_t size);
void FreeShadowTexture();
void FreeShadowTextureGL();
int32_t ShadowTextureExists();
int32_t ShadowTextureSize();

// The GL 2D compositor; GrabScreen copies the shown GL picture into the canvas.
void InitCompositor();
void ReleaseCompositor();
void GrabScreen(Kanwa* canvas);

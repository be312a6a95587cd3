// Texture slots: the 512 slots of the renderer and their uploads.
#pragma once

#include <cstdint>

void ClearTextureSlots();
// Drops every slot's uploaded texture and pixels, so each is reloaded when next used.
void ReleaseTextureUploads();
void FreeAllTextures();
void FreeTextureUploadBuffers();
int32_t FreeTextureSlots();

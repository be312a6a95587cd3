// Texture slots: the 512 slots of the renderer, their lazy upload and binding.
#pragma once

#include <cstdint>

struct Texture3dfHeader;

constexpr int32_t kTextureSlotCount = 512;

// Called by the render system.
void ClearTextureSlots();
// Drops every slot's uploaded texture and pixels, so each is reloaded when next used.
void ReleaseTextureUploads();
void FreeAllTextures();
void FreeTextureUploadBuffers();
// Slots that hold no texture (the statistics overlay).
int32_t FreeTextureSlots();

// A slot from a file name or a header in memory; nothing is read until the first bind.
void CreateTextureFromFile(int32_t index, const char* fileName, int32_t flags);
void CreateTextureFromHeader(int32_t index, const Texture3dfHeader& header, int32_t flags);
void FreeTexture(int32_t index);
void UploadTexture(int32_t index);
void UploadAllTextures();
// -1 unbinds; an empty slot disables texturing.
void BindTexture(int32_t index);
void ApplyTextureParams(int32_t index);

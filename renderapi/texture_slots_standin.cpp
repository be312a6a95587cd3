// Stand-in until the texture slots are built: no slot holds a texture. Deleted by the real code.
#include "renderapi/texture_slots.h"

void ClearTextureSlots() {}
void ReleaseTextureUploads() {}
void FreeAllTextures() {}
void FreeTextureUploadBuffers() {}
int32_t FreeTextureSlots() { return 0; }

void CreateTextureFromFile(int32_t, const char*, int32_t) {}
void CreateTextureFromHeader(int32_t, const Texture3dfHeader&, int32_t) {}
void FreeTexture(int32_t) {}
void UploadTexture(int32_t) {}
void UploadAllTextures() {}
void BindTexture(int32_t) {}
void ApplyTextureParams(int32_t) {}

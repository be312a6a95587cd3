// Stand-in until the texture slots are built: no slot holds a texture. Deleted by the real code.
#include "renderapi/texture_slots.h"

void ClearTextureSlots() {}
void ReleaseTextureUploads() {}
void FreeAllTextures() {}
void FreeTextureUploadBuffers() {}
int32_t FreeTextureSlots() { return 0; }

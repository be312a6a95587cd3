// Stand-in until the texture manager is built: no texture is loaded. Deleted by the real code.
#include "main/bitmapengine/texture_manager.h"

void TextureManagerCleanup() {}
int64_t TextureMemoryBytes() { return 0; }
int32_t TexturesInMemory() { return 0; }

// The texture manager: textures loaded by name into texture slots.
#pragma once

#include <cstdint>

// Frees the textures no longer in use.
void TextureManagerCleanup();
int64_t TextureMemoryBytes();
int32_t TexturesInMemory();

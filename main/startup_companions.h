// What start-up, the main loop and the display bookkeeping call of Parts still to be built:
// the language strings and common data loaders, the graphics conversion cache, the sprite
// list, the background engine, the 3D pipeline, the quad batch and the texture manager.
// startup_companions_standin.cpp backs them (weak definitions) with the least that lets the
// program run: the kernel's message table keeps its default texts, nothing is converted.
#pragma once

#include <cstdint>

void LoadLanguageStrings();
void LoadCommonData();
void ReloadLocationGraphics();
void CreateGraphicsCacheFiles();
// Converts the common sprite data for the screen; false when that fails.
bool ConvertCommonSpriteData(const char* cachePath, const char* sourcePath,
                             const char* sourceDirectory);
void ReloadAllSprites();
void InitPipeline(int32_t vertexNodes);
void BackgroundEngineInit();
void BackgroundEngineSetZoom(float zoom, bool clampScroll);
void InitQuadBatch();
void TextureManagerCleanup();

// What the statistics overlay shows of the textures and the triangle batch.
int64_t TextureMemoryBytes();
int32_t TexturesInMemory();
int32_t TrianglesDrawn();
void ResetTrianglesDrawn();
int32_t FreeTextureSlots();

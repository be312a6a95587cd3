// Stand-ins for the start-up companions not built yet; weak, so each real one replaces its own.
#include "main/startup_companions.h"

#define STANDIN __attribute__((weak))

STANDIN void LoadLanguageStrings() {}
STANDIN void LoadCommonData() {}
STANDIN void ReloadLocationGraphics() {}
STANDIN void CreateGraphicsCacheFiles() {}
STANDIN bool ConvertCommonSpriteData(const char*, const char*, const char*) { return true; }
STANDIN void ReloadAllSprites() {}
STANDIN void InitPipeline(int32_t) {}
STANDIN void BackgroundEngineInit() {}
STANDIN void BackgroundEngineSetZoom(float, bool) {}
STANDIN void InitQuadBatch() {}
STANDIN void TextureManagerCleanup() {}
STANDIN int64_t TextureMemoryBytes() { return 0; }
STANDIN int32_t TexturesInMemory() { return 0; }
STANDIN int32_t TrianglesDrawn() { return 0; }
STANDIN void ResetTrianglesDrawn() {}
STANDIN int32_t FreeTextureSlots() { return 0; }

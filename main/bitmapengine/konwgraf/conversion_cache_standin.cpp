// Stand-in until the conversion cache is built: nothing is converted. Deleted by the real code.
#include "main/bitmapengine/konwgraf/conversion_cache.h"

void CreateGraphicsCacheFiles() {}
bool ConvertCommonSpriteData(const char*, const char*, const char*) { return true; }

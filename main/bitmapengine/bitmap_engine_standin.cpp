// Stand-in until the background engine is built: no background. Deleted by the real code.
#include "main/bitmapengine/bitmap_engine.h"

void BackgroundEngineInit() {}
void BackgroundEngineSetZoom(float, bool) {}

// Stand-in until the animated textures are built. Deleted by the real code.
#include "main/bitmapengine/animated_texture.h"

void InitQuadBatch() {}

// Stand-in until the sprites are built: the list is empty. Deleted by the real code.
#include "main/bitmapengine/sprites.h"

void ReloadAllSprites() {}

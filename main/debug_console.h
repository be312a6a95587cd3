// The debug console of the game: the opening key and the typed characters of each tick and the
// drawing over the frame. The console's text, its commands and the registry live below the
// game, beside the tunables (main/utility/console/console.h).
#pragma once

#include "main/utility/console/console.h"

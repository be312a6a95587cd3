// The debug console of the game: the opening key and the typed characters of each tick, the
// drawing over the frame, and ReportMessage. The console's text, its commands and the registry
// live below the game, beside the tunables (main/utility/console/console.h).
#pragma once

#include "core/rdzen/log.h"
#include "main/utility/console/console.h"

// A non-fatal message: "Message: %s\n" to game.log (debug mode only), and the main loop
// restarts its tick clock so that the time spent is not caught up. At most 255 characters.
void ReportMessage(const char* format, ...) QUARNEL_PRINTF(1, 2);

// The program's non-fatal message: a warning that the game goes on after (every scriptlet
// error, a damaged area or save detail).
#pragma once

#include "core/rdzen/log.h"

// "Message: %s\n" to game.log (debug mode only), and the main loop restarts its tick clock so
// that the time spent is not caught up. At most 255 characters.
void ReportMessage(const char* format, ...) QUARNEL_PRINTF(1, 2);

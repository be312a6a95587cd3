// game.log: the general-purpose log, written only in debug mode.
#pragma once

#include "core/rdzen/log.h"

void GameLogCreate();
void GameLogPrintf(const char* format, ...) QUARNEL_PRINTF(1, 2);
void GameLogIndent();
void GameLogUnindent();
// Closes game.log and forgets the creation attempt and the indentation (the state reset).
void GameLogReset();

// Logs the formatted text (at most 255 characters) to game.log and raises it unchanged.
[[noreturn]] void RaiseLoggedError(const char* format, ...) QUARNEL_PRINTF(1, 2);

// The utility layer's assertion: "Assertion failed:\n\n(%s)\n\nFile '%s'.\nLine %d\n".
#define UT_ASSERT(expr, path)                                                             \
  do {                                                                                    \
    if (!(expr))                                                                          \
      RaiseLoggedError("Assertion failed:\n\n(%s)\n\nFile '%s'.\nLine %d\n", #expr, path, \
                       __LINE__);                                                         \
  } while (0)

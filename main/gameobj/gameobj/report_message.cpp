/*
 * Formats into a fixed buffer, where vsnprintf cuts longer text and still terminates it, then
 * requests the clock restart and logs the result.
 */
#include "main/gameobj/gameobj/report_message.h"

#include <cstdarg>
#include <cstdio>

#include "core/ut/game_log.h"
#include "main/gameobj/gameobj/game_clock.h"

namespace {

constexpr int32_t kReportCapacity = 256;

}  // namespace

void ReportMessage(const char* format, ...) {
  char message[kReportCapacity];
  va_list args;
  va_start(args, format);
  vsnprintf(message, sizeof message, format, args);
  va_end(args);
  GameClock.ClockRestartRequested = 1;
  GameLogPrintf("Message: %s\n", message);
}

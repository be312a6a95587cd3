// timer.device stand-in: the system time for the program clock, and short waits.
#pragma once

#include <cstdint>

struct TimeVal {
  uint32_t seconds;
  uint32_t micros;
};

// Monotonic time unless a test installed its own source.
void TimerGetSysTime(TimeVal* out);
void TimerWaitMilliseconds(uint32_t milliseconds);

using TimerSource = void (*)(TimeVal* out);
// Replaces the time source; null restores the monotonic clock.
void TimerSetSource(TimerSource source);

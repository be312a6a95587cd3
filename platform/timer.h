// timer.device stand-in: the system time for the program clock, and short waits.
#pragma once

#include <cstdint>

struct TimeVal {
  uint32_t seconds;
  uint32_t micros;
};

// Monotonic time unless a test installed its own source.
void TimerGetSysTime(TimeVal* out);
// Sleeps, going on after signals; any other failure of the sleep ends the wait early.
void TimerWaitMilliseconds(uint32_t milliseconds);

using TimerSource = void (*)(TimeVal* out);
// Replaces the time source; null restores the monotonic clock.
void TimerSetSource(TimerSource source);

struct timespec;
// nanosleep's contract: 0, or -1 with errno set and the time left in `remaining`.
using TimerSleep = int (*)(const timespec* request, timespec* remaining);
// Replaces the sleep (tests); null restores nanosleep.
void TimerSetSleep(TimerSleep sleep);
// Both hooks back to the system's.
void TimerResetHooks();

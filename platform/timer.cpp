/*
 * Reads the time and sleeps through two replaceable function pointers, tested for null at each
 * call, so a hook set or reset takes effect from the next call on.
 */
#include "platform/timer.h"

#include <errno.h>
#include <time.h>

namespace {

constinit TimerSource currentSource = nullptr;
constinit TimerSleep currentSleep = nullptr;

void MonotonicTime(TimeVal* out) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  out->seconds = uint32_t(now.tv_sec);
  out->micros = uint32_t(now.tv_nsec / 1000);
}

}  // namespace

void TimerGetSysTime(TimeVal* out) {
  if (currentSource != nullptr)
    currentSource(out);
  else
    MonotonicTime(out);
}

void TimerWaitMilliseconds(uint32_t milliseconds) {
  TimerSleep sleep = currentSleep != nullptr ? currentSleep : nanosleep;
  // 1500 ms becomes 1 s and 500000000 ns; nanosleep rejects a nanosecond part of 1000000000 or
  // more with EINVAL.
  timespec wait = {time_t(milliseconds / 1000), long(milliseconds % 1000) * 1000000L};
  // Only a signal resumes the wait with the time left; another error would repeat forever.
  while (sleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

void TimerSetSource(TimerSource source) { currentSource = source; }

void TimerSetSleep(TimerSleep sleep) { currentSleep = sleep; }

void TimerResetHooks() {
  currentSource = nullptr;
  currentSleep = nullptr;
}

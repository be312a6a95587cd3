#include "platform/timer.h"

#include <time.h>

namespace {

constinit TimerSource currentSource = nullptr;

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
  timespec wait = {time_t(milliseconds / 1000), long(milliseconds % 1000) * 1000000L};
  while (nanosleep(&wait, &wait) != 0) {
  }
}

void TimerSetSource(TimerSource source) { currentSource = source; }

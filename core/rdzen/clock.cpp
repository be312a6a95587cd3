#include "core/rdzen/clock.h"

#include <cstdint>

#include "platform/timer.h"

namespace {
constinit TimeVal previous = {0, 0};
constinit bool started = false;
constinit double accumulated = 0.0;
}  // namespace

double GetTimeSeconds() {
  if (!started) {
    TimerGetSysTime(&previous);
    started = true;
  }
  TimeVal now;
  TimerGetSysTime(&now);
  double delta = (double(int64_t(now.seconds) - int64_t(previous.seconds)) * 1000000.0 +
                  double(int64_t(now.micros) - int64_t(previous.micros))) *
                 0.000001;
  // A clock set back adds nothing, so the result never decreases.
  if (delta > 0.0) accumulated += delta;
  previous = now;
  return accumulated;
}

void ResetClock() {
  started = false;
  accumulated = 0.0;
  previous = {0, 0};
}

#include "core/rdzen/clock.h"

#include <cstdint>

#include "core/rdzen/state_reset.h"
#include "platform/timer.h"

namespace {

struct ClockState {
  TimeVal previous;  // the last system time read
  bool started;
  double accumulated;  // seconds
};
constinit ClockState clockState = {};

// The timer stand-in's test hooks go back with the platform's own reset.
StateReset clockReset(ResetLayer::kKernel, ResetClock);

}  // namespace

double GetTimeSeconds() {
  TimeVal now;
  TimerGetSysTime(&now);
  // The first reading is also the previous one, so the clock starts at exactly 0.
  if (!clockState.started) {
    clockState.previous = now;
    clockState.started = true;
  }
  double delta = (double(int64_t(now.seconds) - int64_t(clockState.previous.seconds)) * 1000000.0 +
                  double(int64_t(now.micros) - int64_t(clockState.previous.micros))) *
                 0.000001;
  // A clock set back adds nothing, so the result never decreases.
  if (delta > 0.0) clockState.accumulated += delta;
  clockState.previous = now;
  return clockState.accumulated;
}

void ResetClock() { clockState = {}; }

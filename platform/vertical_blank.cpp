#include "platform/vertical_blank.h"

#include <SDL.h>
#include <errno.h>
#include <time.h>

#include "platform/intuition.h"
#include "platform/reset_internal.h"
#include "platform/window_internal.h"

namespace {

constexpr uint64_t kMicrosPerSecond = 1000000;

// The phase of the timed blanks: set by the first wait, kept while the rate stays the same.
struct VerticalBlankClock {
  uint64_t origin = 0;
  uint64_t period = 0;  // 0 until the first wait
};
constinit VerticalBlankClock blankClock;

uint64_t MonotonicMicros() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return uint64_t(now.tv_sec) * kMicrosPerSecond + uint64_t(now.tv_nsec) / 1000;
}

// Absolute, so a wait cut short by a signal goes on to the same blank. Any other error ends it.
void SleepUntil(uint64_t micros) {
  timespec until = {time_t(micros / kMicrosPerSecond), long(micros % kMicrosPerSecond) * 1000L};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

}  // namespace

int32_t DisplayRefreshRate(const Window* window) {
  if (window == nullptr || window->sdl == nullptr) return kFallbackRefreshRate;
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window->sdl, &mode) != 0 || mode.refresh_rate <= 0)
    return kFallbackRefreshRate;
  return mode.refresh_rate;
}

uint64_t NextVerticalBlank(uint64_t now, uint64_t origin, uint64_t period) {
  if (period == 0 || now < origin) return origin;
  return origin + ((now - origin) / period + 1) * period;
}

void WaitForVerticalBlank() {
  uint64_t period = kMicrosPerSecond / uint64_t(DisplayRefreshRate(GameWindow()));
  uint64_t now = MonotonicMicros();
  if (period != blankClock.period) blankClock = {now, period};
  SleepUntil(NextVerticalBlank(now, blankClock.origin, blankClock.period));
}

void ResetVerticalBlankClock() { blankClock = VerticalBlankClock(); }

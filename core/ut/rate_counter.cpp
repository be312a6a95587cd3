#include "core/ut/rate_counter.h"

#include "core/rdzen/clock.h"

void RateCounter::Reset() {
  windowStart = -1e30;
  count = 0;
  rate = 0;
}

void RateCounter::Tick() {
  double now = GetTimeSeconds();
  ++count;
  double elapsed = now - windowStart;
  if (elapsed < 1.0) return;
  // After Reset the first window spans from the far past, so its rate truncates to 0.
  // The small bias keeps a steady rate from truncating one low through clock rounding.
  rate = int32_t(double(count) / elapsed + 1e-6);
  count = 0;
  windowStart = now;
}

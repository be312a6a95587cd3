/*
 * Drives a rate counter with a hand-set clock, so a second of ticks passes without waiting.
 */
#include "core/ut/rate_counter.h"

#include <gtest/gtest.h>

#include "platform/timer.h"

namespace {
TimeVal fakeNow;
void FakeTime(TimeVal* out) { *out = fakeNow; }
void AdvanceMicros(uint32_t micros) {
  fakeNow.micros += micros;
  fakeNow.seconds += fakeNow.micros / 1000000;
  fakeNow.micros %= 1000000;
}
}  // namespace

TEST(RateCounter, SteadyTwentyPerSecond) {
  TimerSetSource(FakeTime);
  fakeNow = {50, 0};
  RateCounter counter;
  counter.Reset();
  counter.Tick();
  EXPECT_EQ(counter.rate, 0);
  // Nineteen steps of 50 ms reach 0.95 s, so no full second is complete and the rate stays 0.
  for (int i = 0; i < 19; ++i) {
    AdvanceMicros(50000);
    counter.Tick();
    EXPECT_EQ(counter.rate, 0);
  }
  AdvanceMicros(50000);
  counter.Tick();  // closes the first full second
  EXPECT_EQ(counter.rate, 20);
  TimerSetSource(nullptr);
}

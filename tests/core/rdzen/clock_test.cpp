// The program clock's reset and the timer stand-in's waits beneath it.
#include "core/rdzen/clock.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <time.h>

#include <vector>

#include "core/rdzen/state_reset.h"
#include "platform/timer.h"

namespace {

TimeVal fakeNow;
int fakeReadings = 0;
void FakeTime(TimeVal* out) {
  ++fakeReadings;
  *out = fakeNow;
}

// A scripted sleep: each call takes the next result; a failure leaves half the time.
struct SleepScript {
  std::vector<int> errors;  // 0 sleeps the whole time
  std::vector<long> requestedNanos;
};
SleepScript script;

int ScriptedSleep(const timespec* request, timespec* remaining) {
  script.requestedNanos.push_back(long(request->tv_sec) * 1000000000L + request->tv_nsec);
  size_t call = script.requestedNanos.size() - 1;
  int error = call < script.errors.size() ? script.errors[call] : 0;
  if (error == 0) return 0;
  long left = (long(request->tv_sec) * 1000000000L + request->tv_nsec) / 2;
  remaining->tv_sec = left / 1000000000L;
  remaining->tv_nsec = left % 1000000000L;
  errno = error;
  return -1;
}

}  // namespace

TEST(TimerWait, SignalsResumeWithTheTimeLeftAndOtherErrorsEndTheWait) {
  struct Case {
    std::vector<int> errors;
    std::vector<long> requests;
  } cases[] = {
      {{}, {1500000000L}},
      {{EINTR, EINTR}, {1500000000L, 750000000L, 375000000L}},
      {{EINVAL}, {1500000000L}},
      {{EINTR, EFAULT}, {1500000000L, 750000000L}},
  };
  TimerSetSleep(ScriptedSleep);
  for (const Case& c : cases) {
    script = {c.errors, {}};
    TimerWaitMilliseconds(1500);
    EXPECT_EQ(script.requestedNanos, c.requests) << c.errors.size();
  }
  TimerSetSleep(nullptr);
}

// After the reset the clock starts at zero again, on the system's time source.
TEST(ClockReset, StartsAgainFromZeroOnTheSystemClock) {
  TimerSetSource(FakeTime);
  TimerSetSleep(ScriptedSleep);
  fakeNow = {100, 0};
  GetTimeSeconds();
  fakeNow = {160, 0};
  EXPECT_DOUBLE_EQ(GetTimeSeconds(), 60.0);
  ResetAllSubsystemState();
  fakeReadings = 0;
  EXPECT_EQ(GetTimeSeconds(), 0.0);  // the first reading after the reset
  GetTimeSeconds();
  EXPECT_EQ(fakeReadings, 0);  // the monotonic clock is back
  script = {{EINVAL}, {}};
  TimerWaitMilliseconds(1);
  EXPECT_TRUE(script.requestedNanos.empty());  // nanosleep is back too
}

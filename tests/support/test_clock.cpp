/*
 * Drives platform/timer from one counter of microseconds shared by the whole process. The
 * constructor resets the counter and the sleep list before it hooks in Read and Sleep, so a second
 * TestClock would restart the time of the first. A sleep adds its length to the counter, and the
 * next Read returns the later time.
 */
#include "tests/support/test_clock.h"

#include <time.h>

#include <atomic>
#include <mutex>

#include "platform/timer.h"

namespace {

// Starts well above 0, so a start time read from it is never mistaken for none.
constexpr int64_t kStartMicros = int64_t(1000) * 1000 * 1000;

std::atomic<int64_t> micros{kStartMicros};
std::mutex sleepsLock;
std::vector<int64_t> sleeps;

void Read(TimeVal* out) {
  // One load serves both fields; two loads could mix the seconds of one moment with the micros of
  // another when a different thread sleeps in between.
  const int64_t now = micros.load();
  out->seconds = uint32_t(now / 1000000);
  out->micros = uint32_t(now % 1000000);
}

int Sleep(const timespec* request, timespec* remaining) {
  // Whole microseconds only: a wait of 2 ms arrives as 2000000 ns and adds 2000, while a remainder
  // below 1000 ns is dropped.
  const int64_t asked = int64_t(request->tv_sec) * 1000000 + request->tv_nsec / 1000;
  micros += asked;
  {
    std::lock_guard<std::mutex> lock(sleepsLock);
    sleeps.push_back(asked / 1000);
  }
  if (remaining != nullptr) *remaining = {0, 0};
  return 0;
}

}  // namespace

TestClock::TestClock() {
  micros = kStartMicros;
  ClearSleeps();
  TimerSetSource(Read);
  TimerSetSleep(Sleep);
}

TestClock::~TestClock() { TimerResetHooks(); }

void TestClock::SetMs(int64_t ms) { micros = kStartMicros + ms * 1000; }
void TestClock::AdvanceMs(int64_t ms) { micros += ms * 1000; }
int64_t TestClock::NowMs() const { return (micros.load() - kStartMicros) / 1000; }

std::vector<int64_t> TestClock::Sleeps() const {
  std::lock_guard<std::mutex> lock(sleepsLock);
  return sleeps;
}

void TestClock::ClearSleeps() {
  std::lock_guard<std::mutex> lock(sleepsLock);
  sleeps.clear();
}

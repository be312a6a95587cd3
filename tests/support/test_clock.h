// A clock for platform/timer that moves only when a test sets it or something sleeps on it:
// TimerGetSysTime reads it, and each TimerWaitMilliseconds returns at once, moving it on by the
// time asked and noting the wait. Installed for the object's life.
#pragma once

#include <cstdint>
#include <vector>

class TestClock {
 public:
  TestClock();
  ~TestClock();
  TestClock(const TestClock&) = delete;
  TestClock& operator=(const TestClock&) = delete;

  void SetMs(int64_t ms);
  void AdvanceMs(int64_t ms);
  int64_t NowMs() const;
  // The waits asked for, in milliseconds, in order.
  std::vector<int64_t> Sleeps() const;
  void ClearSleeps();
};

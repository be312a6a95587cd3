// Events per second over one-second windows (the frame counter).
#pragma once

#include <cstdint>

struct RateCounter {
  void Reset();
  void Tick();

  double windowStart = -1e30;
  int32_t count = 0;
  int32_t rate = 0;
};

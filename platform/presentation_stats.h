// Counts of what the display stand-ins did to show frames, for the tests of both present paths.
#pragma once

#include <cstdint>

struct PresentationStats {
  int32_t pixelArrayWrites = 0;  // software frames written
  int32_t bitMapBlits = 0;       // off-screen bitmap copied into the window
  int32_t glSwaps = 0;           // GL back buffer shown
  int32_t verticalBlankWaits = 0;
  int32_t timerWaits = 0;
};

const PresentationStats& GetPresentationStats();
PresentationStats& MutablePresentationStats();
void ResetPresentationStats();

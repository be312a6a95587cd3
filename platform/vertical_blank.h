// The vertical-blank wait behind WaitTOF. A window here is never told when its display
// refreshes (SDL reports no vertical blank, and Xvfb or the offscreen driver have none), so the
// wait is timed: blanks fall at a fixed phase, one refresh period apart, at the refresh rate the
// window's display reports, or 60 Hz where it reports none.
#pragma once

#include <cstdint>

struct Window;

constexpr int32_t kFallbackRefreshRate = 60;

// The refresh rate of the display the window is on, in Hz; kFallbackRefreshRate without one.
int32_t DisplayRefreshRate(const Window* window);
// The first blank after `now` when blanks fall at origin + k * period (all in microseconds).
uint64_t NextVerticalBlank(uint64_t now, uint64_t origin, uint64_t period);
// Sleeps until the next vertical blank of the game window's display.
void WaitForVerticalBlank();

// The game clock: what the main loop counts and the game reads (logic ticks, rendered frames,
// their rate, the script calls of the tick), the console's hold on the actors' animations, and
// the request that the main loop restart its clock when it resumes.
#pragma once

#include <cstdint>

#include "core/ut/rate_counter.h"

struct GameClockState {
  // Logic ticks since the main loop started; every wait of the game counts them.
  int32_t LogicTickCount = 0;
  // Script calls of the current tick: object code raises it before each call it makes, the
  // statistics line shows it.
  int32_t ScriptCallsThisTick = 0;
  int32_t RenderedFrameCount = 0;
  RateCounter FrameRateCounter;
  // Set while the console is open: actors hold their animations.
  uint8_t AnimationsPaused = 0;
  // Set by whatever spent time outside the loop's pace (a level change, a message, a movie, a
  // display change): the main loop restarts its clock so that the time is not caught up.
  uint8_t ClockRestartRequested = 0;
};
extern GameClockState GameClock;

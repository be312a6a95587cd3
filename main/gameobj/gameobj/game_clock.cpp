/*
 * Holds the shared clock record and restores its defaults on a program-layer reset.
 */
#include "main/gameobj/gameobj/game_clock.h"

#include "core/rdzen/state_reset.h"

constinit GameClockState GameClock;

namespace {

const StateReset gameClockReset(ResetLayer::kProgram, [] { GameClock = GameClockState(); });

}  // namespace

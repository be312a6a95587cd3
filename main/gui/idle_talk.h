// Idle talk: when nobody touches mouse or keyboard for 1,800 ticks (a minute at 30 a second),
// the selected hero starts its idle dialog "idle_<code>_01". Needs two heroes in the party and
// a speaker code for the hero's name.
#pragma once

#include <cstdint>

class GUI_AdventureProc;

// Counts the screen's quiet ticks; 1 when it started an idle dialog this tick.
int32_t CheckIdleTalk(GUI_AdventureProc& screen);

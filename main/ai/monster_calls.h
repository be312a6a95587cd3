// What the fighters' rules (main/gameobj/actor) call of the monster classes.
#pragma once

#include <cstdint>

class Actor;

// The judge ("01_judge") heals by the damage one of its children dealt (FighterJudge's rule,
// for any fighter of that name).
void JudgeHealFromChild(Actor& judge, int32_t amount);

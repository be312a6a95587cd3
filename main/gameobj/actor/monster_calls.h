// What the fighters' rules call of the monster classes, which come with the enemy turn:
// monster_calls_standin.cpp backs them until then.
#pragma once

#include <cstdint>

class Actor;

// The judge ("01_judge") heals by the damage one of its children dealt.
void JudgeHealFromChild(Actor& judge, int32_t amount);

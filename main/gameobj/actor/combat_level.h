// The combat location's level manager, made by the object loader from a ".lev" script that
// declares an int "isCombat" (the class is combat_level_class.h), and its globals.
#pragma once

#include <cstdint>

class CombatLevel;
class GameObject;
class Scripter;

// Its creator, CreateCombatLevel, is the object loader's (actor_creators.h).
// The current level manager when it is a CombatLevel, else null.
CombatLevel* CurrentCombatLevel();

// The two steps of the combat level's scripted story sequence: ticks until the transformation
// and until the dialog after it; -10 is idle. The combat controller arms the first with 100.
extern int32_t TransformationCountdown;
extern int32_t DialogCountdown;
constexpr int32_t kCountdownIdle = -10;
// Ticks from the transformation to the dialog.
constexpr int32_t kDialogDelayTicks = 80;
// The grid's key.
constexpr int32_t kGridToggleKey = 18;  // "tab"

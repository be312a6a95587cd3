// The combat location's level manager, made by the object loader from a ".lev" script that
// declares an int "isCombat".
#pragma once

#include <cstdint>

class GameObject;
class Scripter;

// The CombatLevel of the script, which then owns it; null, leaving the script to the caller,
// while the class is not built.
GameObject* CreateCombatLevel(Scripter* script);

// The two steps of the combat level's scripted story sequence: ticks until the transformation
// and until the dialog after it; -10 is idle. The combat controller arms the first with 100.
extern int32_t TransformationCountdown;
extern int32_t DialogCountdown;

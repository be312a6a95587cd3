// The combat location's level manager, made by the object loader from a ".lev" script that
// declares an int "isCombat".
#pragma once

class GameObject;
class Scripter;

// The CombatLevel of the script, which then owns it; null, leaving the script to the caller,
// while the class is not built.
GameObject* CreateCombatLevel(Scripter* script);

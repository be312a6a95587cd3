// What the object loader (object_files.h) makes of the actors' classes: the creators of the
// object-file extensions whose objects are actors. Each object owns its script.
#pragma once

#include <cstdint>

class GameObject;
class Scripter;

// ".act", and the class name "Actor" (actor.h).
GameObject* CreateActor(Scripter* script);
// ".obs" and ".obs_i" (obstacle.h).
GameObject* CreateObstacle(Scripter* script);
GameObject* CreateObstacleItem(Scripter* script);
// ".hro" (hero 1) and ".ftr" (fighter_factory.h): runs the script's "class_init" and "init"
// with no current script object, then builds the class that "classType" names; any other value
// (or none) gives a Hero from a hero file, a plain Fighter otherwise. The fighter is not yet in
// the world. A missing statistic is fatal ("Variable %s not found").
GameObject* CreateFighter(Scripter* script, int32_t hero);
// ".lev" with an int "isCombat": the combat location's level manager (combat_level.h).
GameObject* CreateCombatLevel(Scripter* script);

// What the rest of the game calls of the game-object and level subsystem, and the fighters
// (actor/fighter.h). The objects, the world list, the levels and the class registry are built
// (gameobj/).
#pragma once

#include <cstdint>

#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/game_object.h"
#include "main/gameobj/gameobj/world_list.h"

// Registers the game-object classes and declares their attribute lists.
void InitClassRegistry();
// One logic tick and one frame of the level game mode (gameobj/game_tick.h).
void LevelLogicStep();
void LevelRenderStep();
// Fatal when the level cannot be loaded; a null name leaves the location without loading one
// (gameobj/level_change.h). The second argument is not used; a non-zero after-battle flag runs
// the new level's "AfterBattle".
void ChangeLevel(const char* levelName, int32_t second, int32_t afterBattle);
// Whether ChangeLevel would find the location (its name and data file); changes nothing.
bool LocationExists(const char* name);
void LeaveLocation();
// The level's zoom, restored on the background after the inventory or credits drew.
float LevelZoomValue();

// What the rest of the game calls of the game-object and level subsystem, and of the actors'
// fighters. The objects, the world list and the levels are built (gameobj/); the class
// registry is not yet, and gameobj_services_standin.cpp backs it.
#pragma once

#include <cstdint>

#include "main/gameobj/gameobj/game_object.h"
#include "main/gameobj/gameobj/world_list.h"

// A fighter's hit points are script variables bound by name at construction.
class Fighter : public GameObject {
 public:
  explicit Fighter(Scripter* script) : GameObject(script) {}
  int32_t* hp = nullptr;     // "hp"
  int32_t* maxHp = nullptr;  // "max_hp"
};

// Registers the game-object classes and declares their attribute lists.
void InitClassRegistry();
// One logic tick and one frame of the level game mode (gameobj/game_tick.h).
void LevelLogicStep();
void LevelRenderStep();
// Fatal when the level cannot be loaded; a null name leaves the location without loading one
// (gameobj/level_change.h). The second argument is not used; a non-zero after-battle flag runs
// the new level's "AfterBattle".
void ChangeLevel(const char* levelName, int32_t second, int32_t afterBattle);
void LeaveLocation();
// The level's zoom, restored on the background after the inventory or credits drew.
float LevelZoomValue();

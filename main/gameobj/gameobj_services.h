// What the rest of the game calls of the game-object and level subsystem, and of the actors'
// fighters. Until those subsystems are built, gameobj_services_standin.cpp backs these calls:
// an empty world, no level, nothing drawn.
#pragma once

#include <cstdint>

// Base of every object in a location; only what the main loop and the start-up call.
class GameObject {
 public:
  virtual ~GameObject() = default;
  // Per-tick step of the object's own sound entries.
  virtual void UpdateSounds() {}
  // Fetches sprites and graphics again after the sprite data was reconverted.
  virtual void ReloadGraphics() {}
  GameObject* next = nullptr;
};

// The world object list from its head, in list order.
GameObject* WorldObjectListHead();

// A fighter's hit points are script variables bound by name at construction.
class Fighter : public GameObject {
 public:
  int32_t* hp = nullptr;     // "hp"
  int32_t* maxHp = nullptr;  // "max_hp"
};

void InitClassRegistry();
// One logic tick and one frame of the level game mode.
void LevelLogicStep();
void LevelRenderStep();
// Fatal when the level cannot be loaded.
void ChangeLevel(const char* levelName, int32_t second, int32_t fromSave);
void LeaveLocation();
void ResetWorld();
void StartNewGame();
// The level's zoom, restored on the background after the inventory or credits drew.
float LevelZoomValue();

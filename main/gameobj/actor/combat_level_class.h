// The combat location's level manager: a level that owns the location's combat grid, derives
// the actor scale and motion speed from the grid's cell size, keeps the combat-wide script
// variables (turn number, killed enemies, level mode, boss flag) and runs the story's one
// scripted sequence (a transformation, then a dialog).
#pragma once

#include <cstdint>

#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/registered_class.h"

class AnimatedTexture;
class DStream;
class ModelTemplate;
class Scripter;
class VariableManager;

class CombatLevel : public Level {
  QUARNEL_REGISTERED_CLASS(CombatLevel)
 public:
  // Binds the level's variables, then the combat ones; a missing one is fatal ("Variable %s
  // not found").
  explicit CombatLevel(Scripter* script);

  // The level's update, then the "tab" key with the grid animation and the two countdowns.
  void Update() override;
  // The level's, then the grid geometry from the combat map.
  void PreRender() override;
  void DrawOverlay2D() override {}
  void NotifyEditMode(int32_t) override {}
  // Loads the combat map, derives the scales from its cell size, restarts the turn count, runs
  // the level's restore, turns every fighter to its nearest opponent and idles the countdowns.
  void Restore() override;
  void ApplyCamera() override;
  int32_t IsCombatLevel() override { return 1; }

  int32_t p1[2] = {};
  int32_t pc[2] = {};
  int32_t oldP1[2] = {};
  int32_t oldPc[2] = {};
  // Bound script variables; the grid's geometry itself comes from the ".cm" file alone.
  float* centerX = nullptr;
  float* centerY = nullptr;
  float* centerZ = nullptr;
  float* rotation = nullptr;
  float* width = nullptr;
  float* height = nullptr;
  int32_t* xSize = nullptr;
  int32_t* ySize = nullptr;
  int32_t* turnNo = nullptr;  // the combat turn counter
  int32_t* killedEnemies = nullptr;
  int32_t* levelMode = nullptr;
  int32_t* bossmonsterLevel = nullptr;  // non-zero on boss fights
};
QUARNEL_DECLARE_CLASS_LIST(CombatLevel)

// The combat location's level manager as a registered class: base, type code, fields and
// attribute list. The combat rules come with the combat level; until then it is a level that
// saves and loads its four cell pairs.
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
  explicit CombatLevel(Scripter* script) : Level(script) {}
  int32_t p1[2] = {};
  int32_t pc[2] = {};
  int32_t oldP1[2] = {};
  int32_t oldPc[2] = {};
};
QUARNEL_DECLARE_CLASS_LIST(CombatLevel)

// The camera's auto-scroll window as a registered class: base, type code, fields and attribute
// list. Following the hero with the view comes with the interface; until then it only exists,
// saves and loads.
#pragma once

#include <cstdint>

#include "main/gameobj/gameobj/registered_class.h"

class AnimatedTexture;
class DStream;
class ModelTemplate;
class Scripter;
class VariableManager;

class cAutoScrollWin : public GameObject {
  QUARNEL_REGISTERED_CLASS(cAutoScrollWin)
 public:
  explicit cAutoScrollWin(Scripter* script) : GameObject(script) {}
  int32_t GetTypeCode() override { return kTypeAutoScrollWin; }
  int32_t dX = 0;
  int32_t dY = 0;
  float SX = 0.0f;
  float SY = 0.0f;
  float camera_move_advance = 0.0f;
  float camera_move_speed = 0.0f;
};
QUARNEL_DECLARE_CLASS_LIST(cAutoScrollWin)

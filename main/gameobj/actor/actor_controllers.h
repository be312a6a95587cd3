// The actor controllers as registered classes: base, type code, fields and attribute list.
// What they do to their actors (carrying one actor on another, the vibrato) comes with the
// cutscene controllers; until then they only exist, save and load.
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "main/gameobj/gameobj/registered_class.h"

class AnimatedTexture;
class DStream;
class ModelTemplate;
class Scripter;
class VariableManager;

class cAttachActors : public GameObject {
  QUARNEL_REGISTERED_CLASS(cAttachActors)
 public:
  explicit cAttachActors(Scripter* script) : GameObject(script) {}
  int32_t GetTypeCode() override { return kTypeAttachActors; }
  Vec3 pos = {};
  float ang = 0.0f;
  GameObject* linkedActor = nullptr;
  GameObject* baseActor = nullptr;
};
QUARNEL_DECLARE_CLASS_LIST(cAttachActors)

class cVibrato : public GameObject {
  QUARNEL_REGISTERED_CLASS(cVibrato)
 public:
  explicit cVibrato(Scripter* script) : GameObject(script) {}
  int32_t GetTypeCode() override { return kTypeVibrato; }
  float sin_step = 0.0f;
  float amplitude = 0.0f;
  float speed = 0.0f;
  float const_z = 0.0f;
  GameObject* actor = nullptr;
};
QUARNEL_DECLARE_CLASS_LIST(cVibrato)

// The actor controllers: a cAttachActors keeps one actor at an offset from another, turned with
// it; a cVibrato bobs an actor's drawn height on a sine. Both live in the world list without a
// script and do their work in ForgetKilledObjects, after every object's update of the tick.
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "main/gameobj/gameobj/registered_class.h"

class Actor;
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
  void ForgetKilledObjects() override;
  // Writes the linked actor's position and angle from the base actor's; nothing without both.
  void Apply();
  // The actors behind the links; null when a link is empty or names no actor.
  Actor* Base() const;
  Actor* Linked() const;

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
  void ForgetKilledObjects() override;
  Actor* Target() const;

  float sin_step = 0.0f;
  float amplitude = 0.0f;
  float speed = 0.0f;
  float const_z = 0.0f;
  GameObject* actor = nullptr;
};
QUARNEL_DECLARE_CLASS_LIST(cVibrato)

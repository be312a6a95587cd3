// The satellite weapon's strikes, one per target and a few ticks apart: a turning, fading beam
// model (EBeam) or a camera-facing lightning column with a white light (LStrike). Both are made
// without a weapon: another event of the attack resolves it.
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "main/gameobj/gameobj/registered_class.h"
#include "main/weapons/beam_support.h"

class AnimatedTexture;
class ModelTemplate;
class Scripter;

class EBeam : public GameObject {
  QUARNEL_REGISTERED_CLASS(EBeam)
 public:
  explicit EBeam(Scripter* script) : GameObject(script) {}
  EBeam(Actor* attacker, GameObject* weapon, AreaTile attackerTile, AreaTile targetTile,
        const Vec3& at, int32_t startDelay);
  ~EBeam() override;
  void Init() override { GameObject::Init(); }
  void Update() override;
  void DrawAfter3D() override;

  ModelTemplate* model = nullptr;
  HeldAttack attack;
  float angle = 0.0f;
  float brightness = 0.0f;
  float brightnessStep = 0.0f;
  int32_t life = 0;
  int32_t delay = 0;
  Vec3 position = ZeroVec3;
};
QUARNEL_DECLARE_CLASS_LIST(EBeam)

class LStrike : public GameObject {
  QUARNEL_REGISTERED_CLASS(LStrike)
 public:
  explicit LStrike(Scripter* script) : GameObject(script) {}
  LStrike(Actor* attacker, GameObject* weapon, AreaTile attackerTile, AreaTile targetTile,
          const Vec3& at, int32_t startDelay);
  ~LStrike() override;
  void Init() override { GameObject::Init(); }
  void Update() override;
  void DrawAfter3D() override;
  void DrawStrike();

  AnimatedTexture* texture = nullptr;
  ModelTemplate* model = nullptr;  // loaded and kept, not drawn
  HeldAttack attack;
  int32_t life = 0;
  int32_t delay = 0;
  Vec3 position = ZeroVec3;
  OmniLight* light = nullptr;
  Vec3 facing = {0.0f, 1.0f, 0.0f};  // the last camera direction across the column
};
QUARNEL_DECLARE_CLASS_LIST(LStrike)

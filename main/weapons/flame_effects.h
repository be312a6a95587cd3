// The fire of the beam family: the flame-thrower jet (Flame), the shorter jet aimed at a point
// (FlamePG), both drawn as growing screen billboards, and the one fire object of a combat
// (Napalm) that draws a flickering flame on every burning cell of the grid's first 32 x 32.
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "main/gameobj/gameobj/registered_class.h"
#include "main/weapons/beam_support.h"

class AnimatedTexture;
class Scripter;

struct FlameParticle {
  Vec3 position;
  Vec3 velocity;  // world units a tick
  int32_t life;   // ticks left; 0 dead
};

constexpr int32_t kFlameParticles = 180;
constexpr int32_t kFlamePGParticles = 70;

// What both jets share: their particles, emission, drawing and the attack they resolve once 64
// or fewer ticks are left.
class FlameJet : public GameObject {
 public:
  ~FlameJet() override;
  void ForgetKilledObjects() override;
  void DrawAfter3D() override;

  HeldAttack attack;
  Vec3 start = ZeroVec3;
  Vec3 direction = {1.0f, 0.0f, 0.0f};  // the last direction taken
  int32_t emitted = 0;
  int32_t timer = 0;
  int32_t capacity = 0;
  float emitDistance = 250.0f;
  AnimatedTexture* texture = nullptr;
  OmniLight* light = nullptr;

 protected:
  FlameJet(Scripter* script, FlameParticle* particles);
  // The texture and the light at the start; the attack held.
  void Arm(const Vec3& from, AreaTile attackerTile, AreaTile targetTile, Actor* attacker,
           GameObject* weapon);
  // The per-tick steps after the direction: particles move, the light follows, one is emitted
  // every `interval` ticks, the timer runs, the attack resolves.
  void Step(int32_t interval, float speed, int32_t life);
  // The particle life the drawing measures age and colour against.
  virtual int32_t ParticleLife() const = 0;

 private:
  FlameParticle* particles_;
};

class Flame : public FlameJet {
  QUARNEL_REGISTERED_CLASS(Flame)
 public:
  // Made by class name (a loaded save): no attacker, no time left; it ends at its first
  // update.
  explicit Flame(Scripter* script);
  Flame(const Vec3& from, AreaTile attackerTile, AreaTile targetTile, Actor* attacker,
        GameObject* weapon);
  void Init() override { GameObject::Init(); }
  void Update() override;
  void ForgetKilledObjects() override;

  FlameParticle particles[kFlameParticles] = {};
  int32_t mode = 0;  // 0 from "two_hands", 1 from the bones "t1" to "t2"
  float angle = 0.0f;

 protected:
  int32_t ParticleLife() const override;
};
QUARNEL_DECLARE_CLASS_LIST(Flame)

class FlamePG : public FlameJet {
  QUARNEL_REGISTERED_CLASS(FlamePG)
 public:
  explicit FlamePG(Scripter* script);
  FlamePG(const Vec3& from, AreaTile attackerTile, AreaTile targetTile, const Vec3& target,
          Actor* attacker, GameObject* weapon);
  void Init() override { GameObject::Init(); }
  void Update() override;

  FlameParticle particles[kFlamePGParticles] = {};
  Vec3 target = ZeroVec3;

 protected:
  int32_t ParticleLife() const override;
};
QUARNEL_DECLARE_CLASS_LIST(FlamePG)

constexpr int32_t kNapalmSide = 32;

class Napalm : public GameObject {
  QUARNEL_REGISTERED_CLASS(Napalm)
 public:
  // Made by class name or by the fires: either way the one fire object.
  explicit Napalm(Scripter* script = nullptr);
  ~Napalm() override;
  void Init() override { GameObject::Init(); }
  // Its per-tick step: the burning cells' phases, and its end once nothing burns.
  void ForgetKilledObjects() override;
  void DrawAfter3D() override;

  // Cell (x, y) at y * 32 + x: 0 not burning, 1..31 the flame's phase.
  uint8_t phases[kNapalmSide * kNapalmSide] = {};
  int32_t ticks = 0;
  AnimatedTexture* texture = nullptr;
};
QUARNEL_DECLARE_CLASS_LIST(Napalm)

// 30 while the one tile-fire object exists, else 0.
extern int32_t NapalmExists;

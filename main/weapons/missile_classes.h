// The projectiles: the Missile that flies from its start to its target point and resolves the
// attack that launched it on arrival, and its thirteen kinds (rockets with trail and exhaust,
// thrown objects on a ballistic arc, the held and thrown fireball). Each is registered under its
// own class name, so a save reloads every kind as itself. Spawn functions (missile_spawns.h)
// make them; the game tick updates, draws and deletes them. Grenade declares its own "dir"
// beside Missile's: a block holds both.
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "main/gameobj/gameobj/registered_class.h"
#include "main/weapons/attack_tile.h"

class Actor;
class AnimatedTexture;
class DStream;
class Fighter;
class ModelTemplate;
class Scripter;
class VariableManager;
class Weapon;
struct OmniLight;

// dst = m x src (m row-major); src and dst must differ. Answers m.
const Mat3& Mat3TransformVector(const Mat3& m, const Vec3& src, Vec3& dst);
// v = m x v, reading all of v first. Answers m.
const Mat3& Mat3TransformVectorInPlace(const Mat3& m, Vec3& v);

class Missile : public GameObject {
  QUARNEL_REGISTERED_CLASS(Missile)
 public:
  // The class registry's: no light; every field from the save.
  explicit Missile(Scripter* script) : GameObject(script) {}
  // Faces the target (a model's axis turned onto the flight, `extra` applied first when given);
  // the model and the sprite from the shared lists by name (either may be null). Not added.
  Missile(const Vec3& startAt, AreaTile from, AreaTile to, const Vec3& target,
          const char* modelName, const char* spriteName, const Mat3* extra, float heading,
          float spin);
  ~Missile() override;
  int32_t GetTypeCode() override { return kTypeMissile; }
  // The straight flight with its acceleration, the impact at the target and the grid test.
  void Update() override;
  // Forgets a removed weapon or attacker; an ending projectile makes its attacker wait and
  // gives its pending effect back.
  void ForgetKilledObjects() override;
  void Draw3D() override;
  void DrawAfter3D() override;
  void ResetScreenRect() override;
  // Resolves the attack when both weapon and attacker are known, then ends.
  virtual void OnImpact();

  void DrawSprite();
  Weapon* FiringWeapon() const;
  Actor* Attacker() const;
  Fighter* AttackingFighter() const;
  // The light, from the pool (none when it is empty), at the position.
  OmniLight* AttachLight(float radius, float red, float green, float blue);

  float speed = 0.0f;
  float maxSpeed = 0.0f;
  float acceleration = 0.0f;
  uint8_t accelTimeout = 0;
  Vec3 pos = {};
  Vec3 dir = {};
  Mat3 rot = {};
  float hAngle = 0.0f;
  float vAngle = 0.0f;
  Vec3 dest = {};
  Vec3 start = {};
  float range2 = 0.0f;
  float range = 0.0f;
  float rotYSpeed = 0.0f;
  int32_t startPoint[2] = {};
  int32_t expPoint[2] = {};
  float scale = 0.0f;
  float animTxtScale = 0.0f;
  float dispAngleAdd = 0.0f;
  int32_t frame = 0;
  uint8_t visible = 0;
  ModelTemplate* model = nullptr;      // counted use
  AnimatedTexture* animTxt = nullptr;  // counted use
  GameObject* wpn = nullptr;
  GameObject* ftr = nullptr;
  int32_t explode = 0;
  OmniLight* light = nullptr;  // not saved

 protected:
  // The impact every kind shares: the attack resolved when weapon and attacker are known, and
  // the end.
  void ResolveAndEnd();
  // Update's steps; `gridTest` false for the satellite rocket, which starts off the grid.
  void Fly(bool gridTest);
  // The model orientation with the spin about its own y axis, as drawn.
  Mat3 SpunOrientation() const;
};
QUARNEL_DECLARE_CLASS_LIST(Missile)

class Rocket : public Missile {
  QUARNEL_REGISTERED_CLASS(Rocket)
 public:
  explicit Rocket(Scripter* script) : Missile(script) {}
  // With its trail (added to the world), light, flame texture and body model.
  Rocket(const Vec3& startAt, AreaTile from, AreaTile to, const Vec3& target, const char* modelName,
         float heading, float spin);
  ~Rocket() override;
  void Update() override;
  void ForgetKilledObjects() override;
  void Draw3D() override;
  void DrawAfter3D() override;
  void OnImpact() override;
  AnimatedTexture* fire = nullptr;     // counted use
  AnimatedTexture* rocket = nullptr;   // counted use
  ModelTemplate* fireModel = nullptr;  // counted use
  GameObject* trail = nullptr;
};
QUARNEL_DECLARE_CLASS_LIST(Rocket)

class Grenade : public Missile {
  QUARNEL_REGISTERED_CLASS(Grenade)
 public:
  explicit Grenade(Scripter* script) : Missile(script) {}
  // The arc from the start that lands on the floor under the target; a throw angle of 0 or less
  // takes attack_grenade_angle. A throw whose arc is not defined lands at once.
  Grenade(const Vec3& startAt, AreaTile from, AreaTile to, const Vec3& target,
          const char* modelName, float heading, float throwAngle);
  void Update() override;
  void OnImpact() override;
  // True when the throw has no arc: it lands in its first update, under the target.
  bool LandsAtOnce() const;
  // Above the landing point, where the impact's effects show.
  Vec3 EffectPoint() const;
  float angle = 0.0f;
  float time = 0.0f;
  float t = 0.0f;
  float vh0 = 0.0f;
  float vv0 = 0.0f;
  Vec3 dir = {};
};
QUARNEL_DECLARE_CLASS_LIST(Grenade)

class StunBomb : public Grenade {
  QUARNEL_REGISTERED_CLASS(StunBomb)
 public:
  explicit StunBomb(Scripter* script) : Grenade(script) {}
  using Grenade::Grenade;
  void OnImpact() override;
};
QUARNEL_DECLARE_CLASS_LIST(StunBomb)

class Molotov : public Grenade {
  QUARNEL_REGISTERED_CLASS(Molotov)
 public:
  explicit Molotov(Scripter* script) : Grenade(script) {}
  // With the wick's flame texture.
  Molotov(const Vec3& startAt, AreaTile from, AreaTile to, const Vec3& target,
          const char* modelName, float heading, float throwAngle);
  ~Molotov() override;
  void DrawAfter3D() override;
  void OnImpact() override;
  AnimatedTexture* fire = nullptr;  // counted use
};
QUARNEL_DECLARE_CLASS_LIST(Molotov)

class MissileTrucizna : public Missile {
  QUARNEL_REGISTERED_CLASS(MissileTrucizna)
 public:
  explicit MissileTrucizna(Scripter* script) : Missile(script) {}
  // Knows its attacker and weapon from the start; a trail in attack_grandma_col.
  MissileTrucizna(const Vec3& startAt, AreaTile from, AreaTile to, const Vec3& target,
                  const char* modelName, const char* spriteName, Actor* attacker, float heading,
                  float spin, GameObject* weapon);
  ~MissileTrucizna() override;
  void Update() override;
  void ForgetKilledObjects() override;
  void Draw3D() override {}
  void DrawAfter3D() override;
  AnimatedTexture* txt = nullptr;  // counted use
  int32_t c = 0;
  int32_t i = 0;
  GameObject* trail = nullptr;
};
QUARNEL_DECLARE_CLASS_LIST(MissileTrucizna)

class CutterpillBullet : public Missile {
  QUARNEL_REGISTERED_CLASS(CutterpillBullet)
 public:
  // The registry's takes its texture again.
  explicit CutterpillBullet(Scripter* script);
  CutterpillBullet(const Vec3& startAt, AreaTile from, AreaTile to, const Vec3& target,
                   const char* modelName, const char* spriteName, float heading, float spin);
  ~CutterpillBullet() override;
  void Draw3D() override {}
  void DrawAfter3D() override;
  AnimatedTexture* arrows = nullptr;  // counted use; not saved
};
QUARNEL_DECLARE_CLASS_LIST(CutterpillBullet)

class Kula : public Missile {
  QUARNEL_REGISTERED_CLASS(Kula)
 public:
  // The registry's: its own state is not saved, so it ends at its first update.
  explicit Kula(Scripter* script) : Missile(script), restored(1) {}
  // Mode 0 lands and waits for its owner's OnImpact, 4 explodes on arrival, others are only
  // held for a while.
  Kula(const Vec3& startAt, AreaTile from, AreaTile to, const Vec3& target, Actor* thrower,
       GameObject* firing, int32_t ballMode);
  ~Kula() override;
  int32_t GetTypeCode() override { return kTypeKula; }
  void Update() override;
  void ForgetKilledObjects() override;
  void Draw3D() override {}
  void DrawAfter3D() override;
  void OnEnemyTurnStart() override;
  // The landed ball's explosion, when its turn count has come down to 1; else nothing.
  void OnImpact() override;

  GameObject* attacker = nullptr;
  GameObject* weapon = nullptr;
  int32_t targetTile[2] = {};
  int32_t attackerTile[2] = {};
  Vec3 ballPos = {};
  Vec3 targetPoint = {};
  int32_t holdCount = 0;
  int32_t turnCounter = 0;
  int32_t mode = 0;
  int32_t startDelay = 0;
  float size = 0.0f;
  float maxSize = 0.0f;
  float ballSpeed = 0.0f;
  float wobbleA = 0.0f, stepA = 0.0f;
  float wobbleB = 0.0f, stepB = 0.0f;
  AnimatedTexture* ballTexture = nullptr;  // counted use
  int32_t frameA = 0, frameB = 0;
  uint8_t restored = 0;

 private:
  void Hold();
  void Glow();
  void Wobble();
  void Throw();
  void FlyOn();
  void Burst();
};
QUARNEL_DECLARE_CLASS_LIST(Kula)

class MissileMozg : public Missile {
  QUARNEL_REGISTERED_CLASS(MissileMozg)
 public:
  explicit MissileMozg(Scripter* script) : Missile(script) {}
  // Flies at s x attack_brain_speed a tick (its dir is the velocity), spinning, with a light.
  MissileMozg(const Vec3& startAt, AreaTile from, AreaTile to, const Vec3& target);
  void Update() override;
  void Draw3D() override;
  void DrawAfter3D() override {}
  void OnImpact() override;
  float spin = 0.0f;  // not saved
};
QUARNEL_DECLARE_CLASS_LIST(MissileMozg)

// Nothing makes one: a shell that saves and loads.
class MissileNitro : public Missile {
  QUARNEL_REGISTERED_CLASS(MissileNitro)
 public:
  explicit MissileNitro(Scripter* script) : Missile(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(MissileNitro)

class RV2 : public Missile {
  QUARNEL_REGISTERED_CLASS(RV2)
 public:
  // The registry's takes its flame texture and model again.
  explicit RV2(Scripter* script);
  // The satellite rocket "pocisk" with its trail and exhaust.
  RV2(const Vec3& startAt, AreaTile from, AreaTile to, const Vec3& target);
  ~RV2() override;
  void Update() override;
  void ForgetKilledObjects() override;
  void Draw3D() override {}
  void DrawAfter3D() override;
  void OnImpact() override;
  AnimatedTexture* fire = nullptr;     // counted use; not saved
  ModelTemplate* fireModel = nullptr;  // counted use; not saved
  GameObject* trail = nullptr;         // not saved
};
QUARNEL_DECLARE_CLASS_LIST(RV2)

class GasGrenade : public Grenade {
  QUARNEL_REGISTERED_CLASS(GasGrenade)
 public:
  explicit GasGrenade(Scripter* script) : Grenade(script) {}
  using Grenade::Grenade;
  void OnImpact() override;
};
QUARNEL_DECLARE_CLASS_LIST(GasGrenade)

class Puszka : public Grenade {
  QUARNEL_REGISTERED_CLASS(Puszka)
 public:
  explicit Puszka(Scripter* script) : Grenade(script) {}
  using Grenade::Grenade;
  void OnImpact() override;
};
QUARNEL_DECLARE_CLASS_LIST(Puszka)

class Stone : public Grenade {
  QUARNEL_REGISTERED_CLASS(Stone)
 public:
  explicit Stone(Scripter* script) : Grenade(script) {}
  using Grenade::Grenade;
  void OnImpact() override;
};
QUARNEL_DECLARE_CLASS_LIST(Stone)

// The beams that start at the attacker's model: the ion rifle's ray from the hands (Ion), one
// energy bolt per target (Blaster), the electric arcs between four bones (Luk) and a ray from an
// aim point to a named bone (Laser).
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "main/gameobj/gameobj/registered_class.h"
#include "main/weapons/beam_support.h"

class AnimatedTexture;
class Scripter;

// What the four share: the attack, the life, the texture and the attacker forgotten once
// deleted.
class AttackerBeam : public GameObject {
 public:
  ~AttackerBeam() override;
  void Init() override { GameObject::Init(); }
  void ForgetKilledObjects() override { attack.ForgetKilled(); }

  HeldAttack attack;
  Vec3 start = ZeroVec3;
  int32_t life = 0;
  AnimatedTexture* texture = nullptr;

 protected:
  // Made by class name (a loaded save): no attacker, no life left; it ends at its first update.
  explicit AttackerBeam(Scripter* script);
  AttackerBeam(const char* textureName, const Vec3& from, AreaTile attackerTile,
               AreaTile targetTile, Actor* attacker, GameObject* weapon);
};

class Ion : public AttackerBeam {
  QUARNEL_REGISTERED_CLASS(Ion)
 public:
  explicit Ion(Scripter* script) : AttackerBeam(script) {}
  Ion(const Vec3& from, AreaTile attackerTile, AreaTile targetTile, Actor* attacker,
      GameObject* weapon);
  void Update() override;
  void DrawAfter3D() override;

  Vec3 direction = {1.0f, 0.0f, 0.0f};  // the last hands direction taken
};
QUARNEL_DECLARE_CLASS_LIST(Ion)

constexpr int32_t kBlasterPoints = 100;

class Blaster : public AttackerBeam {
  QUARNEL_REGISTERED_CLASS(Blaster)
 public:
  explicit Blaster(Scripter* script) : AttackerBeam(script) {}
  Blaster(const Vec3& from, AreaTile attackerTile, AreaTile targetTile, const Vec3& aim,
          Actor* attacker, GameObject* weapon);
  void Update() override;
  // Keeps its pointers (the bolt holds no weapon); the attacker is only asked while it lives.
  void ForgetKilledObjects() override {}
  void DrawAfter3D() override;
  void DrawBolt();

  Vec3 aim = ZeroVec3;
  Vec3 direction = {1.0f, 0.0f, 0.0f};  // muzzle to aim point, fixed at construction
  float distance = 0.0f;
  float muzzleOffset = 0.0f;
  Vec3 points[kBlasterPoints] = {};
  int32_t pointCount = 0;

 private:
  // The muzzle of the hands bone now, with the attacker's own turn and raise.
  Vec3 Muzzle(Actor& attacker, bool recording);
};
QUARNEL_DECLARE_CLASS_LIST(Blaster)

class Luk : public AttackerBeam {
  QUARNEL_REGISTERED_CLASS(Luk)
 public:
  explicit Luk(Scripter* script) : AttackerBeam(script) {}
  Luk(const Vec3& position, AreaTile attackerTile, AreaTile targetTile, Actor* attacker,
      GameObject* weapon);
  void Update() override;
  void DrawAfter3D() override;
  void DrawArcs();
};
QUARNEL_DECLARE_CLASS_LIST(Luk)

constexpr int32_t kLaserBoneName = 12;

class Laser : public AttackerBeam {
  QUARNEL_REGISTERED_CLASS(Laser)
 public:
  explicit Laser(Scripter* script) : AttackerBeam(script) {}
  Laser(const Vec3& first, AreaTile attackerTile, AreaTile targetTile, const Vec3& aimPoint,
        Actor* attacker, GameObject* weapon, const char* bone);
  void Update() override;
  void DrawAfter3D() override;
  void DrawRay();

  Vec3 aim = ZeroVec3;
  char boneName[kLaserBoneName] = {};  // at most 11 characters
};
QUARNEL_DECLARE_CLASS_LIST(Laser)

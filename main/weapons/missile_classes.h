// The projectile classes as registered classes: base, type code, fields and attribute list.
// Their flight, hits and explosions come with the weapons and effects; until then they only
// exist, save and load. Grenade declares its own "dir" beside Missile's: a block holds both.
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "main/gameobj/gameobj/registered_class.h"

class AnimatedTexture;
class DStream;
class ModelTemplate;
class Scripter;
class VariableManager;

class Missile : public GameObject {
  QUARNEL_REGISTERED_CLASS(Missile)
 public:
  explicit Missile(Scripter* script) : GameObject(script) {}
  ~Missile() override;
  int32_t GetTypeCode() override { return kTypeMissile; }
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
};
QUARNEL_DECLARE_CLASS_LIST(Missile)

class Rocket : public Missile {
  QUARNEL_REGISTERED_CLASS(Rocket)
 public:
  explicit Rocket(Scripter* script) : Missile(script) {}
  ~Rocket() override;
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
};
QUARNEL_DECLARE_CLASS_LIST(StunBomb)

class Molotov : public Grenade {
  QUARNEL_REGISTERED_CLASS(Molotov)
 public:
  explicit Molotov(Scripter* script) : Grenade(script) {}
  ~Molotov() override;
  AnimatedTexture* fire = nullptr;  // counted use
};
QUARNEL_DECLARE_CLASS_LIST(Molotov)

class MissileTrucizna : public Missile {
  QUARNEL_REGISTERED_CLASS(MissileTrucizna)
 public:
  explicit MissileTrucizna(Scripter* script) : Missile(script) {}
  ~MissileTrucizna() override;
  AnimatedTexture* txt = nullptr;  // counted use
  int32_t c = 0;
  int32_t i = 0;
  GameObject* trail = nullptr;
};
QUARNEL_DECLARE_CLASS_LIST(MissileTrucizna)

class CutterpillBullet : public Missile {
  QUARNEL_REGISTERED_CLASS(CutterpillBullet)
 public:
  explicit CutterpillBullet(Scripter* script) : Missile(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(CutterpillBullet)

class Kula : public Missile {
  QUARNEL_REGISTERED_CLASS(Kula)
 public:
  explicit Kula(Scripter* script) : Missile(script) {}
  int32_t GetTypeCode() override { return kTypeKula; }
};
QUARNEL_DECLARE_CLASS_LIST(Kula)

class MissileMozg : public Missile {
  QUARNEL_REGISTERED_CLASS(MissileMozg)
 public:
  explicit MissileMozg(Scripter* script) : Missile(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(MissileMozg)

class MissileNitro : public Missile {
  QUARNEL_REGISTERED_CLASS(MissileNitro)
 public:
  explicit MissileNitro(Scripter* script) : Missile(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(MissileNitro)

class RV2 : public Missile {
  QUARNEL_REGISTERED_CLASS(RV2)
 public:
  explicit RV2(Scripter* script) : Missile(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(RV2)

class GasGrenade : public Grenade {
  QUARNEL_REGISTERED_CLASS(GasGrenade)
 public:
  explicit GasGrenade(Scripter* script) : Grenade(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(GasGrenade)

class Puszka : public Grenade {
  QUARNEL_REGISTERED_CLASS(Puszka)
 public:
  explicit Puszka(Scripter* script) : Grenade(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(Puszka)

class Stone : public Grenade {
  QUARNEL_REGISTERED_CLASS(Stone)
 public:
  explicit Stone(Scripter* script) : Grenade(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(Stone)

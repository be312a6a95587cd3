// The effect classes and the beams as registered classes: base, type code, fields and
// attribute list. Their behaviour (drawing, movement, the particle arrays, cSix's "disturb.3df"
// texture) comes with the effects; until then they only exist, save and load. The floating text
// and the Delayer are built (text_effect.h, delayer.h).
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "main/gameobj/gameobj/registered_class.h"
#include "main/weapons/bitmap_effect.h"
#include "main/weapons/explosions.h"
#include "main/weapons/particle_effects.h"
#include "main/weapons/trail.h"

class AnimatedTexture;
class DStream;
class ModelTemplate;
class Scripter;
class VariableManager;

class HPEffect : public GameObject {
  QUARNEL_REGISTERED_CLASS(HPEffect)
 public:
  explicit HPEffect(Scripter* script) : GameObject(script) {}
  int32_t GetTypeCode() override { return kTypeTextEffect; }
  char txt[32] = {};
  int32_t startTimeout = 0;
  int32_t const_timeout = 0;
  int32_t timeout = 0;
  int32_t mode = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t type = 0;
  float intensity = 0.0f;
  float intensity2 = 0.0f;
  Vec3 color = {};
  float scale = 0.0f;
};
QUARNEL_DECLARE_CLASS_LIST(HPEffect)

class cStar : public GameObject {
  QUARNEL_REGISTERED_CLASS(cStar)
 public:
  explicit cStar(Scripter* script) : GameObject(script) {}
  int32_t GetTypeCode() override { return kTypeStar; }
  Vec3 pos = {};
  Vec3 ang = {};
  float scale = 0.0f;
  float id = 0.0f;
  int32_t type = 0;
};
QUARNEL_DECLARE_CLASS_LIST(cStar)

class cSix : public GameObject {
  QUARNEL_REGISTERED_CLASS(cSix)
 public:
  explicit cSix(Scripter* script) : GameObject(script) {}
  int32_t GetTypeCode() override { return kTypeSix; }
  Vec3 pos = {};
  Vec3 ang = {};
  float scale = 0.0f;
  float step = 0.0f;
  int32_t type = 0;
};
QUARNEL_DECLARE_CLASS_LIST(cSix)

class cRing : public GameObject {
  QUARNEL_REGISTERED_CLASS(cRing)
 public:
  explicit cRing(Scripter* script) : GameObject(script) {}
  ~cRing() override;
  int32_t GetTypeCode() override { return kTypeRing; }
  Vec3 spos = {};
  Vec3 pos = {};
  Vec3 add = {};
  float ang = 0.0f;
  float scale = 0.0f;
  float speed = 0.0f;
  ModelTemplate* model = nullptr;  // counted use
};
QUARNEL_DECLARE_CLASS_LIST(cRing)

class Blaster : public GameObject {
  QUARNEL_REGISTERED_CLASS(Blaster)
 public:
  explicit Blaster(Scripter* script) : GameObject(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(Blaster)

class EBeam : public GameObject {
  QUARNEL_REGISTERED_CLASS(EBeam)
 public:
  explicit EBeam(Scripter* script) : GameObject(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(EBeam)

class Fala : public GameObject {
  QUARNEL_REGISTERED_CLASS(Fala)
 public:
  explicit Fala(Scripter* script) : GameObject(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(Fala)

class Flame : public GameObject {
  QUARNEL_REGISTERED_CLASS(Flame)
 public:
  explicit Flame(Scripter* script) : GameObject(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(Flame)

class FlamePG : public GameObject {
  QUARNEL_REGISTERED_CLASS(FlamePG)
 public:
  explicit FlamePG(Scripter* script) : GameObject(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(FlamePG)

class Gaz : public GameObject {
  QUARNEL_REGISTERED_CLASS(Gaz)
 public:
  explicit Gaz(Scripter* script) : GameObject(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(Gaz)

class Ion : public GameObject {
  QUARNEL_REGISTERED_CLASS(Ion)
 public:
  explicit Ion(Scripter* script) : GameObject(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(Ion)

class Kaluza : public GameObject {
  QUARNEL_REGISTERED_CLASS(Kaluza)
 public:
  explicit Kaluza(Scripter* script) : GameObject(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(Kaluza)

class LStrike : public GameObject {
  QUARNEL_REGISTERED_CLASS(LStrike)
 public:
  explicit LStrike(Scripter* script) : GameObject(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(LStrike)

class Laser : public GameObject {
  QUARNEL_REGISTERED_CLASS(Laser)
 public:
  explicit Laser(Scripter* script) : GameObject(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(Laser)

class Luk : public GameObject {
  QUARNEL_REGISTERED_CLASS(Luk)
 public:
  explicit Luk(Scripter* script) : GameObject(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(Luk)

class Napalm : public GameObject {
  QUARNEL_REGISTERED_CLASS(Napalm)
 public:
  explicit Napalm(Scripter* script) : GameObject(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(Napalm)

// 30 while the one tile-fire object exists, else 0 (nothing sets it until the fire is built).
extern int32_t NapalmExists;

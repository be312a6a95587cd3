// The effect classes and the beams as registered classes: base, type code, fields and
// attribute list. Their behaviour (drawing, movement, the particle arrays, cSix's "disturb.3df"
// texture) comes with the effects; until then they only exist, save and load. The floating text
// and the Delayer are built (text_effect.h, delayer.h).
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "main/gameobj/gameobj/registered_class.h"

class AnimatedTexture;
class DStream;
class ModelTemplate;
class Scripter;
class VariableManager;

class BitmapEffect : public GameObject {
  QUARNEL_REGISTERED_CLASS(BitmapEffect)
 public:
  explicit BitmapEffect(Scripter* script) : GameObject(script) {}
  ~BitmapEffect() override;
  int32_t GetTypeCode() override { return kTypeBitmapEffect; }
  Vec3 pos = {};
  Vec3 velocity = {};
  float fade = 0.0f;
  float scale = 0.0f;
  float scaleFact = 0.0f;
  float scaleAdd = 0.0f;
  float frameFloat = 0.0f;
  float speed = 0.0f;
  int32_t frame = 0;
  float intensity = 0.0f;
  AnimatedTexture* txt = nullptr;  // counted use
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
};
QUARNEL_DECLARE_CLASS_LIST(BitmapEffect)

class FlashEffect : public BitmapEffect {
  QUARNEL_REGISTERED_CLASS(FlashEffect)
 public:
  explicit FlashEffect(Scripter* script) : BitmapEffect(script) {}
  float speed = 0.0f;
  float destScale = 0.0f;
  int32_t mode = 0;
};
QUARNEL_DECLARE_CLASS_LIST(FlashEffect)

class P2PBitmapEffect : public BitmapEffect {
  QUARNEL_REGISTERED_CLASS(P2PBitmapEffect)
 public:
  explicit P2PBitmapEffect(Scripter* script) : BitmapEffect(script) {}
  Vec3 end = {};
};
QUARNEL_DECLARE_CLASS_LIST(P2PBitmapEffect)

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

class ParticleEffect : public GameObject {
  QUARNEL_REGISTERED_CLASS(ParticleEffect)
 public:
  explicit ParticleEffect(Scripter* script) : GameObject(script) {}
  ~ParticleEffect() override;
  int32_t GetTypeCode() override { return kTypeParticleEffect; }
  int32_t particleNo = 0;
  int32_t fadeSpeed = 0;
  int32_t sizeFadeSpeed = 0;
  AnimatedTexture* txt = nullptr;  // counted use
};
QUARNEL_DECLARE_CLASS_LIST(ParticleEffect)

class ParticleExplosion : public ParticleEffect {
  QUARNEL_REGISTERED_CLASS(ParticleExplosion)
 public:
  explicit ParticleExplosion(Scripter* script) : ParticleEffect(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(ParticleExplosion)

class ParticleHit : public ParticleEffect {
  QUARNEL_REGISTERED_CLASS(ParticleHit)
 public:
  explicit ParticleHit(Scripter* script) : ParticleEffect(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(ParticleHit)

class Trail : public GameObject {
  QUARNEL_REGISTERED_CLASS(Trail)
 public:
  explicit Trail(Scripter* script) : GameObject(script) {}
  ~Trail() override;
  int32_t GetTypeCode() override { return kTypeTrail; }
  AnimatedTexture* txt = nullptr;  // counted use
  Vec3 lastPos = {};
  int32_t timeout = 0;
  int32_t inPos = 0;
  int32_t len = 0;
  int32_t realLen = 0;
  int32_t free = 0;
  int32_t skip = 0;
  int32_t updateEvery = 0;
  float sizeFade = 0.0f;
  float size = 0.0f;
  float fadeFactor = 0.0f;
  float intensity = 0.0f;
  float displacementFactor = 0.0f;
  Vec3 color = {};
  float colorFade = 0.0f;
  uint8_t trailData[512] = {};
};
QUARNEL_DECLARE_CLASS_LIST(Trail)

class WaveEffect : public GameObject {
  QUARNEL_REGISTERED_CLASS(WaveEffect)
 public:
  explicit WaveEffect(Scripter* script) : GameObject(script) {}
  ~WaveEffect() override;
  int32_t GetTypeCode() override { return kTypeWaveEffect; }
  Vec3 pos = {};
  int32_t time = 0;
  float intensity = 0.0f;
  ModelTemplate* mod = nullptr;    // counted use
  AnimatedTexture* txt = nullptr;  // counted use
};
QUARNEL_DECLARE_CLASS_LIST(WaveEffect)

class Shrapnel : public GameObject {
  QUARNEL_REGISTERED_CLASS(Shrapnel)
 public:
  explicit Shrapnel(Scripter* script) : GameObject(script) {}
  ~Shrapnel() override;
  int32_t GetTypeCode() override { return kTypeShrapnel; }
  ModelTemplate* mod = nullptr;  // counted use
  Vec3 pos = {};
  Vec3 velocity = {};
  GameObject* trail = nullptr;
};
QUARNEL_DECLARE_CLASS_LIST(Shrapnel)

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

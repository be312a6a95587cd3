// The effect classes (each in its own header, included here) and the beams as registered
// classes. The beams are shells: base, type code and attribute list; their behaviour comes with
// the beams, until then they only exist, save and load.
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "main/gameobj/gameobj/registered_class.h"
#include "main/weapons/bitmap_effect.h"
#include "main/weapons/explosions.h"
#include "main/weapons/flares.h"
#include "main/weapons/hp_effect.h"
#include "main/weapons/particle_effects.h"
#include "main/weapons/trail.h"

class DStream;
class Scripter;
class VariableManager;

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

// The hit-point text: a number or short text that waits, fades in, holds, pulses with a
// brighter enlarged copy and fades out while shrinking, standing over a world point or at a
// screen position. Nothing in the game makes one but a save that holds one.
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "main/gameobj/gameobj/registered_class.h"

class DStream;
class Scripter;
class VariableManager;

constexpr int32_t kHPEffectTextSize = 32;  // 31 characters and the end

// The seven phases.
enum HPEffectMode : int32_t {
  kHPWait = 0,
  kHPFadeIn = 1,
  kHPHold = 2,
  kHPPulseUp = 3,
  kHPPulseDown = 4,
  kHPFadeOut = 5,
  kHPEnd = 6,
};

class HPEffect : public GameObject {
  QUARNEL_REGISTERED_CLASS(HPEffect)
 public:
  explicit HPEffect(Scripter* script) : GameObject(script) {}
  // Over the world point, raised by hpeffect_level x ActorScale, moved by `offset` on both
  // screen axes.
  HPEffect(const Vec3& point, const char* text, int32_t offset, const float colour[3]);
  // The number as "%d".
  HPEffect(const Vec3& point, int32_t number, int32_t offset, const float colour[3]);
  // At a fixed screen position, whatever the scroll.
  static HPEffect* HPEffectAtScreen(int32_t screenX, int32_t screenY, const char* text,
                                    const float colour[3]);

  int32_t GetTypeCode() override { return kTypeTextEffect; }
  // One step of the phase. A step tunable of 0 or less ends its phase at once; a mode outside
  // the seven does nothing.
  void Update() override;
  void DrawAfter3D() override;

  void SetTimeout(int32_t ticks);
  void SetText(const char* text);
  // The text's drawn scale in the current phase.
  float DrawnScale() const;

  char txt[kHPEffectTextSize] = {};
  int32_t startTimeout = 0;
  int32_t const_timeout = 0;
  int32_t timeout = 0;
  int32_t mode = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t type = 0;  // 0 over a world point, 1 at a screen position
  float intensity = 0.0f;
  float intensity2 = 0.0f;
  Vec3 color = {};
  float scale = 0.0f;
};
QUARNEL_DECLARE_CLASS_LIST(HPEffect)

extern int32_t hpeffect_delay;
extern int32_t hpeffect_default_timeout;
extern float hpeffect_level;
extern float hpeffect_intensity_step;
extern float hpeffect_intensity2_step;
extern float hpeffect_scale;
extern float hpeffect_addscale;
extern float hpeffect_intensity;

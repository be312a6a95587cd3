// The floating text: a short text that rises over a fighter in combat (a miss, damage,
// experience, a skill or level gained, a protection used) or stands at a screen position (the
// turn captions). It fades in, flashes from white to its colour, holds, fades out while it
// drifts and then marks itself for deletion. Every field is saved, so a text outlives a save.
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "main/gameobj/gameobj/registered_class.h"

class DStream;
class Scripter;
class VariableManager;

constexpr int32_t kTextEffectTextSize = 32;  // 31 characters and the end

// The four phases.
enum TextEffectMode : int32_t {
  kTextFadeIn = 1,
  kTextFlash = 2,
  kTextHold = 3,
  kTextFadeOut = 4,
};

class TextEffect : public GameObject {
  QUARNEL_REGISTERED_CLASS(TextEffect)
 public:
  // The class registry's: an empty text whose attributes a save then gives.
  explicit TextEffect(Scripter* script) : GameObject(script) {}
  // A text over the object (its script's x, y and z; the origin without them), starting
  // teff_height x the actor scale above it. Near the top of the screen (projected y of 79 or
  // less) it starts at y 50 and drifts down instead of up.
  TextEffect(GameObject& over, const char* text, const float colour[3]);
  // A text at a screen position, drifting up; the caller adds it to the world.
  static TextEffect* TextEffectAtScreen(int32_t screenX, int32_t screenY, const char* text,
                                        const float colour[3]);

  int32_t GetTypeCode() override { return kTypeTextEffect; }
  // One step of the current phase. A phase whose step tunable is 0 or less ends at once, so no
  // text outlives its phases; a mode outside the four ends the text.
  void Update() override;
  // The text centred on x in the interface's 3D font, after the 3D pass.
  void DrawAfter3D() override;

  int32_t slide = 0;  // added to y per tick while moving: -1 up, +1 down
  char txt[kTextEffectTextSize] = {};
  int32_t mode = 0;
  int32_t timeLen = 0;  // ticks left to hold
  int32_t x = 0;
  int32_t y = 0;
  int32_t lockOnScreen = 0;  // 1: drawn at (x, y) whatever the scroll
  float intensity = 0.0f;    // 0..1: the alpha, or the share of white in the flash
  Vec3 color = {};           // red, green, blue 0..1
  float scale = 0.0f;

 private:
  // The set-up both texts share, projecting the point raised by teff_height.
  TextEffect(const Vec3& at, const char* text, const float colour[3]);
};
QUARNEL_DECLARE_CLASS_LIST(TextEffect)

// The tunables of the texts.
extern int32_t teff_height;
extern float teff_m1_step;
extern float teff_m2_step;
extern int32_t teff_m2_timelen;
extern float teff_m3_step;
extern int32_t teff_wait_a_little;
extern int32_t teff_linedist;  // registered; nothing reads it

// A text over the object at the scale, added to the world at once (delay 0 or less) or by a
// Delayer of that many ticks.
void SpawnTextEffect(GameObject& over, const char* text, const float colour[3], float textScale,
                     int32_t delayTicks);

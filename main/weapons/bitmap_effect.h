// Bitmap effects: an animated texture shown as a camera-facing quad at a point for as long as
// its frames last (the fire ball of an explosion, smoke, a burst bottle's fire). FlashEffect
// grows a quad to full size and shrinks it away instead of playing frames; P2PBitmapEffect plays
// like the plain one and keeps an end point. A texture that does not load marks the effect at
// once, so the world list never keeps it.
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "main/gameobj/gameobj/registered_class.h"

class AnimatedTexture;
class DStream;
class Scripter;
class VariableManager;

constexpr float kBitmapEffectMinSpeed = 0.01f;
constexpr float kFlashMinSpeed = 0.0001f;

class BitmapEffect : public GameObject {
  QUARNEL_REGISTERED_CLASS(BitmapEffect)
 public:
  // The class registry's: no texture until the save names one.
  explicit BitmapEffect(Scripter* script) : GameObject(script) {}
  // The effect texture of the name at the point; a speed under 0.01 plays at 0.01.
  BitmapEffect(const Vec3& at, const char* name, float size, float frameSpeed, float red,
               float green, float blue);
  ~BitmapEffect() override;

  int32_t GetTypeCode() override { return kTypeBitmapEffect; }
  void Update() override;
  void DrawAfter3D() override;
  // The base size's quad at the point, for the partial redraw.
  void ResetScreenRect() override;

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
  // Frame 0 of the texture growing from nothing to `size` and back, `flashSpeed` of the way
  // per tick (at least 0.0001).
  FlashEffect(const Vec3& at, const char* name, float size, float flashSpeed);
  void Update() override;

  // Its own speed beside the frame speed: a save holds both, flash first.
  float speed = 0.0f;
  float destScale = 0.0f;
  int32_t mode = 0;  // 0 growing, 1 shrinking
};
QUARNEL_DECLARE_CLASS_LIST(FlashEffect)

class P2PBitmapEffect : public BitmapEffect {
  QUARNEL_REGISTERED_CLASS(P2PBitmapEffect)
 public:
  explicit P2PBitmapEffect(Scripter* script) : BitmapEffect(script) {}
  // Plays like a plain effect of size 1; the end point is only kept (and saved).
  P2PBitmapEffect(const Vec3& at, const Vec3& endPoint, const char* name);
  Vec3 end = {};
};
QUARNEL_DECLARE_CLASS_LIST(P2PBitmapEffect)

// A BitmapEffect added to the world with intensity 1; null when its texture did not load (the
// effect is then already gone).
BitmapEffect* SpawnBitmapEffect(const Vec3& at, const char* name, float size, float frameSpeed,
                                const float colour[3]);
// Adds a made effect to the world, or deletes it when it marked itself in its constructor; the
// answer is the effect kept, else null.
GameObject* AddEffect(GameObject* effect);

// A ribbon of up to 32 textured quads behind a moving emitter (rockets, shrapnel): a ring of the
// emitter's recent positions that drift at random, drawn newest to oldest ever smaller, darker
// and fainter. When the emitter lets go it collapses from its head and ends.
#pragma once

#include <cstdint>
#include <vector>

#include "core/mat3.h"
#include "main/gameobj/gameobj/registered_class.h"
#include "main/weapons/effect_canvas.h"

class AnimatedTexture;
class DStream;
class Scripter;
class VariableManager;

constexpr int32_t kTrailSlots = 32;
constexpr int32_t kTrailPointBytes = 16;   // x, y, z little-endian floats, a valid byte, padding
constexpr int32_t kTrailFollowTicks = 35;  // updates without a point before a held trail ends

// One quad as the trail draws it.
using TrailQuad = EffectSprite;

class Trail : public GameObject {
  QUARNEL_REGISTERED_CLASS(Trail)
 public:
  explicit Trail(Scripter* script) : GameObject(script) {}
  // `points` held (1..32) of the effect texture; the look from the trail_default_ tunables.
  Trail(int32_t points, const char* name);
  ~Trail() override;

  int32_t GetTypeCode() override { return kTypeTrail; }
  void Update() override;
  void DrawAfter3D() override;
  void ResetScreenRect() override;

  // The emitter's position for this tick: stored on ticks that are a multiple of updateEvery
  // (1 when it is stored).
  int32_t AddPoint(const Vec3& position);

  // The quads of a drawing, newest first: the points from the head while valid and visible,
  // less the `skip` hidden by a collapse; the alpha halved on the software renderer.
  std::vector<TrailQuad> Quads() const;

  // Ring slot i (wrapping at 32).
  Vec3 PointAt(int32_t slot) const;
  bool PointValid(int32_t slot) const;
  // len held to 1..32, updateEvery to at least 1: the saved values may be anything.
  int32_t Length() const;
  int32_t Interval() const;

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
  uint8_t trailData[kTrailSlots * kTrailPointBytes] = {};

 private:
  void StorePoint(const Vec3& position);
  void SetPoint(int32_t slot, const Vec3& position, bool valid);
};
QUARNEL_DECLARE_CLASS_LIST(Trail)

extern float trail_default_size_fade;
extern float trail_default_displacement_factor;
extern float trail_default_size;  // registered; nothing reads it

/*
 * Keeps a trail of recent positions in a ring of fixed slots and draws them as fading billboards.
 * The newest point is at inPos and older ones follow at rising slots, wrapping at the end.
 * AddPoint feeds the ring while something leads the trail, and Update scatters the points and
 * decides when the trail ends. Quads works out size, alpha and colour from a point's age, and
 * DrawAfter3D draws the result. With free set, Update feeds the ring itself until the trail has
 * faded from its newest end.
 */
#include "main/weapons/trail.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/random_source.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_placement.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/utility/adjust/adjustable.h"
#include "main/weapons/effect_resources.h"
#include "renderapi/renderer_switch.h"

constinit float trail_default_size_fade = 0.0f;
constinit float trail_default_displacement_factor = 0.0f;
constinit float trail_default_size = 0.0f;

namespace {

FloatAdjustable sizeFadeTunable("trail_default_size_fade", &trail_default_size_fade);
FloatAdjustable displacementTunable("trail_default_displacement_factor",
                                    &trail_default_displacement_factor);
FloatAdjustable sizeTunable("trail_default_size", &trail_default_size);

constexpr float kTrailVisible = 0.01f;  // alpha or size scale at or below it ends the drawing

// The second remainder brings negative slots into range: -1 becomes the last slot.
int32_t Wrapped(int32_t slot) { return ((slot % kTrailSlots) + kTrailSlots) % kTrailSlots; }

// Writes the bytes lowest first by shifting, so the stored form does not depend on the machine's
// byte order. GetFloat must mirror it.
void PutFloat(uint8_t* bytes, float value) {
  const auto word = std::bit_cast<uint32_t>(value);
  for (int32_t i = 0; i < 4; ++i) bytes[i] = uint8_t(word >> (8 * i));
}

float GetFloat(const uint8_t* bytes) {
  uint32_t word = 0;
  for (int32_t i = 0; i < 4; ++i) word |= uint32_t(bytes[i]) << (8 * i);
  return std::bit_cast<float>(word);
}

void GrowRect(ObjectRect& into, const int32_t rect[4]) {
  into.left = std::min(into.left, rect[0]);
  into.top = std::min(into.top, rect[1]);
  into.right = std::max(into.right, rect[2]);
  into.bottom = std::max(into.bottom, rect[3]);
}

}  // namespace

QUARNEL_CLASS_ATTRIBUTES(Trail, GameObject, [](AttributeList& list) {
  list.Dict<&Trail::txt>("txt", &AnimatedTextureList());
  list.Bytes<&Trail::lastPos, 12>("lastPos");
  list.Int<&Trail::timeout>("timeout");
  list.Int<&Trail::inPos>("inPos");
  list.Int<&Trail::len>("len");
  list.Int<&Trail::realLen>("realLen");
  list.Int<&Trail::free>("free");
  list.Int<&Trail::skip>("skip");
  list.Int<&Trail::updateEvery>("updateEvery");
  list.Float<&Trail::sizeFade>("sizeFade");
  list.Float<&Trail::size>("size");
  list.Float<&Trail::fadeFactor>("fadeFactor");
  list.Float<&Trail::intensity>("intensity");
  list.Float<&Trail::displacementFactor>("displacementFactor");
  list.Bytes<&Trail::color, 12>("color");
  list.Float<&Trail::colorFade>("colorFade");
  // The ring is saved as raw bytes, so the point layout written by SetPoint is also the layout in
  // saves.
  list.Bytes<&Trail::trailData, kTrailSlots * kTrailPointBytes>("trailData");
})

Trail::Trail(int32_t points, const char* name)
    : GameObject(nullptr),
      txt(AcquireEffectTexture(name)),
      len(std::clamp(points, 1, kTrailSlots)),
      updateEvery(1),
      sizeFade(trail_default_size_fade),
      size(1.0f),
      fadeFactor(1.0f),
      intensity(1.0f),
      displacementFactor(trail_default_displacement_factor),
      color({1.0f, 1.0f, 1.0f}) {}

Trail::~Trail() { AnimatedTextureList().Release(txt); }

// Clamped again here because len is an attribute and can be set without passing through the
// constructor.
int32_t Trail::Length() const { return std::clamp(len, 1, kTrailSlots); }

// At least 1, since the tick count is divided by it.
int32_t Trail::Interval() const { return std::max(updateEvery, 1); }

Vec3 Trail::PointAt(int32_t slot) const {
  const uint8_t* bytes = trailData + ptrdiff_t(Wrapped(slot)) * kTrailPointBytes;
  return {GetFloat(bytes), GetFloat(bytes + 4), GetFloat(bytes + 8)};
}

bool Trail::PointValid(int32_t slot) const {
  return trailData[Wrapped(slot) * kTrailPointBytes + 12] != 0;
}

// A point is three floats, then a valid flag in byte 12 and three zero bytes.
void Trail::SetPoint(int32_t slot, const Vec3& position, bool valid) {
  uint8_t* bytes = trailData + ptrdiff_t(Wrapped(slot)) * kTrailPointBytes;
  PutFloat(bytes, position.x);
  PutFloat(bytes + 4, position.y);
  PutFloat(bytes + 8, position.z);
  std::memset(bytes + 12, 0, 4);
  bytes[12] = valid ? 1 : 0;
}

void Trail::StorePoint(const Vec3& position) {
  lastPos = position;
  // The ring is filled backwards, so the point of age i is found at inPos + i and the oldest are
  // overwritten first.
  inPos = Wrapped(inPos - 1);
  SetPoint(inPos, position, true);
  realLen = std::min(std::max(realLen, 0) + 1, Length());
}

int32_t Trail::AddPoint(const Vec3& position) {
  // Reset even on ticks that store nothing, so a long interval does not make a trail that is still
  // led time out. With an interval of 3, only tick counts divisible by 3 store a point.
  timeout = 0;
  if (GameClock.LogicTickCount % Interval() != 0) return 0;
  StorePoint(position);
  return 1;
}

void Trail::Update() {
  if (free == 0) {
    if (++timeout > kTrailFollowTicks) to_kill = 1;
  } else {
    timeout = 0;
    if (GameClock.LogicTickCount % Interval() == 0) {
      // A freed trail repeats its last position to push the real points towards the old end, and
      // skip hides the repeats. With a length of 10 and an interval of 2 it is gone after about 20
      // ticks.
      StorePoint(lastPos);
      ++skip;
    }
    if (skip >= Length()) to_kill = 1;
  }
  const float drift = SpeedScale * displacementFactor;
  for (int32_t i = 0; i < Length(); ++i) {
    const int32_t slot = inPos + i;
    Vec3 p = PointAt(slot);
    // Each axis moves by -128 to 127 times the drift. The shifts add up tick by tick, so older
    // points are scattered further; lastPos is left alone.
    p.x += float((GameRandom() & 255) - 128) * drift;
    p.y += float((GameRandom() & 255) - 128) * drift;
    p.z += float((GameRandom() & 255) - 128) * drift;
    SetPoint(slot, p, PointValid(slot));
  }
}

std::vector<TrailQuad> Trail::Quads() const {
  std::vector<TrailQuad> quads;
  // The software renderer gets half the alpha.
  float alpha = IsSoftwareRenderer() != 0 ? intensity * 0.5f : intensity;
  float sizeScale = 1.0f, colourScale = 1.0f;
  const int32_t points = std::min(realLen, Length());
  for (int32_t i = 0; i < points; ++i) {
    const int32_t slot = inPos + i;
    if (!PointValid(slot) || alpha <= kTrailVisible || sizeScale <= kTrailVisible) break;
    // Hidden points still pass through the fading below, so the visible ones keep the look of
    // their true age. With a sizeFade of 0.1, the point of age 2 is drawn at 0.8 of size whether
    // or not the first two are hidden.
    if (i >= skip)
      quads.push_back({PointAt(slot),
                       i,
                       sizeScale * size,
                       alpha,
                       {colourScale * color.x, colourScale * color.y, colourScale * color.z}});
    colourScale = std::max(colourScale - colorFade, 0.0f);
    sizeScale -= sizeFade;
    alpha *= fadeFactor;
  }
  return quads;
}

// The frames queued before are drawn first: the trail's own go out as one batch.
void Trail::DrawAfter3D() {
  EffectCanvas& canvas = Canvas();
  canvas.FlushFrames();
  if (txt == nullptr) return;
  for (const TrailQuad& q : Quads()) canvas.DrawFrame(*txt, q);
  canvas.FlushFrames();
}

void Trail::ResetScreenRect() {
  GameObject::ResetScreenRect();
  if (txt == nullptr || realLen <= 0) return;
  // The points are already world positions, so the placement is the origin at scale 1.
  PlaceModelScaled(ZeroVec3, 0.0f, 1.0f);
  int32_t rect[4];
  const Vec3 newest = PointAt(inPos);
  // realLen is above 0 here, so the offset is not negative; with a single point, oldest and newest
  // are the same. The rectangle is built from these two ends only.
  const Vec3 oldest = PointAt(inPos + std::min(realLen, Length()) - 1);
  BillboardScreenRect(size, newest.x, newest.y, newest.z, rect);
  boundingRect = {rect[0], rect[1], rect[2], rect[3]};
  BillboardScreenRect(size, oldest.x, oldest.y, oldest.z, rect);
  GrowRect(boundingRect, rect);
}

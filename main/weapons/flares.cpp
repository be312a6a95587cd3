/*
 * Draws three short-lived flares: a star that steps through its textures, a square that grows and
 * then shrinks, and a ring model that flies off from its start. The star and the square advance in
 * Update and are drawn over the scene through a shared overlay step, while the ring moves in its
 * own Draw3D and keeps the depth test. Each sets to_kill when its run is over. The Create
 * functions hand back a new object without adding it to the world.
 */
#include "main/weapons/flares.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/angles.h"
#include "main/bitmapengine/model_render.h"
#include "main/bitmapengine/model_template.h"
#include "main/bitmapengine/texture_manager.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/other/datafile_amiga/resource_path.h"
#include "main/weapons/effect_canvas.h"
#include "main/weapons/effect_resources.h"
#include "renderapi/render_state.h"

namespace {

constexpr int32_t kTextureKind = 5;
constexpr float kStarSizeFactor = 0.25f;
constexpr float kStarStep = 0.5f;
// From an id of 0 in steps of 0.5 a frame number spans two updates, and the twelfth update reaches
// 6.0 and ends the star.
constexpr float kStarEnd = 5.9f;
constexpr float kSixStep = 24.0f;
constexpr float kSixTurn = 150.0f;
constexpr float kRingSpeed = 3.0f;
constexpr float kRingAcceleration = 1.05f;
constexpr float kRingGrowth = 0.2f;
constexpr float kRingReach = 120.0f;
constexpr Vec3 kSquareAngles = {0.0f, -kPiF / 2.0f, kPiF / 2.0f};
constexpr float kRed[4] = {0.4f, 0.1f, 0.1f, 1.0f};
constexpr float kGreen[4] = {0.1f, 0.4f, 0.1f, 1.0f};

int32_t TakeTexture(const char* name) {
  return TxtMan::AddTexture(std::string(ResourcePath(kTextureKind, name)).c_str());
}

void GiveTexture(int32_t& slot) {
  // A negative slot holds no texture; setting -1 after the release makes a second call do nothing.
  if (slot >= 0) TxtMan::Release(slot);
  slot = -1;
}

// The model colour as it stands: what an unknown marker kind takes.
void CopyCurrentTint(float tint[4]) {
  for (int32_t i = 0; i < 4; ++i) tint[i] = ModelFlatColor[i];
}

// Additive, no depth test, no depth writes, as the flares are drawn.
void DrawFlare(const Vec3& position, const Vec3& angles, float size, int32_t slot,
               const float tint[4]) {
  Canvas().BeginOverlay(kBlendAdditive);
  DrawTintedSquare(position, angles, size, slot, tint);
  Canvas().EndEffect();
}

float Distance(const Vec3& a, const Vec3& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

QUARNEL_CLASS_ATTRIBUTES(cStar, GameObject, [](AttributeList& list) {
  list.Bytes<&cStar::pos, 12>("pos");
  list.Bytes<&cStar::ang, 12>("ang");
  list.Float<&cStar::scale>("scale");
  list.Float<&cStar::id>("id");
  list.Int<&cStar::type>("type");
})

cStar::cStar(Scripter* script) : GameObject(script) { TakeTextures(); }

cStar::cStar(const Vec3& position, float size, int32_t tint)
    : GameObject(nullptr), pos(position), scale(size * kStarSizeFactor), type(tint) {
  TakeTextures();
}

cStar::~cStar() {
  for (int32_t& slot : textures) GiveTexture(slot);
}

void cStar::TakeTextures() {
  for (int32_t i = 0; i < kStarFrames; ++i) {
    char name[16];
    // Slot i holds picture i + 1, so textures[0] is flarka1.3df.
    snprintf(name, sizeof name, "flarka%d.3df", i + 1);
    textures[i] = TakeTexture(name);
  }
}

void cStar::Update() {
  id += kStarStep;
  if (id >= kStarEnd) to_kill = 1;
}

void cStar::Draw3D() {
  if (to_kill != 0) return;
  const int32_t frame = int32_t(id);
  // The attribute list can set id too, so the frame is checked before it indexes the array.
  if (frame < 0 || frame >= kStarFrames) return;
  DrawFlare(pos, kSquareAngles, scale, textures[frame], type != 0 ? kRed : kGreen);
}

QUARNEL_CLASS_ATTRIBUTES(cSix, GameObject, [](AttributeList& list) {
  list.Bytes<&cSix::pos, 12>("pos");
  list.Bytes<&cSix::ang, 12>("ang");
  list.Float<&cSix::scale>("scale");
  list.Float<&cSix::step>("step");
  list.Int<&cSix::type>("type");
})

cSix::cSix(Scripter* script) : GameObject(script), texture(TakeTexture("disturb.3df")) {}

cSix::cSix(const Vec3& position, float size, int32_t colourKind)
    : GameObject(nullptr),
      pos(position),
      ang(kSquareAngles),
      scale(size),
      step(kSixStep),
      type(colourKind),
      texture(TakeTexture("disturb.3df")) {}

cSix::~cSix() { GiveTexture(texture); }

void cSix::Update() {
  scale += step;
  // From 10 the scale climbs by 24 to 154, turns, and falls to -14 at the thirteenth update, which
  // ends it. A start of 150 or less overshoots by at most 24, so one step back is within the limit
  // and the turn happens once.
  if (scale > kSixTurn) step = -step;
  if (scale < 0.0f) to_kill = 1;
}

void cSix::Draw3D() {
  if (to_kill != 0) return;
  // Kind 1 is red, 0 and 2 are green; another kind points into this local copy, which must live
  // until the draw is done.
  float tint[4];
  CopyCurrentTint(tint);
  const float* chosen = type == 1 ? kRed : (type == 0 || type == 2) ? kGreen : tint;
  DrawFlare(pos, ang, scale, texture, chosen);
}

QUARNEL_CLASS_ATTRIBUTES(cRing, GameObject, [](AttributeList& list) {
  list.Bytes<&cRing::spos, 12>("spos");
  list.Bytes<&cRing::pos, 12>("pos");
  list.Bytes<&cRing::add, 12>("add");
  list.Float<&cRing::ang>("ang");
  list.Float<&cRing::scale>("scale");
  list.Float<&cRing::speed>("speed");
  list.Dict<&cRing::model>("model", &ModelManager());
})

cRing::cRing(const Vec3& position, float angle)
    : GameObject(nullptr),
      spos(position),
      pos(position),
      ang(angle + kPiF),
      scale(1.0f),
      speed(kRingSpeed),
      model(AcquireEffectModel("ring")) {
  if (model == nullptr) to_kill = 1;
  // The half turn in ang and the quarter turn here combine to a unit step along angle: 0 gives (1,
  // 0, 0) and a quarter turn gives (0, 1, 0).
  add = {std::sin(ang - kPiF / 2.0f), -std::cos(ang - kPiF / 2.0f), 0.0f};
}

cRing::~cRing() { ModelManager().Release(model); }

void cRing::Draw3D() {
  if (to_kill != 0 || model == nullptr) return;
  EffectCanvas& canvas = Canvas();
  canvas.BeginEffect(kBlendAdditive);
  canvas.PlaceTurned(pos, ang, ActorScale * scale);
  // Lit drawing takes its alpha from the model colour, which the last object drawn left: a
  // faded wave's alpha would hide the ring on the software path (GL's additive ignores it).
  canvas.RenderModelLit(*model, 1.0f, nullptr);
  canvas.EndEffect();
  // Motion is tied to draws, not updates. Speeds of 3, 3.15, 3.31 and so on add up to about 124
  // after 23 draws, past the reach of 120, when the scale has grown to 5.6.
  pos = {pos.x + add.x * speed, pos.y + add.y * speed, pos.z + add.z * speed};
  speed *= kRingAcceleration;
  scale += kRingGrowth;
  if (Distance(spos, pos) > kRingReach) to_kill = 1;
}

cStar* CreateStar(const Vec3& position, float size, int32_t tint) {
  return new cStar(position, size, tint);
}

cSix* CreateSix(const Vec3& position, float size, int32_t colourKind) {
  return new cSix(position, size, colourKind);
}

cRing* CreateRing(const Vec3& position, float angle) {
  auto* ring = new cRing(position, angle);
  // A ring without its model comes back marked and is deleted here, so the caller must expect null
  // and owns a ring it does get.
  if (ring->to_kill == 0) return ring;
  delete ring;
  return nullptr;
}

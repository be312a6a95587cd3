/*
 * Starts explosion sprites at a point and runs two objects of its own, an expanding shock wave and
 * a falling fragment with a ribbon behind it. Sizes, speeds and times come from global tunables
 * registered here by name. The sprite and the ribbon take theirs when they are made, while the
 * wave's timeout and scales and the fragment's gravity are read again as they run, so a change
 * reaches live objects. Both objects end by setting to_kill.
 */
#include "main/weapons/explosions.h"

#include <string>

#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_placement.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/level_change.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/other/datafile_amiga/resource_path.h"
#include "main/utility/adjust/adjustable.h"
#include "main/weapons/bitmap_effect.h"
#include "main/weapons/delayer.h"
#include "main/weapons/effect_canvas.h"
#include "main/weapons/effect_resources.h"
#include "main/weapons/game_weapons.h"
#include "main/weapons/trail.h"
#include "renderapi/render_state.h"

// Constant initialisation sets the zeros before any dynamic initialiser runs, so it cannot
// overwrite a value assigned through the registrations below. Until a tunable is assigned its zero
// holds: a wave_timeout of 0, for example, ends a wave at its first update.
constinit float explosion_scale = 0.0f;
constinit float explosion_speed = 0.0f;
constinit int32_t wave_timeout = 0;
constinit float wave_min_scale = 0.0f;
constinit float wave_max_scale = 0.0f;
constinit float shrapnel_gravity = 0.0f;
constinit int32_t shrapnel_trail_len = 0;
constinit float shrapnel_trail_size = 0.0f;
constinit float shrapnel_trail_size_fade = 0.0f;
constinit float shrapnel_trail_fade_factor = 0.0f;
constinit float shrapnel_trail_disp_factor = 0.0f;
constinit float shrapnel_trail_color_fade = 0.0f;
constinit int32_t shrapnel_trail_update_every = 0;
constinit uint8_t shrapnel_trail_color[3] = {};

namespace {

FloatAdjustable explosionScaleTunable("explosion_scale", &explosion_scale);
FloatAdjustable explosionSpeedTunable("explosion_speed", &explosion_speed);
IntAdjustable waveTimeoutTunable("wave_timeout", &wave_timeout);
FloatAdjustable waveMinTunable("wave_min_scale", &wave_min_scale);
FloatAdjustable waveMaxTunable("wave_max_scale", &wave_max_scale);
FloatAdjustable gravityTunable("shrapnel_gravity", &shrapnel_gravity);
IntAdjustable trailLenTunable("shrapnel_trail_len", &shrapnel_trail_len);
FloatAdjustable trailSizeTunable("shrapnel_trail_size", &shrapnel_trail_size);
FloatAdjustable trailSizeFadeTunable("shrapnel_trail_size_fade", &shrapnel_trail_size_fade);
FloatAdjustable trailFadeTunable("shrapnel_trail_fade_factor", &shrapnel_trail_fade_factor);
FloatAdjustable trailDispTunable("shrapnel_trail_disp_factor", &shrapnel_trail_disp_factor);
FloatAdjustable trailColourFadeTunable("shrapnel_trail_color_fade", &shrapnel_trail_color_fade);
IntAdjustable trailEveryTunable("shrapnel_trail_update_every", &shrapnel_trail_update_every);
RGBAdjustable trailColourTunable("shrapnel_trail_color", shrapnel_trail_color);

// Registered so the tunables file, the console and the write-back keep them; no effect reads
// them.
struct UnreadTunables {
  // Sized to the indices registered below, 0 to 6 for the integers and 0 to 14 for the floats; a
  // further name needs a longer array.
  int32_t ints[7] = {};
  float floats[15] = {};
};
constinit UnreadTunables unread;
IntAdjustable unread0("rocket1_explosion_count", &unread.ints[0]);
IntAdjustable unread1("rocket1_explosion_delay", &unread.ints[1]);
IntAdjustable unread2("explosion_smoke_delay", &unread.ints[2]);
IntAdjustable unread3("explosion_smoke_count", &unread.ints[3]);
IntAdjustable unread4("explosion_smoke_interleave", &unread.ints[4]);
IntAdjustable unread5("explosion_shrepnel_count", &unread.ints[5]);
IntAdjustable unread6("explosion_shrepnel_start_rad", &unread.ints[6]);
FloatAdjustable unread7("rocket1_explosion_displacement", &unread.floats[0]);
FloatAdjustable unread8("rocket1_explosion_scale_disp", &unread.floats[1]);
FloatAdjustable unread9("rocket1_explosion_alpha", &unread.floats[2]);
FloatAdjustable unread10("rocket1_explosion_alpha_disp", &unread.floats[3]);
FloatAdjustable unread11("rocket1_explosion_scale", &unread.floats[4]);
FloatAdjustable unread12("rocket1_explosion_speed", &unread.floats[5]);
FloatAdjustable unread13("explosion_smoke_scale", &unread.floats[6]);
FloatAdjustable unread14("explosion_smoke_speed", &unread.floats[7]);
FloatAdjustable unread15("explosion_smoke_fade", &unread.floats[8]);
FloatAdjustable unread16("explosion_smoke_velocity", &unread.floats[9]);
FloatAdjustable unread17("explosion_smoke_scale_add", &unread.floats[10]);
FloatAdjustable unread18("explosion_shrepnel_speed", &unread.floats[11]);
FloatAdjustable unread19("explosion_shrepnel_speed_disp", &unread.floats[12]);
FloatAdjustable unread20("explosion_shrepnel_vangle", &unread.floats[13]);
FloatAdjustable unread21("explosion_shrepnel_vangle_disp", &unread.floats[14]);

constexpr int32_t kAnimatedTextureKind = 7;
constexpr float kCombatRaise = 700.0f;
constexpr float kOutsideCombatFactor = 1.5f;

// The caller owns the sprite until it hands it on or deletes it. With a factor of 1.5 and an
// explosion_scale of 2 the sprite gets a scale of 3, and an explosion_speed of 0.8 becomes 0.4.
BitmapEffect* ExplosionSprite(const Vec3& at, const char* name, float factor) {
  const float white[3] = {1.0f, 1.0f, 1.0f};
  auto* sprite = new BitmapEffect(at, name, factor * explosion_scale, explosion_speed * 0.5f,
                                  white[0], white[1], white[2]);
  sprite->intensity = sprite->r = sprite->g = sprite->b = 1.0f;
  return sprite;
}

}  // namespace

void SpawnExplosion(const Vec3& position) {
  const bool combat = CombatMode != 0;
  const Vec3 at =
      combat ? Vec3{position.x, position.y, position.z + kCombatRaise * ActorScale} : position;
  PreloadTextureList(std::string(ResourcePath(kAnimatedTextureKind, "explosion1")).c_str(), 1);
  BitmapEffect* sprite = ExplosionSprite(at, "explosion1", combat ? 1.0f : kOutsideCombatFactor);
  // A sprite already marked by its constructor has not entered the world, so it is deleted here.
  if (sprite->to_kill != 0) {
    delete sprite;
    return;
  }
  AddObject(new Delayer(0, sprite));
}

void SpawnKulaExplosion(const Vec3& position) {
  // Only the scale depends on combat here; the point is used unraised.
  AddEffect(ExplosionSprite(position, "KulaExpl", CombatMode != 0 ? 1.0f : kOutsideCombatFactor));
}

// The leading :: picks the free function; without it the method would call itself without end.
void GameWeapons::SpawnExplosion(const Vec3& point) { ::SpawnExplosion(point); }

QUARNEL_CLASS_ATTRIBUTES(WaveEffect, GameObject, [](AttributeList& list) {
  list.Bytes<&WaveEffect::pos, 12>("pos");
  list.Int<&WaveEffect::time>("time");
  list.Float<&WaveEffect::intensity>("intensity");
  list.Dict<&WaveEffect::mod>("mod", &ModelManager());
  list.Dict<&WaveEffect::txt>("txt", &AnimatedTextureList());
})

WaveEffect::WaveEffect(const Vec3& position)
    : GameObject(nullptr),
      pos(position),
      mod(AcquireEffectModel("wave")),
      txt(AcquireEffectTexture("wave")) {
  if (mod == nullptr || txt == nullptr)
    to_kill = 1;
  else
    intensity = 1.0f;
}

WaveEffect::~WaveEffect() {
  ModelManager().Release(mod);
  AnimatedTextureList().Release(txt);
}

void WaveEffect::Update() {
  ++time;
  if (time >= wave_timeout) to_kill = 1;
}

// A quadratic ease-out: growth is fast at first and slows towards the end. At time 10 of 40, t is
// 0.25 and the share is 1 - 0.75 x 0.75 = 0.4375; at time 20 it is already 0.75.
float WaveEffect::Growth() const {
  if (wave_timeout <= 0) return 1.0f;
  const float t = float(time) / float(wave_timeout);
  return 1.0f - (1.0f - t) * (1.0f - t);
}

void WaveEffect::DrawAfter3D() {
  if (mod == nullptr || txt == nullptr || wave_timeout <= 0) return;
  const float s = Growth();
  EffectCanvas& canvas = Canvas();
  canvas.BeginEffect(kBlendAlpha);
  // The scale runs from wave_min_scale to wave_max_scale: with 1, 5 and a share of 0.75 it is 0.75
  // x 5 + 0.25 x 1 = 4, times ActorScale.
  canvas.PlaceTurned(pos, 0.0f, (s * wave_max_scale + (1.0f - s) * wave_min_scale) * ActorScale);
  const int32_t frames = EffectFrameCount(txt);
  // A frame is held for two logic ticks: with 4 frames, tick 11 gives 5 % 4 = frame 1. A texture
  // without frames gives -1 and avoids a remainder by zero.
  const int32_t slot = frames > 0 ? txt->frames[(GameClock.LogicTickCount / 2) % frames] : -1;
  // Alpha falls as the wave grows: at a share of 0.75 a quarter of the intensity is left.
  const float tint[4] = {1.0f, 1.0f, 1.0f, (1.0f - s) * intensity};
  canvas.RenderModelTextured(*mod, slot, tint);
  canvas.EndEffect();
}

QUARNEL_CLASS_ATTRIBUTES(Shrapnel, GameObject, [](AttributeList& list) {
  list.Dict<&Shrapnel::mod>("mod", &ModelManager());
  list.Bytes<&Shrapnel::pos, 12>("pos");
  list.Bytes<&Shrapnel::velocity, 12>("velocity");
  list.Link<&Shrapnel::trail>("trail");
})

Shrapnel::Shrapnel(const Vec3& position, const Vec3& flight)
    : GameObject(nullptr),
      pos(position),
      velocity({flight.x * SpeedScale, flight.y * SpeedScale, flight.z * SpeedScale}) {
  // The world holds the ribbon once it is added and the fragment keeps a plain pointer, so its
  // destructor leaves the ribbon alone.
  auto* ribbon = new Trail(shrapnel_trail_len, "trail2");
  ribbon->size = shrapnel_trail_size;
  ribbon->sizeFade = shrapnel_trail_size_fade;
  ribbon->fadeFactor = shrapnel_trail_fade_factor;
  ribbon->displacementFactor = shrapnel_trail_disp_factor;
  ribbon->updateEvery = shrapnel_trail_update_every;
  ribbon->color = {float(shrapnel_trail_color[0]) / 255.0f, float(shrapnel_trail_color[1]) / 255.0f,
                   float(shrapnel_trail_color[2]) / 255.0f};
  ribbon->colorFade = shrapnel_trail_color_fade;
  AddObject(ribbon);
  trail = ribbon;
}

Shrapnel::~Shrapnel() { ModelManager().Release(mod); }

void Shrapnel::Update() {
  // The move uses the old velocity, and gravity acts from the next tick. From z 10 with a z speed
  // of 2 and a scaled gravity of -1, z runs 12, 13, 13, 12. A negative tunable pulls down, since
  // the fragment ends below FloorHeight.
  pos = {pos.x + velocity.x, pos.y + velocity.y, pos.z + velocity.z};
  velocity.z += shrapnel_gravity * SpeedScale;
  if (FloorHeight > pos.z) to_kill = 1;
  // The cast gives null for an empty link and for a linked object that is no Trail.
  auto* ribbon = dynamic_cast<Trail*>(trail);
  if (ribbon == nullptr) return;
  ribbon->AddPoint(pos);
  // Set after the last point is added, so the ribbon reaches the end of the flight before it is
  // let go.
  if (to_kill != 0) ribbon->free = 1;
}

// Update writes through this pointer, so it must be cleared once the ribbon is marked and before
// it is deleted.
void Shrapnel::ForgetKilledObjects() {
  if (trail != nullptr && trail->to_kill != 0) trail = nullptr;
}

void Shrapnel::Draw3D() {
  if (mod == nullptr) return;
  Canvas().PlaceTurned(pos, 0.0f, ActorScale);
  Canvas().RenderModelLit(*mod, 1.0f, nullptr);
}

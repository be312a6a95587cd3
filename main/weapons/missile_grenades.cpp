// Thrown projectiles: the ballistic arc from the thrower's hand that lands on the floor under
// the target point, and what each kind's landing makes.
#include <algorithm>
#include <cmath>

#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/sound/objects/sound.h"
#include "main/weapons/bitmap_effect.h"
#include "main/weapons/delayer.h"
#include "main/weapons/effect_canvas.h"
#include "main/weapons/effect_classes.h"
#include "main/weapons/effect_resources.h"
#include "main/weapons/explosions.h"
#include "main/weapons/missile_classes.h"
#include "main/weapons/missile_parts.h"
#include "main/weapons/projectile_tunables.h"
#include "main/weapons/weapon_services.h"
#include "renderapi/render_state.h"
#include "renderapi/scene_lights.h"

namespace {

// Throws objects on an arc that is solved once, in the Grenade constructor, and then evaluated
// from the elapsed time t. Update adds a thirtieth of a second to t, places the object and calls
// the kind's OnImpact when the flight time has passed. The landings resolve the attack first and
// then add their own effects and sounds at the final position. Lengths in the arc are divided by
// SpeedScale and multiplied back when the position is set.
constexpr float kTickSeconds = 0.033333335f;
constexpr float kNoLength = 0.001f;
constexpr float kMolotovFireHeight = 800.0f;
// The wick's point in the bottle's model space; its flame's screen rectangle about that point
// (times the view zoom).
constexpr Vec3 kWick = {25.0f, 45.0f, 45.0f};
constexpr float kWickLeft = 5.0f, kWickTop = 6.0f, kWickWidth = 10.0f, kWickHeight = 14.0f;
constexpr float kHalfWidth = 320.0f;
constexpr float kHalfHeight = 240.0f;
constexpr float kAtTheEye = 1e-8f;

int32_t Zoomed(float length) {
  return SaturateToInt(double(length) * double(TheBitmapEngine.zoom));
}

// The bound frame as a screen rectangle about a point in camera coordinates, at its depth.
void DrawWickFlame(EffectCanvas& canvas, const Vec3& camera) {
  // Camera z is negative in front of the eye, so its opposite is the depth. The division by it is
  // left out without perspective and for depths too near 0.
  const float depth = -camera.z;
  float x = camera.x, y = camera.y;
  if (PerspectiveMode != 0 && std::fabs(depth) > kAtTheEye) {
    x /= depth;
    y /= depth;
  }
  // Maps -1 to 1 onto a 640 by 480 screen with y turned downwards: x = 0.5 gives 480 and y = 0.5
  // gives 120.
  const int32_t sx = SaturateToInt((double(x) + 1.0) * kHalfWidth);
  const int32_t sy = SaturateToInt((1.0 - double(y)) * kHalfHeight);
  // At zoom 1 a wick at (320, 240) gets the rectangle from (315, 234) to (325, 248).
  canvas.DrawRect(SaturateToInt(double(sx) - Zoomed(kWickLeft)),
                  SaturateToInt(double(sy) - Zoomed(kWickTop)), Zoomed(kWickWidth),
                  Zoomed(kWickHeight), 0xFFFFFFFFu, std::min(depth, 1.0f));
}

}  // namespace

Grenade::Grenade(const Vec3& startAt, AreaTile from, AreaTile to, const Vec3& target,
                 const char* modelName, float heading, float throwAngle)
    : Missile(startAt, from, to, target, modelName, nullptr, nullptr, heading, 0.0f) {
  angle = throwAngle > 0.0f ? throwAngle : attack_grenade_angle;
  const float hx = target.x - startAt.x, hy = target.y - startAt.y, hz = target.z - startAt.z;
  const float d = std::sqrt(hx * hx + hy * hy + hz * hz);
  // The horizontal parts are divided by the full distance, and the arc covers that same full
  // distance, so their product is exactly the horizontal offset to the target. This dir hides
  // Missile's, which keeps the straight line.
  dir = d >= kNoLength ? Vec3{hx / d, hy / d, 0.0f} : Vec3{1.0f, 0.0f, 0.0f};
  const float v = SpeedScale;
  const float l = d / v, h = (startAt.z - FloorHeight) / v, q = std::tan(angle);
  // The time at which the arc has covered l and dropped by h. With l = 15, h = 1, gravity 10, air
  // resistance 2 and q = 1 it is the root of 32 / 8, so 2; both speeds become 9.5, the distance 19
  // - 4 = 15 and the height 19 - 20 = -1.
  time = std::sqrt(2.0f * (l * q + h) / (gravity - air_resistance * q));
  t = 0.0f;
  vAngle = 0.0f;
  rotYSpeed = 0.0f;
  // Must come before the divisions by time and q. Setting time to 0 makes the same test hold again
  // in Update.
  if (LandsAtOnce()) {
    time = vv0 = vh0 = 0.0f;
    return;
  }
  vv0 = 0.5f * gravity * time - h / time;
  vh0 = vv0 / q;
}

bool Grenade::LandsAtOnce() const {
  // A negative quotient under the root gives a NaN and a zero divisor an infinity; isfinite turns
  // both away. A flat throw angle has no arc because vh0 divides by its tangent.
  return !(std::isfinite(time) && time > 0.0f) || std::tan(angle) == 0.0f;
}

void Grenade::Update() {
  t += kTickSeconds;
  const bool atOnce = LandsAtOnce();
  if (atOnce) {
    pos = {dest.x, dest.y, FloorHeight};
  } else {
    const float v = SpeedScale;
    const float d = t * vh0 - 0.5f * air_resistance * t * t;
    const float h = t * vv0 - 0.5f * gravity * t * t;
    pos = {start.x + v * dir.x * d, start.y + v * dir.y * d, start.z + v * h};
  }
  // With a time of 0.05 the first update reaches 0.033 and flies on, the second reaches 0.067 and
  // lands.
  if (atOnce || t > time) {
    explode = 1;
    OnImpact();
  }
  // Thrown objects leave the grid whether or not they know their thrower.
  if (CombatMap* map = CurrentCombatMap()) {
    int32_t col = 0, row = 0;
    WorldToCell(pos.x, pos.y, pos.z, &col, &row);
    // Tested after the landing, so an object that lands off the grid still has its impact, while
    // one that leaves it in mid-air ends without.
    if (!map->InGrid(col, row)) to_kill = 1;
  }
  vAngle += rotYSpeed;
  if (light != nullptr) light->worldPosition = pos;
}

Vec3 Grenade::EffectPoint() const {
  return {pos.x, pos.y, pos.z + ActorScale * attack_grenade_exp};
}

void Grenade::OnImpact() {
  // Only marks the grenade as ended, so its position can still be read for the effects.
  ResolveAndEnd();
  SpawnExplosion(EffectPoint());
  Sound().StartSound("granat", pos, 1.0f);
}

void StunBomb::OnImpact() {
  ResolveAndEnd();
  const Vec3 at = EffectPoint();
  AddEffect(
      new FlashEffect(at, "stun", attack_stunbomb_explosion_scale, attack_stunbomb_flash_speed));
  auto* smoke = new BitmapEffect(at, "smoke1", attack_stunbomb_smoke_scale, 1.0f, 1.0f, 1.0f, 1.0f);
  // Smoke that is already marked as ended after its construction belongs to nobody yet and is
  // deleted here. Otherwise the Delayer takes it and holds it back.
  if (smoke->to_kill != 0)
    delete smoke;
  else
    AddObject(new Delayer(attack_stunbomb_smoke_delay, smoke));
  Sound().StartSound("grenade_deaf", pos, 1.0f);
}

void GasGrenade::OnImpact() {
  ResolveAndEnd();
  const Vec3 colour = ColourOf(attack_gasgr_col);
  // Shares the stun bomb's smoke scale, so changing that tunable alters both clouds.
  AddEffect(new BitmapEffect(EffectPoint(), "smoke1", attack_stunbomb_smoke_scale, 1.0f, colour.x,
                             colour.y, colour.z));
  Sound().StartSound("weapons\\gas_grenade.wav", pos, 1.0f);
}

Molotov::Molotov(const Vec3& startAt, AreaTile from, AreaTile to, const Vec3& target,
                 const char* modelName, float heading, float throwAngle)
    : Grenade(startAt, from, to, target, modelName, heading, throwAngle),
      fire(AcquireEffectTexture("flame")) {}

Molotov::~Molotov() { AnimatedTextureList().Release(fire); }

void Molotov::OnImpact() {
  ResolveAndEnd();
  auto* burst = new BitmapEffect({pos.x, pos.y, pos.z + kMolotovFireHeight * ActorScale}, "molotov",
                                 attack_molotov_scale, 0.5f, 1.0f, 1.0f, 1.0f);
  // The colour is set on the finished object before AddEffect takes it over.
  burst->intensity = 1.0f;
  burst->r = 1.0f;
  burst->g = burst->b = 0.9f;
  AddEffect(burst);
  Sound().StartSound("weapons\\molotov_expl.wav", pos, 1.0f);
}

// The burning wick: the flame's current frame as a small screen rectangle at the wick of the
// tumbling bottle.
void Molotov::DrawAfter3D() {
  if (visible == 0) return;
  DrawSprite();
  if (fire == nullptr || fire->frameCount <= 0) return;
  EffectCanvas& canvas = Canvas();
  canvas.BeginEffect(FlameBlendMode());
  // Each flame frame lasts two logic ticks: ticks 10 and 11 both give 5. The clock is used because
  // Grenade::Update does not advance frame.
  canvas.BindFrame(FrameSlot(fire, int32_t(GameClock.LogicTickCount / 2)));
  // The same placement as the bottle's own drawing. It must be set before the wick point is
  // converted, or the flame would not follow the tumbling.
  canvas.PlaceTilted(pos, SpunOrientation(), ActorScale * scale);
  DrawWickFlame(canvas, canvas.PlacedPointInCamera(kWick));
  canvas.EndEffect();
}

void Stone::OnImpact() {
  ResolveAndEnd();
  Sound().StartSound("weapons\\bottle.wav", pos, 1.0f);
}

// The napalm can starts the one tile fire when none burns.
void Puszka::OnImpact() {
  ResolveAndEnd();
  // The attack is resolved in either case; just the new fire depends on none burning.
  if (NapalmExists == 0) Weapons().SpawnNapalm();
}

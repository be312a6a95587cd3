// The two flame jets: emission from the attacker's hands, the bones "t1" to "t2" or a start
// point towards a target point, and their billboards that grow and turn from the new colour to
// the old.
#include "main/weapons/flame_effects.h"

#include <algorithm>
#include <cmath>

#include "core/random_source.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/actor/actor_resources.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/weapons/effect_resources.h"
#include "main/weapons/projectile_tunables.h"
#include "renderapi/pipeline_math.h"
#include "renderapi/render_state.h"
#include "renderapi/vertex_colour.h"

namespace {

constexpr int32_t kResolveTicks = 64;
// Below kResolveTicks, so a FlamePG resolves its attack from its first step.
constexpr int32_t kPGTimer = 30;
constexpr float kLightRange = 700.0f;
constexpr float kLightAhead = 600.0f;
constexpr float kLightColour[3] = {1.0f, 0.3f, 0.3f};
constexpr float kJitter = 10.0f;
constexpr float kHalfJitter = 5.0f;
constexpr float kHalfWidth = 320.0f;
constexpr float kHalfHeight = 240.0f;

// An interval of 0 is taken as 1 (the tunable itself keeps its value).
int32_t Interval(int32_t tunable) { return tunable != 0 ? tunable : 1; }

// A t of 1 gives the new colour and 0 the old: from an old 200 to a new 100, t 0.25 gives 175. The
// clamp comes before the cast to a byte, which would wrap.
uint8_t Channel(uint8_t oldColour, uint8_t newColour, float t) {
  const float value = float(oldColour) + t * (float(newColour) - float(oldColour));
  return uint8_t(std::clamp(int32_t(value), 0, 255));
}

}  // namespace

// The derived class passes its own array before that member is initialised, so the pointer may be
// stored here but not read through.
FlameJet::FlameJet(Scripter* script, FlameParticle* particles)
    : GameObject(script), particles_(particles) {}

FlameJet::~FlameJet() { ReleaseAnimatedTexture(texture); }

// The derived constructor sets capacity and timer afterwards; while both are 0, Step emits nothing
// and ends the jet.
void FlameJet::Arm(const Vec3& from, AreaTile attackerTile, AreaTile targetTile, Actor* attacker,
                   GameObject* weapon) {
  attack = {attacker, weapon, attackerTile, targetTile};
  start = from;
  texture = AcquireEffectTexture("flame2");
  light = TakeEffectLight(*this, from, kLightRange * ActorScale, kLightColour[0], kLightColour[1],
                          kLightColour[2]);
}

void FlameJet::Step(int32_t interval, float speed, int32_t life) {
  // Slots are filled in order and not reused, so dead particles stay in the range and are skipped
  // by their zero life.
  for (int32_t i = 0; i < emitted; ++i) {
    FlameParticle& p = particles_[i];
    if (p.life == 0) continue;
    p.life -= 1;
    p.position = p.position + p.velocity;
  }
  MoveEffectLight(light, start + (kLightAhead * ActorScale) * direction);
  // A zero interval would divide by zero, which Interval prevents. The timer is read before it is
  // lowered: from 10 with an interval of 3, particles come at 9, 6, 3 and 0. A new one follows the
  // move loop, so it first moves on the next tick.
  if (timer % interval == 0 && emitted < capacity) {
    particles_[emitted] = {start + (emitDistance * ActorScale) * direction,
                           (speed * ActorScale) * direction, life};
    emitted += 1;
  }
  timer -= 1;
  // A timer of 30 gives 31 steps, the last lowering it to -1. Resolve is called on each step with
  // 64 or fewer left, the last included.
  if (timer < 0) to_kill = 1;
  if (timer <= kResolveTicks) attack.Resolve();
}

void FlameJet::ForgetKilledObjects() { attack.ForgetKilled(); }

void FlameJet::DrawAfter3D() {
  if (texture == nullptr) return;
  const int32_t lifeMax = ParticleLife();
  EffectCanvas& canvas = Canvas();
  canvas.BeginEffect(kBlendAdditive);
  const bool software = IsSoftwareRenderer() != 0;
  const uint8_t alpha = ColourChannelByte(attack_flame_col_a);
  for (int32_t i = 0; i < emitted; ++i) {
    const FlameParticle& p = particles_[i];
    if (p.life == 0) continue;
    // A new random frame and shift at each draw make the flame flicker; a remainder of 0 to 9
    // becomes -5 to 4.
    BindEffectFrame(texture, uint32_t(CosmeticRandom()));
    const float jx = float(CosmeticRandom() % int32_t(kJitter)) - kHalfJitter;
    const float jy = float(CosmeticRandom() % int32_t(kJitter)) - kHalfJitter;
    canvas.PlaceScaled(
        {p.position.x + jx * ActorScale, p.position.y + jy * ActorScale, p.position.z}, 1.0f);
    Vec3 c = canvas.PlacedOriginInCamera();
    if (PerspectiveMode != 0) {
      // Points in front of the eye have a negative z: (1, 0.5, -2) divides to (0.5, 0.25).
      // Skipping a z of 0 also avoids a division by zero.
      if (!(c.z < 0.0f)) continue;  // on or behind the eye
      c.x /= -c.z;
      c.y /= -c.z;
    }
    const float depth = std::min(-c.z, 1.0f);
    // Size is age times scale plus the add, held at the range: 30 ticks at 2 give 60, plus 10 is
    // 70, and a range of 50 leaves 50. Working in double and saturating keeps large tunables from
    // overflowing an int.
    const double grown = double(lifeMax - p.life) * double(attack_flame_scale);
    const int32_t size = std::min(SaturateToInt(SaturateToInt(grown) + double(attack_flame_add)),
                                  attack_flame_range);
    const int32_t half = SaturateToInt(double(size) * double(TheBitmapEngine.zoom));
    // Maps -1..1 to a 640 x 480 screen: (0.5, 0.25) lands at (480, 180), with y turned over
    // because it runs down the screen.
    const int32_t x = SaturateToInt((double(c.x) + 1.0) * kHalfWidth);
    const int32_t y = SaturateToInt((1.0 - double(c.y)) * kHalfHeight);
    const float t = lifeMax > 0 ? float(p.life) / float(lifeMax) : 0.0f;
    const uint8_t r = Channel(attack_flame_col[0], attack_flame_col2[0], t);
    const uint8_t g = Channel(attack_flame_col[1], attack_flame_col2[1], t);
    const uint8_t b = Channel(attack_flame_col[2], attack_flame_col2[2], t);
    const uint32_t colour =
        software ? PackSoftwareColour(r, g, b, alpha) : PackGLColour(r, g, b, alpha);
    canvas.DrawRect(SaturateToInt(double(x) - half), SaturateToInt(double(y) - half),
                    SaturateToInt(2.0 * half), SaturateToInt(2.0 * half), colour, depth);
  }
  canvas.EndEffect();
}

Flame::Flame(Scripter* script) : FlameJet(script, particles) {}

Flame::Flame(const Vec3& from, AreaTile attackerTile, AreaTile targetTile, Actor* attacker,
             GameObject* weapon)
    : FlameJet(nullptr, particles) {
  Arm(from, attackerTile, targetTile, attacker, weapon);
  // Step writes up to capacity, so the array size must bound it: a tunable of 500 is held at 180.
  capacity = std::min(attack_flame_tab, kFlameParticles);
  timer = attack_flame_time;
}

void Flame::Update() {
  if (Actor* attacker = attack.LiveAttacker()) {
    if (mode == 0) {
      const Vec3 hands = attacker->GetBonePosition("two_hands");
      // The flat direction is turned by angle: (1, 0) at a quarter turn gives (0, 1). The zero
      // fallback marks hands with no flat offset, and the last direction then stays.
      const Vec3 e = FlatUnitOr(hands - start, ZeroVec3);
      const float c = std::cos(angle), s = std::sin(angle);
      if (e.x != 0.0f || e.y != 0.0f) direction = {e.x * c - e.y * s, e.x * s + e.y * c, 0.0f};
    } else {
      start = attacker->GetBonePosition("t1");
      direction = UnitOr(attacker->GetBonePosition("t2") - start, direction);
    }
  }
  Step(Interval(attack_flame_int), attack_flame_speed, attack_flame_life);
}

void Flame::ForgetKilledObjects() {
  // The base call may drop the attacker, hence the null test after it. Clearing the pointer below
  // keeps a second call from releasing the pending effect again.
  FlameJet::ForgetKilledObjects();
  if (to_kill == 0 || attack.attacker == nullptr) return;
  attack.attacker->ReleasePendingEffect();
  attack.attacker = nullptr;
}

int32_t Flame::ParticleLife() const { return attack_flame_life; }

FlamePG::FlamePG(Scripter* script) : FlameJet(script, particles) {}

FlamePG::FlamePG(const Vec3& from, AreaTile attackerTile, AreaTile targetTile, const Vec3& aim,
                 Actor* attacker, GameObject* weapon)
    : FlameJet(nullptr, particles), target(aim) {
  Arm(from, attackerTile, targetTile, attacker, weapon);
  capacity = kFlamePGParticles;
  timer = kPGTimer;
}

void FlamePG::Update() {
  // Set before Step, which places the light and the new particle along it.
  direction = UnitOr(target - start, direction);
  Step(Interval(attack_flame_pg_int), attack_flame_pg_speed, attack_flame_pg_life);
}

int32_t FlamePG::ParticleLife() const { return attack_flame_pg_life; }

// The ion ray, the blaster bolts, the electric arcs and the eye rays: their lives, the moment
// each resolves its attack, and their crossed segments from the attacker's bones.
#include "main/weapons/attacker_beams.h"

#include <cmath>
#include <cstdio>

#include "core/random_source.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/actor/actor_resources.h"
#include "main/gameobj/actor/attack_animation.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/weapons/effect_resources.h"
#include "main/weapons/projectile_tunables.h"
#include "renderapi/pipeline_math.h"
#include "renderapi/render_state.h"

namespace {

constexpr int32_t kIonResolveTicks = 4;
constexpr int32_t kIonSegments = 25;
constexpr float kIonStep = 220.0f;
constexpr int32_t kRiderId = 25;  // the attackers whose muzzle and beam are their own
constexpr int32_t kLamareId = 26;
constexpr float kLamareIonStart = -260.0f;
constexpr float kLamareIonTurn = 0.4f;
// The ion beam's fixed turn of 0.09 radians the other way.
constexpr Mat3 kIonTurn = {
    {0.9959527f, 0.0898786f, 0.0f, -0.0898786f, 0.9959527f, 0.0f, 0.0f, 0.0f, 1.0f}};
constexpr float kLamareMuzzle = -100.0f;
constexpr float kRiderMuzzle = -160.0f;
constexpr float kRiderRaise = 90.0f;
constexpr float kLamareBoltTurn = 0.3f;
constexpr float kRiderBoltTurn = -0.1f;
constexpr float kBoltNarrowing = 0.15f;
constexpr int32_t kBoltNarrowSegments = 5;
constexpr int32_t kLukLife = 45;
constexpr int32_t kLukResolveTicks = 42;

Vec3 Turned(float angle, const Vec3& v) {
  Mat3 turn;
  return Apply(MakeRotation2D(angle, turn), v);
}

// Each texture frame is held for two logic ticks: ticks 10 and 11 both give 5. The shared clock
// keeps beams drawn in the same tick on the same frame number.
uint32_t BeamFrame() { return uint32_t(GameClock.LogicTickCount) / 2; }

// The horizontal direction of E measured against its whole length (the arcs' and rays' way).
bool ArcDirection(const Vec3& e, float* dx, float* dy) {
  // The height counts in the length, so a sloping beam gets a horizontal direction shorter than
  // one: (3, 0, 4) has length 5 and gives dx 0.6, dy 0.
  const float length = Length(e);
  // Written as a negation so that a NaN length is refused along with zero. On false the outputs
  // are left untouched.
  if (!(length > 0.0f) || !std::isfinite(length)) return false;
  *dx = e.x / length;
  *dy = e.y / length;
  return true;
}

}  // namespace

// The texture stays null here, which makes each beam's DrawAfter3D return before it draws.
AttackerBeam::AttackerBeam(Scripter* script) : GameObject(script) {}

AttackerBeam::AttackerBeam(const char* textureName, const Vec3& from, AreaTile attackerTile,
                           AreaTile targetTile, Actor* attacker, GameObject* weapon)
    : GameObject(nullptr),
      attack{attacker, weapon, attackerTile, targetTile},
      start(from),
      texture(AcquireEffectTexture(textureName)) {}

AttackerBeam::~AttackerBeam() { ReleaseAnimatedTexture(texture); }

Ion::Ion(const Vec3& from, AreaTile attackerTile, AreaTile targetTile, Actor* attacker,
         GameObject* weapon)
    : AttackerBeam("ion", from, attackerTile, targetTile, attacker, weapon) {
  life = int32_t(attack_ion_life);
}

// Resolve is called on every update from life 4 down, the killing one included. A ray that starts
// with life 10 makes its first call on the sixth update.
void Ion::Update() {
  life -= 1;
  if (life < 0) to_kill = 1;
  if (life <= kIonResolveTicks) attack.Resolve();
}

void Ion::DrawAfter3D() {
  Actor* attacker = attack.LiveAttacker();
  if (texture == nullptr || attacker == nullptr) return;
  Vec3 b, axis;
  attacker->GetBoneFrame("two_hands", &b, &axis);
  // Only the height comes from the stored start; the rest of the origin follows the hands bone at
  // each draw.
  b.z = start.z;
  // B - A with A one unit along the bone's axis.
  direction = FlatUnitOr(-axis, direction);
  const bool lamare = attacker->nameID == kLamareId;
  const Vec3 d = lamare ? Turned(kLamareIonTurn, direction) : Apply(kIonTurn, direction);
  EffectCanvas& canvas = Canvas();
  canvas.BeginEffect(kBlendAdditive);
  canvas.PlaceScaled(b, 1.0f);
  BindEffectFrame(texture, BeamFrame());
  BeamSegmentShape shape;
  shape.w = attack_ion_size * ActorScale;
  shape.dx = d.x;
  shape.dy = d.y;
  const float v = lamare ? kLamareIonStart : attack_ion_vs;
  // Positions from here on are relative to b, where the canvas was placed.
  Vec3 p = (v * ActorScale) * d;
  const Vec3 step = (-kIonStep * ActorScale) * d;
  // The first pass runs 25 steps of 220 against d, the second the same distance back. Starting at
  // -260, the first ends at -5760; after the shift by attack_ion_vk, the second ends at -260 plus
  // that shift. All of these are in units of ActorScale.
  for (int32_t pass = 0; pass < 2; ++pass) {
    const Vec3 along = pass == 0 ? step : -step;
    for (int32_t i = 0; i < kIonSegments; ++i) {
      shape.start = p;
      shape.end = p + along;
      DrawBeamSegment(shape);
      p = shape.end;
    }
    p = p + (attack_ion_vk * ActorScale) * d;
  }
  canvas.EndEffect();
}

Blaster::Blaster(const Vec3& from, AreaTile attackerTile, AreaTile targetTile, const Vec3& aimPoint,
                 Actor* attacker, GameObject* weapon)
    : AttackerBeam("blaster", from, attackerTile, targetTile, attacker, weapon), aim(aimPoint) {
  life = attack_blaster_life;
  const int32_t id = attacker != nullptr ? attacker->nameID : 0;
  // Must be set before the Muzzle call below, which reads it.
  muzzleOffset = id == kLamareId ? kLamareMuzzle : id == kRiderId ? kRiderMuzzle : attack_blaster_r;
  const Vec3 muzzle = attacker != nullptr ? Muzzle(*attacker, false) : from;
  const Vec3 toAim = aim - muzzle;
  distance = Length(toAim);
  direction = UnitOr(toAim, direction);
}

// With recording false, as in the constructor, the bone's plain direction is used. With recording
// true, as in Update, the two special attackers also get their turn, and one of them its raise.
Vec3 Blaster::Muzzle(Actor& attacker, bool recording) {
  Vec3 b, axis;
  attacker.GetBoneFrame("two_hands", &b, &axis);
  Vec3 d = UnitOr(-axis, {1.0f, 0.0f, 0.0f});
  if (recording && attacker.nameID == kRiderId) {
    b.z += kRiderRaise * ActorScale;
    d = Turned(kRiderBoltTurn, d);
  } else if (recording && attacker.nameID == kLamareId) {
    d = Turned(kLamareBoltTurn, d);
  }
  // The offset is subtracted, so a negative one moves the muzzle forward along d: -100 gives 100 *
  // ActorScale ahead of the bone.
  return b + (-muzzleOffset * ActorScale) * d;
}

// Records one muzzle point per update, up to kBlasterPoints, while the attacker lives. Without an
// attacker the recorded points stay and the life still runs out. Unlike the other beams' updates,
// this one does not call Resolve.
void Blaster::Update() {
  Actor* attacker = attack.LiveAttacker();
  if (pointCount < kBlasterPoints && attacker != nullptr) {
    Vec3 m = Muzzle(*attacker, true);
    // Three random numbers are drawn per point, in the order z, x, y. Changing their number or
    // order would shift what later callers of GameRandom receive.
    m.z += float(GameRandom() % 10) * ActorScale;
    m.x += float(GameRandom() % 4) * ActorScale;
    m.y += float(GameRandom() % 4) * ActorScale;
    points[pointCount++] = m;
  }
  life -= 1;
  if (life < 0) to_kill = 1;
}

void Blaster::DrawAfter3D() {
  if (texture == nullptr || attack.LiveAttacker() == nullptr) return;
  DrawBolt();
}

void Blaster::DrawBolt() {
  EffectCanvas& canvas = Canvas();
  canvas.BeginEffect(kBlendAdditive);
  BindEffectFrame(texture, BeamFrame());
  const float speed = attack_blaster_speed * ActorScale;
  BeamSegmentShape shape;
  shape.w = attack_blaster_size * ActorScale;
  shape.dx = direction.x;
  shape.dy = direction.y;
  shape.u1 = attack_blaster_k;
  // The oldest point has flown furthest. With three points, segment 1 runs from points[0] moved by
  // 3 * speed to points[1] moved by 2 * speed, and segment 2 from there to points[2] moved by 1 *
  // speed.
  float t = float(pointCount) * speed;
  for (int32_t i = 1; i < pointCount; ++i, t -= speed) {
    // Segments that start at or beyond the aim distance are not drawn. The loop header still
    // lowers t, so the younger ones keep their places.
    if (distance <= t) continue;
    const Vec3 s = points[i - 1] + t * direction;
    // The end is relative to s, because the canvas is placed at s before drawing.
    shape.end = points[i] + (t - speed) * direction - s;
    canvas.PlaceScaled(s, 1.0f);
    DrawBeamSegment(shape);
    const float n = shape.u1 + attack_blaster_k;
    if (n < 1.0f) {
      shape.u0 = shape.u1;
      shape.u1 = n;
    } else {
      shape.u0 = 1.0f - n;
      shape.u1 = shape.u0 + attack_blaster_k;
    }
    // The widths change after the draw and so shape the next segment. With 10 points the test
    // first holds at i = 6, so segments 7, 8 and 9 narrow by 0.15 each, every one starting at the
    // width where the last ended.
    if (i - 1 >= pointCount - kBoltNarrowSegments) {
      shape.startWidth = shape.endWidth;
      shape.endWidth -= kBoltNarrowing;
    }
  }
  canvas.EndEffect();
}

Luk::Luk(const Vec3& position, AreaTile attackerTile, AreaTile targetTile, Actor* attacker,
         GameObject* weapon)
    : AttackerBeam("blaster", position, attackerTile, targetTile, attacker, weapon) {
  life = kLukLife;
}

// From life 45, the third update reaches 42 and makes the first Resolve call, repeated on each
// later update. The return above it means that the killing update, or one without a live attacker,
// does not resolve.
void Luk::Update() {
  life -= 1;
  if (life < 0 || attack.LiveAttacker() == nullptr) {
    to_kill = 1;
    return;
  }
  if (life <= kLukResolveTicks) attack.Resolve();
}

void Luk::DrawAfter3D() {
  if (texture == nullptr || attack.LiveAttacker() == nullptr) return;
  DrawArcs();
}

// Uses the attacker without a check, so the caller must first make sure it is alive, as
// DrawAfter3D does.
void Luk::DrawArcs() {
  Actor& attacker = *attack.attacker;
  const Vec3 ends[2][2] = {
      {attacker.GetBonePosition("current1"), attacker.GetBonePosition("current3")},
      {attacker.GetBonePosition("current2"), attacker.GetBonePosition("current4")}};
  EffectCanvas& canvas = Canvas();
  canvas.BeginEffect(kBlendAdditive);
  BindEffectFrame(texture, BeamFrame());
  BeamSegmentShape shape;
  shape.w = attack_luk_scale * ActorScale;
  shape.uprightIgnoresHeight = true;
  for (const auto& [from, to] : ends) {
    shape.end = to - from;
    // Two bones at the same point have no direction; only that arc is skipped, and EndEffect is
    // still reached.
    if (!ArcDirection(shape.end, &shape.dx, &shape.dy)) continue;
    canvas.PlaceScaled(from, 1.0f);
    DrawBeamSegment(shape);
  }
  canvas.EndEffect();
}

Laser::Laser(const Vec3& first, AreaTile attackerTile, AreaTile targetTile, const Vec3& aimPoint,
             Actor* attacker, GameObject* weapon, const char* bone)
    : AttackerBeam("ray", first, attackerTile, targetTile, attacker, weapon), aim(aimPoint) {
  // A longer bone name is cut to 11 characters and stays NUL-terminated; a null one becomes empty.
  snprintf(boneName, sizeof boneName, "%s", bone != nullptr ? bone : "");
  life = int32_t(attack_laser_life);
}

// Resolves only when the life has run out: with life 3, the fourth update reaches -1, marks the
// ray for removal and resolves the attack.
void Laser::Update() {
  life -= 1;
  if (life >= 0) return;
  to_kill = 1;
  attack.Resolve();
}

void Laser::DrawAfter3D() {
  if (texture == nullptr || attack.LiveAttacker() == nullptr) return;
  DrawRay();
}

void Laser::DrawRay() {
  BeamSegmentShape shape;
  // The bone is read again at each draw, so this end follows the model while the aim point stays
  // fixed.
  shape.end = attack.attacker->GetBonePosition(boneName) - aim;
  // Returns before BeginEffect, so no effect is left open.
  if (!ArcDirection(shape.end, &shape.dx, &shape.dy)) return;
  shape.w = attack_laser_scale * ActorScale;
  EffectCanvas& canvas = Canvas();
  canvas.BeginEffect(kBlendAdditive);
  BindEffectFrame(texture, BeamFrame());
  canvas.PlaceScaled(aim, 1.0f);
  DrawBeamSegment(shape);
  canvas.EndEffect();
}

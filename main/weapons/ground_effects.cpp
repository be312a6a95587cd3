// The gas cloud with its cells and enemy turns, the fuel puddle and the spreading rings.
#include "main/weapons/ground_effects.h"

#include <algorithm>
#include <cmath>

#include "core/random_source.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/gameobj/actor/actor_resources.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/sound/objects/sound.h"
#include "main/weapons/effect_resources.h"
#include "main/weapons/projectile_tunables.h"
#include "main/weapons/weapon_services.h"
#include "renderapi/pipeline_math.h"
#include "renderapi/render_state.h"
#include "renderapi/vertex_colour.h"

namespace {

constexpr double kFullTurn = 6.283185307179586;
constexpr float kWobbleStep = 0.05f;
constexpr float kGlowStep = 0.04f;
constexpr float kWobbleReach = 20.0f;
constexpr float kWobbleRise = 0.1f;
// One phase for each corner of the cloud, in the order of the corners array, so that the four do
// not sway in unison.
constexpr float kWobblePhases[4] = {0.0f, 2.8f, 1.4f, 2.6f};
// Ten choices of 0.1 give a starting turn of 0.0 to 0.9 radians.
constexpr int32_t kTurnChoices = 10;
constexpr float kTurnUnit = 0.1f;
constexpr uint32_t kPuddleFrameTicks = 8;
// Must stay a power of two, because Fala::Update uses kRingEvery - 1 as a bit mask.
constexpr int32_t kRingEvery = 32;
constexpr float kRingGrowth = 0.1f;
constexpr float kRingFade = 0.01f;
// A ring grows from 1 by 0.1 a tick, so it passes 10 after about 90 ticks, with its brightness
// down to about 0.1. With a new ring every 32 ticks, about three are alive at once, which fits the
// five slots.
constexpr float kRingLargest = 10.0f;
constexpr float kRingBlue = 0.7f;
// Lays the ring model's own axes flat.
constexpr Mat3 kRingLaid = {{0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f}};

// Takes off one turn at most, which is enough while the angle starts within a turn and the step is
// small and positive: 6.27 + 0.05 = 6.32 becomes about 0.037.
float Wrapped(float angle, float step) {
  double turned = double(angle) + double(step);
  if (turned > kFullTurn) turned -= kFullTurn;
  return float(turned);
}

Vec3 WorldAtCell(float col, float row) {
  Vec3 at;
  CellToWorld(col, row, &at);
  return at;
}

// A missing map or cell counts as holding no fuel, so a puddle also ends when there is no combat
// map.
bool HoldsFuel(CombatMap* map, int32_t col, int32_t row) {
  const CombatMapCell* cell = map != nullptr ? map->CellAt(col, row) : nullptr;
  return cell != nullptr && cell->fuel != 0;
}

}  // namespace

// A negative life becomes 0, since Update explodes only at exactly 0 and the countdown never moves
// a negative value. The grid is not touched here: whoever calls MarkCells(1) must set marked too,
// or Explode will leave the gas behind.
Gaz::Gaz(const Vec3& centre, AreaTile attackerTile, AreaTile targetTile, Actor* attacker,
         GameObject* weapon)
    : GameObject(nullptr),
      texture(AcquireEffectTexture("gas2")),
      attack{attacker, weapon, attackerTile, targetTile},
      position(centre),
      turns(std::max(attack_schizo_gas_life, 0)),
      turnAngle(float(GameRandom() % kTurnChoices) * kTurnUnit) {}

Gaz::~Gaz() { ReleaseAnimatedTexture(texture); }

// Covers the target cell and its neighbours: for column 5, row 7 that is columns 4 to 6 and rows 6
// to 8. Cells the map does not have are skipped, so a block at the edge is simply smaller.
void Gaz::MarkCells(uint8_t value) const {
  CombatMap* map = CurrentCombatMap();
  if (map == nullptr) return;
  for (int32_t row = attack.to.row - 1; row <= attack.to.row + 1; ++row)
    for (int32_t col = attack.to.col - 1; col <= attack.to.col + 1; ++col)
      if (CombatMapCell* cell = map->CellAt(col, row)) cell->gas = value;
}

// Only counts; the explosion itself waits for the next Update that finds turns at 0.
void Gaz::OnEnemyTurnStart() {
  if (turns > 0) turns -= 1;
}

void Gaz::Update() {
  // Without this test a cloud already marked for removal would explode again on a further update.
  if (to_kill != 0) return;
  wobble = Wrapped(wobble, kWobbleStep);
  brightness = std::min(brightness + kGlowStep, 1.0f);
  if (turns != 0) return;
  Explode();
}

void Gaz::Explode() {
  // The gas is cleared before the attack is resolved, and only if this cloud had set it. Clearing
  // marked keeps a second call from wiping the cells again.
  if (marked) MarkCells(0);
  marked = false;
  // With no weapon the cloud just disappears, without attack, explosion or sound.
  if (attack.weapon != nullptr) {
    attack.Resolve();
    Weapons().SpawnExplosion(position);
    Sound().StartSound("granat", position, 1.0f);
  }
  to_kill = 1;
}

void Gaz::DrawAfter3D() {
  if (texture == nullptr || to_kill != 0) return;
  DrawCloud();
}

void Gaz::DrawCloud() {
  // The margin is in cells and added on each side of the target cell, so a k of 1 draws a square
  // three cells wide.
  const float k = attack_schizo_g_scale2 * ActorScale;
  const float tx = float(attack.to.col), ty = float(attack.to.row);
  const Vec3 d = WorldAtCell(tx + 0.5f, ty + 0.5f);
  const float c = std::cos(turnAngle), s = std::sin(turnAngle);
  // Turns a corner about the target cell's centre in the ground plane; its height still comes from
  // its own spot, plus the raised level.
  auto turned = [&](float col, float row) {
    const Vec3 p = WorldAtCell(col, row);
    return Vec3{c * (p.x - d.x) - s * (p.y - d.y) + d.x, s * (p.x - d.x) + c * (p.y - d.y) + d.y,
                p.z + attack_schizo_g_level * ActorScale};
  };
  const Vec3 a = turned(tx - k, ty - k), b = turned(tx - k, ty + 1.0f + k),
             cc = turned(tx + 1.0f + k, ty + 1.0f + k);
  auto w = [&](float phase) {
    const float x = std::cos(wobble + phase), y = std::sin(wobble + phase);
    return (kWobbleReach * ActorScale) * Vec3{x, y, kWobbleRise * x};
  };
  // Corners are relative to a, where the canvas is placed. The fourth is cc - b, the side opposite
  // a to b, so it needs no world lookup of its own.
  const Vec3 corners[4] = {w(kWobblePhases[0]), (b - a) + w(kWobblePhases[1]),
                           (cc - a) + w(kWobblePhases[2]), (cc - b) + w(kWobblePhases[3])};
  // Under additive blending black adds nothing, so the fade-in works through the grey level while
  // alpha stays at 255.
  const uint8_t grey = ColourChannelByte(brightness);
  EffectCanvas& canvas = Canvas();
  canvas.BeginEffect(kBlendAdditive);
  BindEffectFrame(texture, 0);
  canvas.PlaceScaled(a, 1.0f);
  DrawEffectQuad(corners, PackVertexColour(grey, grey, grey, 255));
  canvas.EndEffect();
}

Kaluza::Kaluza(int32_t firstCol, int32_t firstRow, int32_t secondCol, int32_t secondRow)
    : GameObject(nullptr),
      texture(AcquireEffectTexture("kaluza")),
      x1(firstCol),
      y1(firstRow),
      x2(secondCol),
      y2(secondRow) {}

Kaluza::~Kaluza() { ReleaseAnimatedTexture(texture); }

// Checked on each update: losing the fuel at either end removes the whole puddle.
void Kaluza::Update() {
  CombatMap* map = CurrentCombatMap();
  if (!HoldsFuel(map, x1, y1) || !HoldsFuel(map, x2, y2)) to_kill = 1;
}

void Kaluza::Draw3D() {
  if (texture == nullptr || to_kill != 0) return;
  DrawPuddle();
}

// The two cell centres are opposite corners: cells (3, 4) and (4, 5) give a quad from (3.5, 4.5)
// to (4.5, 5.5).
void Kaluza::DrawPuddle() {
  const Vec3 a = WorldAtCell(float(x1) + 0.5f, float(y1) + 0.5f);
  const Vec3 b = WorldAtCell(float(x1) + 0.5f, float(y2) + 0.5f);
  const Vec3 c = WorldAtCell(float(x2) + 0.5f, float(y2) + 0.5f);
  const Vec3 corners[4] = {ZeroVec3, b - a, c - a, c - b};
  EffectCanvas& canvas = Canvas();
  canvas.BeginEffect(kBlendAlpha);
  // The frame comes from the shared game clock, not from the puddle's age, so all puddles animate
  // in step.
  BindEffectFrame(texture, uint32_t(GameClock.LogicTickCount) / kPuddleFrameTicks);
  canvas.PlaceScaled(a, 1.0f);
  DrawEffectQuad(corners, 0xFFFFFFFFu);
  canvas.EndEffect();
}

Fala::Fala(const Vec3& at)
    : GameObject(nullptr), model(AcquireEffectModel("disturb", true)), position(at) {}

Fala::~Fala() { ReleaseModel(model); }

void Fala::Update() {
  // ticks starts at 0, so the first ring appears on the first update. If no slot is idle, this
  // turn's ring is skipped.
  if ((ticks & (kRingEvery - 1)) == 0) {
    auto idle = std::find_if(std::begin(rings), std::end(rings),
                             [](const FalaRing& ring) { return ring.active == 0; });
    if (idle != std::end(rings)) *idle = {1, 1.0f, 1.0f};
  }
  // A ring started just above is stepped in the same update, so it is first drawn at scale 1.1 and
  // brightness 0.99.
  for (FalaRing& ring : rings) {
    if (ring.active == 0) continue;
    ring.scale += kRingGrowth;
    ring.brightness -= kRingFade;
    if (ring.scale > kRingLargest) ring.active = 0;
  }
  ticks += 1;
}

void Fala::DrawAfter3D() {
  if (model == nullptr) return;
  EffectCanvas& canvas = Canvas();
  canvas.BeginEffect(kBlendAdditive);
  for (const FalaRing& ring : rings) {
    if (ring.active == 0) continue;
    // Only two axes grow; the third stays at 1, so a ring widens without getting thicker.
    const Mat3 spread = {{ring.scale, 0.0f, 0.0f, 0.0f, ring.scale, 0.0f, 0.0f, 0.0f, 1.0f}};
    canvas.PlaceTilted(position, Product(spread, kRingLaid), ActorScale);
    const float tint[4] = {kRingBlue * ring.brightness, kRingBlue * ring.brightness,
                           ring.brightness, 1.0f};
    canvas.RenderModel(*model, tint);
  }
  canvas.EndEffect();
}

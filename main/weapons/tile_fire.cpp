// The one fire object of a combat: it follows the burning cells of the grid's first 32 x 32,
// gives each a phase while it burns, draws a flame on each and ends once nothing burns.
#include "core/random_source.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/gameobj/actor/actor_resources.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/weapons/effect_resources.h"
#include "main/weapons/flame_effects.h"
#include "main/weapons/game_weapons.h"
#include "main/weapons/projectile_tunables.h"

constinit int32_t NapalmExists = 0;

namespace {

constexpr int32_t kExistsValue = 30;
// Phases run from 1 to 31, because 0 marks a cell that is not burning.
constexpr int32_t kPhases = 31;
constexpr int32_t kLeastTicks = 2;
constexpr float kCellInset = 0.4f;
constexpr float kPhaseSpread = 150.0f;
constexpr float kFlameHeight = 130.0f;
constexpr float kFlameSize = 200.0f;

// The fire object that NapalmExists stands for; a second one made meanwhile ends at once.
constinit Napalm* theFire = nullptr;

// A missing map or cell counts as not burning, so the fire also dies out when there is no combat
// map.
bool Burning(CombatMap* map, int32_t x, int32_t y) {
  if (map == nullptr) return false;
  const CombatMapCell* cell = map->CellAt(x, y);
  return cell != nullptr && cell->burning != 0;
}

}  // namespace

Napalm::Napalm(Scripter* script) : GameObject(script) {
  if (theFire != nullptr) {
    to_kill = 1;
    return;
  }
  theFire = this;
  NapalmExists = kExistsValue;
  texture = AcquireEffectTexture("flame");
}

Napalm::~Napalm() {
  // Only the current holder clears the shared state. A fire that has already given it up, or was
  // refused it, must not wipe out that of its successor.
  if (theFire == this) {
    theFire = nullptr;
    NapalmExists = 0;
  }
  ReleaseAnimatedTexture(texture);
}

// Matches the phases to the grid. A burning cell keeps the phase it first drew, so its flame does
// not jump about; a cell that goes out loses it and draws a new one if relit.
void Napalm::ForgetKilledObjects() {
  if (theFire != this) return;
  CombatMap* map = CurrentCombatMap();
  bool any = false;
  for (int32_t y = 0; y < kNapalmSide; ++y)
    for (int32_t x = 0; x < kNapalmSide; ++x) {
      uint8_t& phase = phases[y * kNapalmSide + x];
      if (!Burning(map, x, y)) {
        phase = 0;
        continue;
      }
      any = true;
      if (phase == 0) phase = uint8_t(GameRandom() % kPhases + 1);
    }
  // The first scans may find nothing without ending the fire, which leaves time for cells to be
  // lit after it is made.
  if (ticks > kLeastTicks && !any) {
    theFire = nullptr;
    NapalmExists = 0;
    to_kill = 1;
  }
  ticks += 1;
}

void Napalm::DrawAfter3D() {
  // The checks on napalm_t and frameCount also keep the division and the remainder below from
  // dividing by zero.
  if (texture == nullptr || napalm_t == 0 || to_kill != 0 || texture->frameCount <= 0) return;
  EffectCanvas& canvas = Canvas();
  canvas.BeginEffect(kKeepBlendMode);
  const uint32_t step = uint32_t(GameClock.LogicTickCount) / uint32_t(napalm_t);
  for (int32_t y = 0; y < kNapalmSide; ++y)
    for (int32_t x = 0; x < kNapalmSide; ++x) {
      const int32_t b = phases[y * kNapalmSide + x];
      if (b == 0) continue;
      // The phase of the cell mirrored across the diagonal serves as a second offset. Phases 30
      // and 15 put the flame at 0.6 and 0.5 within the cell; the largest, 31, gives about 0.61, so
      // it stays inside.
      const int32_t mirrored = phases[x * kNapalmSide + y];
      Vec3 at;
      CellToWorld(float(x) + kCellInset + float(b) / kPhaseSpread,
                  float(y) + kCellInset + float(mirrored) / kPhaseSpread, &at);
      at.z += kFlameHeight * ActorScale;
      // The phase shifts the animation from cell to cell: phase 5 at step 25 with 8 frames shows
      // frame 6.
      const uint32_t frame = (uint32_t(b) + step) % uint32_t(texture->frameCount);
      canvas.DrawFrame(*texture, {at, int32_t(frame), float(b) + kFlameSize});
    }
  canvas.FlushFrames();
  canvas.EndEffect();
}

void GameWeapons::SpawnNapalm() {
  auto* fire = new Napalm();
  AddObject(fire);
  fire->Update();
}

// Time bombs: placement, the countdown of each enemy turn, the two explosions and the label.
#include "main/gameobj/actor/time_bomb.h"

#include <cstdio>
#include <limits>
#include <vector>

#include "core/rdzen/state_reset.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/object_files.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/font/font3d.h"
#include "main/gui/gui_services.h"
#include "main/sound/objects/sound.h"
#include "main/weapons/weapon_classes.h"
#include "main/weapons/weapon_services.h"
#include "main/weapons/weapon_tunables.h"
#include "renderapi/render_state.h"

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(TimeBomb, Fighter)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(TimeBombLarge, TimeBomb)

constinit GridObjectCounters GridObjectCount;

namespace {

const StateReset countersReset(ResetLayer::kGame, [] { GridObjectCount = GridObjectCounters(); });

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
constexpr float kLabelScale = 0.4f;

// PlaceGridObject takes the maker as a function, so that a refused cell leaves nothing to destroy.
Fighter* MakeTimeBomb(Scripter* script) { return new TimeBomb(script); }
Fighter* MakeLargeTimeBomb(Scripter* script) { return new TimeBombLarge(script); }

// The temporary weapon of one explosion: never in the world list, destroyed on every path.
class ExplosionWeapon {
 public:
  explicit ExplosionWeapon(Scripter* script) : weapon_(new WeaponTimeBomb(script)) {}
  ~ExplosionWeapon() { DestroyObject(weapon_); }
  ExplosionWeapon(const ExplosionWeapon&) = delete;
  ExplosionWeapon& operator=(const ExplosionWeapon&) = delete;
  WeaponTimeBomb& operator*() const { return *weapon_; }

 private:
  WeaponTimeBomb* weapon_;
};

// Resets the exploding flag however the attack ends.
class ExplodingFlag {
 public:
  explicit ExplodingFlag(Weapon& weapon) : flag_(Weapons().WeaponTimeBombExploding(weapon)) {
    flag_ = 1;
  }
  ~ExplodingFlag() { flag_ = 0; }
  ExplodingFlag(const ExplodingFlag&) = delete;
  ExplodingFlag& operator=(const ExplodingFlag&) = delete;

 private:
  int32_t& flag_;
};

}  // namespace

int32_t InCombatLevel() {
  // IsLevel is asked before the cast, because the current level manager may be of another kind.
  return CurrentLevel != nullptr && CurrentLevel->IsLevel() != 0 &&
                 static_cast<Level*>(CurrentLevel)->IsCombatLevel() != 0
             ? 1
             : 0;
}

Fighter* PlaceGridObject(int32_t col, int32_t row, int32_t& counter, const char* nameFormat,
                         const char* scriptFile, Fighter* (*make)(Scripter* script)) {
  CombatMap* map = CurrentCombatMap();
  // InGrid is asked before the two cell queries, which thus see a cell inside the grid.
  if (InCombatLevel() == 0 || map == nullptr || !map->InGrid(col, row) ||
      !map->IsUsable(col, row) || map->GetOccupant(col, row) != nullptr)
    return nullptr;
  char name[64];
  snprintf(name, sizeof name, nameFormat, ++counter);
  Fighter* object = make(LoadObjectScript(name, scriptFile));
  AddObject(object);
  object->PlaceOnCell(col, row, 0.0f);
  return object;
}

void PlaceTimeBomb(int32_t col, int32_t row, Fighter* owner) {
  Fighter* bomb = PlaceGridObject(col, row, GridObjectCount.timeBombs, "TimeBomb%d",
                                  "ft_time_bomb.ss", MakeTimeBomb);
  if (bomb == nullptr) return;
  static_cast<TimeBomb*>(bomb)->SetOwner(owner);
  Gui().RefreshCombatWalkRange();
}

void PlaceLargeTimeBomb(int32_t col, int32_t row) {
  // No owner is set: the large bomb's OnTurn passes no attacker to the deaths it causes.
  PlaceGridObject(col, row, GridObjectCount.largeTimeBombs, "TimeBombLarge%d",
                  "ft_time_bomb_large.ss", MakeLargeTimeBomb);
}

void TimeBomb::ForgetKilledObjects() {
  Fighter::ForgetKilledObjects();
  ForgetDeletedOwner();
}

void TimeBomb::SetOwner(Fighter* hero) {
  owner = hero;
  ownerId = hero != nullptr ? hero->id : -1;
}

void TimeBomb::ForgetDeletedOwner() {
  // The order matters: IsLiveObject must pass before owner->id is read, since the memory of a
  // deleted owner may not be touched.
  if (owner != nullptr && (!IsLiveObject(owner) || owner->id != ownerId || owner->to_kill != 0))
    owner = nullptr;
}

bool TimeBomb::CountDown() {
  // An exploded bomb waits for the deletion pass and never goes off twice.
  if (to_kill != 0) return false;
  // The count also falls outside a combat level and may go below 0, so the test is for 0 or less
  // and not for exactly 0. The starting 2 becomes 1 on the first turn and 0 on the second, when
  // the bomb goes off.
  if (countdown > std::numeric_limits<int32_t>::min()) --countdown;
  return countdown <= 0 && InCombatLevel() != 0;
}

void TimeBomb::OnTurn(int32_t col, int32_t row) {
  if (!CountDown()) return;
  char name[64];
  snprintf(name, sizeof name, "TimeBombExplode%d", ++GridObjectCount.explosions);
  {
    // The inner block destroys the weapon before FinishExplosion takes the bomb off the grid.
    ExplosionWeapon weapon(LoadObjectScript(name, "wp_timebomb_explode.s"));
    (*weapon).Init();
    (*weapon).missedShot = 0;
    // Declared after the weapon and so destroyed before it: the destructor writes through a
    // reference obtained for that weapon.
    ExplodingFlag exploding(*weapon);
    ForgetDeletedOwner();
    Weapons().RollAttack(*weapon, this, col, row, col, row);
    Weapons().ResolveAttack(*weapon, this, col, row, col, row, 1);
  }
  FinishExplosion(col, row);
}

void TimeBomb::FinishExplosion(int32_t col, int32_t row) {
  Vec3 point;
  // Half a cell is added on both axes: cell 3, 4 is converted as 3.5, 4.5.
  CellToWorld(float(col) + 0.5f, float(row) + 0.5f, &point);
  point.z += ActorScale * attack_grenade_exp;
  Weapons().SpawnExplosion(point);
  Sound().StartSound("granat", point, 1.0f);
  // The cells are freed at once, because the object itself stays in the world until the deletion
  // pass.
  VacateCells();
  to_kill = 1;
}

void TimeBomb::DrawAfter3D() {
  char text[32];
  snprintf(text, sizeof text, "time %d", countdown);
  // Both settings are saved first and restored in reverse order, with or without a font, so the
  // additive label leaves later drawing unchanged.
  PushBlendMode();
  PushDepthWrite();
  SetBlendMode(kBlendAdditive);
  SetDepthWrite(0);
  if (GameFont3D != nullptr)
    GameFont3D->DrawText(text, kOpaqueWhite, 0, float(boundingRect.left), float(boundingRect.top),
                         kLabelScale);
  PopDepthWrite();
  PopBlendMode();
}

void TimeBombLarge::OnTurn(int32_t col, int32_t row) {
  if (!CountDown()) return;
  // Listed first: a death may change the world list, which would end a pass early.
  DeferDestruction keep;
  std::vector<Fighter*> fighters;
  ForEachWorldObject([&](GameObject& object) {
    if (Fighter* fighter = AsFighter(&object)) fighters.push_back(fighter);
  });
  bool lost = false;
  {
    // Holds the victory back during the sweep: if the last enemy died before a hero later in the
    // list, the victory would otherwise open ahead of the defeat.
    CombatVictoryHold hold;
    for (Fighter* fighter : fighters) {
      // The dead do not die twice (no second kill counted, no second game over).
      if (!IsLiveObject(fighter) || fighter->combat.dying != 0 || fighter->to_kill != 0) continue;
      // The loss is noted before the death is handled, and the sweep goes on through the remaining
      // fighters.
      if (fighter->IsHero() != 0 || fighter->GetTypeCode() == kTypeObstacleItem) lost = true;
      fighter->HandleDeath(nullptr, nullptr);
    }
  }
  // Runs after the block has ended the hold, and once for the whole sweep.
  if (!lost) CheckCombatVictory();
  FinishExplosion(col, row);
}

// The fighters' conditions: applying them with their durations, the per-turn damage and count
// down, the burning and gas cells, clearing them, and the healing items.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/random_source.h"
#include "main/gameobj/actor/enemy_turn_state.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/actor/fighter_rules.h"
#include "main/gameobj/actor/protection_table.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"

namespace {

// Damage type of the weapon -> the protection kind absorbing it.
struct DamageProtection {
  int32_t damageType, kind;
};
// Damage types missing from this table have no protection. The kinds are also the indexes of
// kWornProtections, so type 3 gives kind 2, which reads prElect.
constexpr DamageProtection kDamageProtections[] = {{1, 1}, {3, 2}, {12, 3}, {11, 4},
                                                   {2, 5}, {9, 6}, {5, 7},  {14, 8}};

// Turns a condition lasts when applied during the enemy turn, and otherwise.
struct Duration {
  int32_t inEnemyTurn, otherwise;
};
constexpr Duration kBurningTurns = {4, 3};
constexpr Duration kFrozenTurns = {3, 2};
constexpr Duration kGassedTurns = {4, 3};
constexpr Duration kDousedTurns = {4, 3};
constexpr Duration kStunnedTurns = {3, 2};
constexpr int32_t kFreshCondition = 4;  // just applied in the enemy turn: no damage yet
constexpr int32_t kRefreshedFire = 3;
constexpr int32_t kFrozenLook = 100;
constexpr int32_t kStunnedState = 6;
constexpr int32_t kDefendState = 4;
constexpr int32_t kLastingDamage = 20;

// Healing item kinds.
constexpr int32_t kRandomRemedy = 1049;
constexpr int32_t kRandomRemedies[4] = {1045, 1047, 1044, 1043};
constexpr int32_t kGasRemedy = 1044;
constexpr int32_t kStunRemedy = 1047;
constexpr int32_t kCalming = 83;
constexpr int32_t kRaging = 1043;
constexpr int32_t kRagingActions = 2;
constexpr int32_t kHealerBonusNameId = 24;
constexpr double kHealerBonus = 0.15;

// Burning, for example, starts at 4 when applied during the enemy turn and at 3 otherwise.
int32_t Turns(const Duration& d) { return TheEnemyTurn.active != 0 ? d.inEnemyTurn : d.otherwise; }

// The sum is formed in 64 bits, so a large healing value stops at the int32_t limit instead of
// overflowing.
int32_t SaturatedAdd(int32_t a, int64_t b) {
  return int32_t(std::clamp<int64_t>(a + b, std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max()));
}

// Indexed by protection kind. Entry 0 is only a filler that keeps kinds 1 to 8 on their own index,
// and WornProtects turns kind 0 away before it is read.
int32_t* Item::*const kWornProtections[9] = {nullptr,        &Item::prFire,   &Item::prElect,
                                             &Item::prDist,  &Item::prEnergy, &Item::prFreeze,
                                             &Item::prTranq, &Item::prGas,    &Item::prFlam};

}  // namespace

int32_t ProtectionKindOfDamageType(int32_t damageType) {
  for (const DamageProtection& p : kDamageProtections)
    if (p.damageType == damageType) return p.kind;
  return 0;
}

// A missing object, scripter, name or variable reads as 0, which a caller cannot tell from a
// variable that holds 0.
int32_t ObjectIntVariable(GameObject* object, const char* name) {
  if (object == nullptr || object->scripter == nullptr) return 0;
  int32_t id = FindNameId(name);
  const int32_t* value = id >= 0 ? object->scripter->FindIntVariable(id) : nullptr;
  return value != nullptr ? *value : 0;
}

const Item* WornItem(Fighter& fighter) {
  GameObject* worn = fighter.carried.torsoItem;
  return worn != nullptr && worn->IsItem() != 0 ? static_cast<const Item*>(worn) : nullptr;
}

// The item's protections are pointers, so one that is not set counts as no protection, just like a
// value of 0.
bool WornProtects(const Item* worn, int32_t kind) {
  if (worn == nullptr || kind < 1 || kind > 8) return false;
  const int32_t* value = worn->*kWornProtections[kind];
  return value != nullptr && *value != 0;
}

// Returns 1 when the condition took hold and 0 when it was refused or absorbed. Fighters that are
// neither fixed nor heroes take no condition, except that an explosive one can burn.
int32_t Fighter::ApplyCondition(int32_t type, Fighter* source) {
  if (IsFixed() == 0 && IsHero() == 0 && !(*explosive != 0 && type == Burning)) return 0;
  const Item* worn = WornItem(*this);
  // The table is asked before the worn item: asking reveals the protection.
  auto absorbed = [&](int32_t kind) {
    return ProtectionTable::Consume(this, kind) != 0 || WornProtects(worn, kind);
  };
  switch (type) {
    case Burning:
      if (absorbed(1)) return 0;
      conditionSource = source;
      burningTurns = Turns(kBurningTurns);
      // Fire thaws a frozen fighter: the marks set by freezing are undone and the full walk range
      // is available again.
      if (frozenTurns != 0) {
        frozenTurns = 0;
        combat.frozen = 0;
        walkLength = 0.0f;
        finish = faceDone = 0;
      }
      return 1;
    case Frozen:
      if (absorbed(5)) return 0;
      // Freezing puts out the fire and removes the dousing.
      burningTurns = 0;
      dousedTurns = 0;
      combat.frozen = kFrozenLook;
      frozenTurns = Turns(kFrozenTurns);
      // Counting the whole walk range as spent leaves WalkToCell a budget of 0.
      walkLength = float(*walk_range);
      finish = faceDone = 1;
      return 1;
    case Gassed:
      if (absorbed(7)) return 0;
      conditionSource = source;
      gassedTurns = Turns(kGassedTurns);
      return 1;
    case Doused:
      // Dousing a burning fighter feeds the fire instead: a counter of 1 goes back to 3, so the
      // next damage is 15 rather than 5. Protection is not asked, dousedTurns stays unset and the
      // result is 0.
      if (burningTurns != 0) {
        burningTurns = kRefreshedFire;
        return 0;
      }
      if (absorbed(8)) return 0;
      dousedTurns = Turns(kDousedTurns);
      return 1;
    case Defending:
      defending = 1;
      return 1;
    case Stunned:
      if (absorbed(6)) return 0;
      stunnedTurns = Turns(kStunnedTurns);
      walkLength = float(*walk_range);
      finish = faceDone = 1;
      // A defending fighter keeps its state and animation link, though the stun still counts down
      // and uses up its walk.
      if (defending == 0) {
        linking.linkCnt = 0;
        SetState(kStunnedState);
      }
      return 1;
    case LastingDamage:
      // The source is shared by all damaging conditions, so clearing it also drops the credit for
      // a fire or gas applied earlier.
      conditionSource = nullptr;
      lastingDamage = 1;
      return 1;
    default:
      return 0;
  }
}

// Phase 1 deals the damage and phase 2 counts down. With phase 1 first in each turn, a burning
// counter of 3 costs 15, 10 and then 5. Returns 0 when nothing happened, 1 when the fighter was
// hit and lives or has a fresh condition, and 2 when it died.
int32_t Fighter::TickConditions(int32_t phase) {
  if (phase == 2) {
    if (dousedTurns > 0) --dousedTurns;
    // The decrement sits behind the test for a positive counter, so the weapon is updated just
    // once, on the tick that ends the stun.
    if (stunnedTurns > 0 && --stunnedTurns == 0 && defending == 0) UpdateCarriedWeapon();
    if (gassedTurns > 0) --gassedTurns;
    if (frozenTurns > 0 && --frozenTurns == 0) combat.frozen = 0;
    if (burningTurns > 0) --burningTurns;
    return 0;
  }
  if (phase != 1 || HasDied()) return 0;
  bool hit = false, fresh = false;
  auto burn = [&](int32_t counter) {
    if (counter >= 1 && counter <= 3) {
      Hit(counter * 5, nullptr, nullptr, 1);
      hit = true;
    } else if (counter == kFreshCondition) {
      fresh = true;
    }
  };
  // Fire, gas and lasting damage add up within one phase: burning 3, gassed 2 and lasting damage
  // make hits of 15, 10 and 20.
  burn(burningTurns);
  burn(gassedTurns);
  if (lastingDamage != 0) {
    Hit(kLastingDamage, nullptr, nullptr, 1);
    hit = true;
  }
  if (!hit) return fresh ? 1 : 0;
  // Any of the hits may have killed: a dead fighter ignores the later ones.
  if (!HasDied()) return 1;
  // The source may have been removed since it applied the condition, so it must be found live
  // before IsHero is called on it. Only a hero's kill of a fixed fighter is tallied.
  if (conditionSource != nullptr && IsLiveObject(conditionSource) &&
      conditionSource->IsHero() != 0 && IsFixed() != 0)
    conditionSource->IncWeaponCounter(nameID);
  return 2;
}

// Whether any cell the fighter stands on has the marker (turns of fire or gas) set.
bool Fighter::StandsInMarkedCell(uint8_t CombatMapCell::*marker) {
  CombatMap* map = CurrentCombatMap();
  if (map == nullptr) return false;
  CellPoint cells[kFighterMostCells];
  int32_t count = GetOccupiedCells(cells);
  // One marked cell is enough. Covered cells are checked against the grid first, since a large
  // fighter's cells are derived from its corner alone.
  for (int32_t i = 0; i < count; ++i)
    if (map->InGrid(cells[i].col, cells[i].row) &&
        map->CellOrEmpty(cells[i].col, cells[i].row).*marker != 0)
      return true;
  return false;
}

// The null source replaces an earlier one, so a later death by this fire is credited to nobody.
void Fighter::CheckBurningCells() {
  if (StandsInMarkedCell(&CombatMapCell::burning)) ApplyCondition(Burning, nullptr);
}

void Fighter::CheckGasCells() {
  if (StandsInMarkedCell(&CombatMapCell::gas)) ApplyCondition(Gassed, nullptr);
}

// conditionSource, walkLength, finish and faceDone are not reset here.
void Fighter::ClearConditions() {
  burningTurns = frozenTurns = gassedTurns = lastingDamage = dousedTurns = 0;
  defending = stunnedTurns = rageReady = counterAttackPending = 0;
  combat.frozen = 0;
  actState = 0;
  lastAttacker = nullptr;
  SetState(0);
}

// The item's own hp is its strength. At 0 the item has no effect and the result is 0, yet the
// sound can still play.
int32_t Fighter::UseMedicalItem(GameObject* item, Fighter* user) {
  const Item* medical = item != nullptr && item->IsItem() != 0 ? static_cast<Item*>(item) : nullptr;
  int32_t h = medical != nullptr && medical->hp != nullptr ? *medical->hp : 0;
  bool tookEffect = false;
  if (h != 0) {
    int32_t kind = item->nameID;
    // Only the local kind is replaced, so the amount healed is still that of the random item. Of
    // the four outcomes 1045 simply heals.
    if (kind == kRandomRemedy) kind = kRandomRemedies[GameRandom() % 4];
    bool heal = true;
    if (kind == kGasRemedy) {
      gassedTurns = 0;
      heal = false;
      tookEffect = true;
    } else if (kind == kStunRemedy) {
      stunnedTurns = 0;
      walkLength = 0.0f;
      finish = faceDone = 0;
      // A fighter that was defending returns to its defending state, not to state 0.
      SetState(defending != 0 ? kDefendState : 0);
      heal = false;
      tookEffect = true;
    } else if (kind == kCalming) {
      // Unlike the gas and stun remedies, the calming and raging items go on to heal as well.
      rageReady = 0;
    } else if (kind == kRaging) {
      rageReady = kRagingActions;
    }
    if (heal && h > 0) {
      if (user != nullptr && user->nameID == kHealerBonusNameId) {
        // The bonus is rounded up: 30 points give 4.5, so 5. At 90 of 100 hp the sum 125 is then
        // cut to 100, while ShowHpChange still gets 30 and 5.
        int32_t bonus = int32_t(std::ceil(double(h) * kHealerBonus));
        *hp = SaturatedAdd(*hp, int64_t(h) + bonus);
        ShowHpChange(h, bonus);
      } else {
        *hp = SaturatedAdd(*hp, h);
        ShowHpChange(h, 0);
      }
      *hp = std::min(*hp, *max_hp);
      tookEffect = true;
    }
  }
  if (sex != nullptr && *sex == 0) PlaySound("health2", 0);
  return tookEffect ? 1 : 0;
}

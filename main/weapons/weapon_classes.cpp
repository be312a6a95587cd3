// The table-driven weapon: its row's shape, charge, miss rule, hit and resolution; the own
// geometry of the satellite, the time bomb and the barrel; and each class's attribute list.
#include "main/weapons/weapon_classes.h"

#include <cstring>

#include "core/rdzen/log.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/gameobj/actor/distractor.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/actor/time_bomb.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/weapons/weapon_class_hits.h"
#include "main/weapons/weapon_class_shape.h"
#include "main/weapons/weapon_class_table.h"

namespace {

// Stands behind the constructor of every tabled weapon: a classType without a row gives null here,
// and the assertion stands before the dereference.
const WeaponClassRow& RowOf(int32_t classType) {
  const WeaponClassRow* row = FindWeaponClassRow(classType);
  KASSERT(row != nullptr, "main/weapons");
  return *row;
}

// "n/a" is the item's own word for nobody.
Actor* OwnerActor(const Item& item) {
  // An empty name and "n/a" both answer null before any search, so callers test one null for "no
  // owner" and for an owner who is not found.
  if (item.ownerName[0] == '\0' || strcmp(item.ownerName, "n/a") == 0) return nullptr;
  return FindActor(item.ownerName);
}

// The lure on the target tile; the item stays in the world, disabled, and leaves its owner's
// hand. No ammunition is spent and no experience given.
int32_t Distract(Weapon& weapon, int32_t tx, int32_t ty) {
  PlaceDistractor(tx, ty);
  *weapon.place = 0;
  weapon.enabled = 0;
  // The owner is looked up by name and may be null; the lure is then placed and the item disabled
  // all the same, with no hand to empty.
  if (Actor* owner = OwnerActor(weapon)) owner->carried.RHandItem = nullptr;
  return 1;
}

}  // namespace

// Weapon's own constructor runs first, when row_ is not yet set, so nothing called from there may
// rely on the row. The body then writes the row's values over whatever the base left in those
// fields. row_ points at the table's row and copies nothing, so the table has to outlive its
// weapons.
TabledWeapon::TabledWeapon(Scripter* script, int32_t classType)
    : Weapon(script), row_(&RowOf(classType)) {
  ApplyWeaponClassShape(WeaponClassShapeOf(*row_), *this);
  // The base GetAttackTiles handles widths 1 and 2 alone; with another width a weapon that uses it
  // lists no tiles.
  patternWidth = row_->width;
  rechargeTurns = row_->rechargeTurns;
}

int32_t TabledWeapon::CanMiss() { return row_->canMiss; }

// Hands the row's kind of hit, together with this weapon, to ApplyClassHit, so a class changes its
// hit by its row and not by an override. The base kind takes the same path.
int32_t TabledWeapon::ApplyHit(Fighter* target, Fighter* attacker, int32_t damage, int32_t apply) {
  return ApplyClassHit(row_->hit, *this, target, attacker, damage, apply);
}

// Chooses by the row what follows the base resolution. The base is called by its qualified name
// throughout, because a plain call would be virtual and come straight back here.
int32_t TabledWeapon::ResolveAttack(Fighter* attacker, int32_t x, int32_t y, int32_t tx, int32_t ty,
                                    int32_t apply) {
  // There is no default, so a compiler can warn about an enumerator left without a case; a value
  // that matches none falls through to the base resolution below.
  switch (row_->resolution) {
    case WeaponResolution::kBase:
      break;
    case WeaponResolution::kIgnitesFuel:
      // The order is hits, hook, fire: the targets are resolved before the spilled fuel is lit.
      // The base's answer is dropped, so the fire does not depend on it.
      Weapon::ResolveAttack(attacker, x, y, tx, ty, apply);
      AfterAttackHook(tx, ty);
      IgniteFuelTiles(x, y, tx, ty);
      return 1;
    case WeaponResolution::kBurnsArea:
      Weapon::ResolveAttack(attacker, x, y, tx, ty, apply);
      AfterAttackHook(tx, ty);
      // Takes the same steps as the fuel case but burns the area itself, whether or not fuel was
      // spilled there.
      BurnArea(x, y, tx, ty);
      return 1;
    // Differs from kBase only in the answer: where the base answers 0, kBase passes on 0 and this
    // case still gives 1. The hook is not called.
    case WeaponResolution::kAnswersOne:
      Weapon::ResolveAttack(attacker, x, y, tx, ty, apply);
      return 1;
    case WeaponResolution::kDistractor:
      // The base is never reached, so the attacker, the starting tile and apply play no part.
      return Distract(*this, tx, ty);
  }
  return Weapon::ResolveAttack(attacker, x, y, tx, ty, apply);
}

// An override runs after the hits and before the tiles are set alight, and only for the two
// resolutions that burn.
void TabledWeapon::AfterAttackHook(int32_t, int32_t) {}

// The answer is a mask index, where the base gives -1 for a tile out of reach; a constant 0
// therefore makes each tile a valid aim with mask 0. The grid is not checked here but in
// GetEffectArea.
int32_t WeaponSatelite::FindAttackTile(int32_t, int32_t, int32_t, int32_t, int32_t* hitPercent) {
  // Written, so that no caller reads a percentage it never got.
  if (hitPercent != nullptr) *hitPercent = 100;
  return 0;
}

// Given mask 0 outright, the base skips its tile lookup and answers -1, its starting value.
// GetTargetsInArea drops a percentage below 1, so passing that on would leave the strike without
// targets; hence the fixed 100. With a tile off the grid the answer is still 100, but count is 0
// and nobody is hit.
int32_t WeaponSatelite::GetEffectArea(int32_t x, int32_t y, int32_t tx, int32_t ty, AreaTile* tiles,
                                      int32_t* count, int32_t) {
  Weapon::GetEffectArea(x, y, tx, ty, tiles, count, 0);
  return 100;
}

// GetTargetsInArea asks with mask -1, which the base would settle by searching the attack tiles.
// Mask 0 avoids that search, so the blast does not depend on the barrel having a tile to aim at,
// and 100 replaces the -1 the base then answers.
int32_t WeaponBarrel::GetEffectArea(int32_t x, int32_t y, int32_t tx, int32_t ty, AreaTile* tiles,
                                    int32_t* count, int32_t) {
  Weapon::GetEffectArea(x, y, tx, ty, tiles, count, 0);
  return 100;
}

// Works in two modes chosen by the exploding flag: its own tile when going off, otherwise up to
// four neighbours for placing. The base FindAttackTile calls this virtually, so the flag also
// decides which tiles can be aimed at.
int32_t WeaponTimeBomb::GetAttackTiles(int32_t x, int32_t y, AttackTile* tiles, int32_t* count,
                                       int32_t, int32_t) {
  *count = 0;
  const CombatMap* map = CurrentCombatMap();
  if (map == nullptr) return 1;
  if (Exploding() != 0) {
    if (map->InGrid(x, y)) tiles[(*count)++] = {x, y, 0, 100};
    return 1;
  }
  // Placing: a free, usable neighbour. Steps are taken in 64 bits: a cell at the int limits
  // has no neighbour there, and the grid check keeps the rest out.
  static constexpr int32_t kSteps[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
  // From (5, 5) the order is (5, 6), (5, 4), (6, 5), (4, 5); diagonals are not offered.
  for (const auto& step : kSteps) {
    const int64_t col = int64_t{x} + step[0];
    const int64_t row = int64_t{y} + step[1];
    // With x at 2147483647 the step to the right gives 2147483648, which is skipped before the
    // cast could change its value.
    if (col < INT32_MIN || col > INT32_MAX || row < INT32_MIN || row > INT32_MAX) continue;
    const auto c = static_cast<int32_t>(col);
    const auto r = static_cast<int32_t>(row);
    // An occupied cell is left out altogether, unlike in the base, where it is listed and only
    // ends the line behind it.
    if (map->InGrid(c, r) && map->IsUsable(c, r) && map->GetOccupant(c, r) == nullptr)
      tiles[(*count)++] = {c, r, 0, 100};
  }
  return 1;
}

// Without an owner it returns before changing anything, so the weapon is not spent.
void WeaponTimeBomb::PlaceBomb(int32_t x, int32_t y) {
  Actor* owner = OwnerActor(*this);
  if (owner == nullptr) return;
  // An owner who is not a Fighter becomes null in the cast, and the call is made with that null.
  PlaceTimeBomb(x, y, dynamic_cast<Fighter*>(owner));
  to_kill = 1;
  owner->ForgetCarriedItem(this);
}

// Each class declared in weapon_classes.h has its line here. A new class needs the declaration,
// this line and a table row under its classType, since construction looks the row up. The parent
// named is Weapon, as TabledWeapon is not registered itself.
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponPistol, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponRifle, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponTranqGun, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponFlameThrower, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponNapalmLauncher, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponRocketLauncher, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponIonRifle, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponEnergyBlaster, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponSatelite, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponTimeBomb, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponDistractor, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponHandWeapon, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponGrenade, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponThrowingKnife, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponChaingun, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponShotgun, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponMolotov, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponBarrel, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponNitrogen, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponGasoline, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponMatches, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponStunGrenade, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponGasGrenade, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponShocker, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponGarciaShort, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponGarciaLong, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponHound, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponInvisible, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponInvisibleSpecialMFD, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponJetElmerShort, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponJetElmerLong, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponNeedle, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponRC, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponSphinx, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponSiner, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponSqueaker, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponCutterPill, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponFang, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponHarvester, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponHeadnail, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponHornet, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponLilith, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponLucyShort, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponLucyLong, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponPainGod, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponReverendInsect, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponSisterOfMercy, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponMedusaShort, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponMedusaLong, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponEnemyPistol, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponEnemyRifle, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponSmokeRider, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponGrandma, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponGrandmaChild, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponStingerShort, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponStingerLong, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponFatmanShort, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponFatmanLong, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponIncubus, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponCripple, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponPuppet, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponGuardShortLeft, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponGuardShortRight, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponGuardLong, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponJudge, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponJudgeChild, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponSchizo1, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponSchizo2, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponSchizo3, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponMessiahLeft, Weapon)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponMessiahRight, Weapon)

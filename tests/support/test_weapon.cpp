/*
 * Gives armed weapons scripted attacks on the current combat map; other weapons fall through to
 * WeaponDouble or get an empty answer. The overrides find a weapon's rules by its address, and
 * StrikingTile and AreaCells turn the relative tiles and offsets into grid cells. An attack needs
 * RollAttack first, which leaves missedShot and criticalShot on the weapon, and then
 * ResolveAttack, which reads missedShot and calls Hit on the fighters in the area. Note logs these
 * steps in the order they happen.
 */
#include "tests/support/test_weapon.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "core/random_source.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/gameobj/actor/fighter.h"
#include "main/weapons/weapon_classes.h"

namespace {

constexpr int32_t kAreaCellLimit = 256;

std::string Name(GameObject* object) { return object != nullptr ? object->GetName() : "(none)"; }

std::string Cells(int32_t fromCol, int32_t fromRow, int32_t toCol, int32_t toRow) {
  return std::to_string(fromCol) + "," + std::to_string(fromRow) + "->" + std::to_string(toCol) +
         "," + std::to_string(toRow);
}

// Without a current combat map no cell is on the grid, so an armed weapon then has no tiles and
// strikes nothing.
bool OnGrid(int32_t col, int32_t row) {
  const CombatMap* map = CurrentCombatMap();
  return map != nullptr && map->InGrid(col, row);
}

}  // namespace

// The rules are copied: later changes to the caller's object have no effect, while changes through
// Rules do. Arming again also refills the ammunition.
void TestWeaponSeam::Arm(Weapon& weapon, const TestWeaponRules& rules) { armed_[&weapon] = rules; }

TestWeaponRules* TestWeaponSeam::Rules(Weapon& weapon) {
  auto found = armed_.find(&weapon);
  return found != armed_.end() ? &found->second : nullptr;
}

void TestWeaponSeam::Note(std::string call) {
  // The sink has to come first, as the next line moves the text away.
  if (sink) sink(call);
  calls_.push_back(std::move(call));
}

std::string TestWeaponSeam::CallText() const {
  std::string text;
  for (const std::string& call : calls_) text += (text.empty() ? "" : "; ") + call;
  return text;
}

bool TestWeaponSeam::StrikingTile(const TestWeaponRules& rules, int32_t fromCol, int32_t fromRow,
                                  int32_t toCol, int32_t toRow, AttackTile* tile) const {
  // The first listed tile that lands on the target wins, so among duplicates the earlier one's
  // areaMask and hitPercent count. From cell 2,3 the tile {1, 0, 0, 100} strikes 3,3. The output
  // is written only on success.
  for (const AttackTile& relative : rules.tiles) {
    AttackTile at = relative;
    at.col += fromCol;
    at.row += fromRow;
    if (at.col == toCol && at.row == toRow && OnGrid(at.col, at.row)) {
      *tile = at;
      return true;
    }
  }
  return false;
}

int32_t TestWeaponSeam::AreaCells(const TestWeaponRules& rules, const AttackTile& tile,
                                  GridCell* out, int32_t capacity) const {
  // An areaMask outside the list stands for an empty area: the tile can still be found, but it
  // affects no cell.
  if (tile.areaMask < 0 || size_t(tile.areaMask) >= rules.areas.size()) return 0;
  int32_t count = 0;
  for (const GridCell& offset : rules.areas[size_t(tile.areaMask)]) {
    GridCell cell = {tile.col + offset.col, tile.row + offset.row};
    // Once the output is full, further cells are neither stored nor counted, so the result is also
    // the number of valid entries.
    if (count < capacity && OnGrid(cell.col, cell.row)) out[count++] = cell;
  }
  return count;
}

int32_t TestWeaponSeam::FindAttackTile(Weapon& weapon, int32_t fromCol, int32_t fromRow,
                                       int32_t toCol, int32_t toRow, int32_t mode) {
  const TestWeaponRules* rules = Rules(weapon);
  if (rules == nullptr)
    return WeaponDouble::FindAttackTile(weapon, fromCol, fromRow, toCol, toRow, mode);
  AttackTile tile;
  // The answer is an area index, so 0 is a proper strike and callers must not test it as a truth
  // value. The mode plays no part for an armed weapon.
  return StrikingTile(*rules, fromCol, fromRow, toCol, toRow, &tile) ? tile.areaMask : -1;
}

int32_t TestWeaponSeam::GetAmmoCount(Weapon& weapon) {
  const TestWeaponRules* rules = Rules(weapon);
  if (rules == nullptr) return WeaponDouble::GetAmmoCount(weapon);
  return rules->ammo < 0 ? 999 : rules->ammo;
}

int32_t TestWeaponSeam::IsRechargeable(Weapon& weapon) {
  const TestWeaponRules* rules = Rules(weapon);
  return rules != nullptr ? rules->rechargeable : WeaponDouble::IsRechargeable(weapon);
}

int32_t TestWeaponSeam::GetTargetsInArea(Weapon& weapon, int32_t fromCol, int32_t fromRow,
                                         int32_t toCol, int32_t toRow, GameObject** list,
                                         int32_t capacity) {
  const TestWeaponRules* rules = Rules(weapon);
  const CombatMap* map = CurrentCombatMap();
  AttackTile tile;
  // Unlike the other queries, this one answers 0 for an unarmed weapon instead of asking
  // WeaponDouble.
  if (rules == nullptr || map == nullptr ||
      !StrikingTile(*rules, fromCol, fromRow, toCol, toRow, &tile))
    return 0;
  GridCell cells[kAreaCellLimit];
  int32_t cellCount = AreaCells(*rules, tile, cells, kAreaCellLimit);
  int32_t count = 0;
  for (int32_t i = 0; i < cellCount && count < capacity; ++i) {
    GameObject* occupant = map->GetOccupant(cells[i].col, cells[i].row);
    // An occupant that covers several cells of the area is listed once, so one attack cannot hit
    // it twice.
    if (occupant != nullptr && std::find(list, list + count, occupant) == list + count)
      list[count++] = occupant;
  }
  return count;
}

void TestWeaponSeam::RollAttack(Weapon& weapon, Fighter* attacker, int32_t fromCol, int32_t fromRow,
                                int32_t toCol, int32_t toRow) {
  TestWeaponRules* rules = Rules(weapon);
  if (rules == nullptr) return;
  AttackTile tile = {};
  int32_t percent =
      StrikingTile(*rules, fromCol, fromRow, toCol, toRow, &tile) ? tile.hitPercent : 0;
  // The number is drawn even when no tile strikes, so each roll of an armed weapon takes exactly
  // one from the random source, and a seeded fight stays in step.
  int32_t roll = GameRandom() % 100;
  // With 60 percent a roll of 59 hits and 60 misses; with 0 percent a roll of 0 already misses.
  weapon.missedShot = roll >= percent ? 1 : 0;
  // The same roll decides both. With hitPercent 60 and criticalPercent 10, rolls 0 to 9 are
  // critical and 10 to 59 are plain hits. A criticalPercent above hitPercent gains nothing,
  // because a miss is never critical.
  weapon.criticalShot = weapon.missedShot == 0 && roll < rules->criticalPercent ? 1 : 0;
  // A miss costs a shot too. The count stops at 0, since a step below it would mean unlimited
  // ammunition.
  if (rules->ammo > 0) --rules->ammo;
  Note("roll " + Name(&weapon) + " by " + Name(attacker) + " " +
       Cells(fromCol, fromRow, toCol, toRow) + " " + (weapon.missedShot != 0 ? "miss " : "hit ") +
       std::to_string(roll) + " of " + std::to_string(percent) +
       (weapon.criticalShot != 0 ? " critical" : ""));
}

void TestWeaponSeam::ResolveAttack(Weapon& weapon, Fighter* attacker, int32_t fromCol,
                                   int32_t fromRow, int32_t toCol, int32_t toRow, int32_t flag) {
  const TestWeaponRules* rules = Rules(weapon);
  if (rules == nullptr) return;
  Note("resolve " + Name(&weapon) + " by " + Name(attacker) + " " +
       Cells(fromCol, fromRow, toCol, toRow) + " flag " + std::to_string(flag));
  // This is the result of the weapon's latest roll, so a resolve without a new roll repeats the
  // old outcome.
  if (weapon.missedShot != 0) return;
  GameObject* targets[100];
  int32_t count = GetTargetsInArea(weapon, fromCol, fromRow, toCol, toRow, targets, 100);
  const int32_t damage = rules->damage;
  for (int32_t i = 0; i < count; ++i) {
    // The cast below depends on this test, as the occupant of a cell can be an object of another
    // kind.
    if (targets[i]->IsFighter() == 0) continue;
    auto* target = static_cast<Fighter*>(targets[i]);
    // Taken before Hit, so the log line needs nothing from the target afterwards.
    std::string name = Name(target);
    int32_t died = target->Hit(damage, &weapon, attacker, flag);
    Note("hit " + name + " " + std::to_string(damage) + " flag " + std::to_string(flag) + " -> " +
         std::to_string(died));
  }
}

int32_t TestWeaponSeam::GetAttackTiles(Weapon& weapon, int32_t col, int32_t row, AttackTile* out,
                                       int32_t capacity) {
  const TestWeaponRules* rules = Rules(weapon);
  if (rules == nullptr) return WeaponDouble::GetAttackTiles(weapon, col, row, out, capacity);
  int32_t count = 0;
  for (const AttackTile& relative : rules->tiles) {
    // Works on a copy, so the rules stay relative for the next call; areaMask and hitPercent go
    // out unchanged.
    AttackTile at = relative;
    at.col += col;
    at.row += row;
    if (count < capacity && OnGrid(at.col, at.row)) out[count++] = at;
  }
  return count;
}

int32_t TestWeaponSeam::GetEffectArea(Weapon& weapon, int32_t fromCol, int32_t fromRow,
                                      const AttackTile& tile, GridCell* out, int32_t capacity) {
  const TestWeaponRules* rules = Rules(weapon);
  if (rules == nullptr)
    return WeaponDouble::GetEffectArea(weapon, fromCol, fromRow, tile, out, capacity);
  // The tile must already be in absolute cells, as GetAttackTiles returns it, because the offsets
  // are added straight to its col and row.
  return AreaCells(*rules, tile, out, capacity);
}

int32_t TestWeaponSeam::WeaponMaxDamage(Weapon& weapon) {
  const TestWeaponRules* rules = Rules(weapon);
  return rules != nullptr ? rules->maxDamage : WeaponDouble::WeaponMaxDamage(weapon);
}

void TestWeaponSeam::PlaceBomb(Weapon& weapon, int32_t col, int32_t row) {
  // Only logs, for armed and unarmed weapons alike; the call does not go on to WeaponDouble.
  Note("bomb " + Name(&weapon) + " " + std::to_string(col) + "," + std::to_string(row));
}

GameObject* TestWeaponSeam::Spawned(const char* spawn, GameObject* made) {
  // An entry that holds null makes the spawn answer null; only a missing entry lets the object
  // made below through.
  auto found = spawned.find(spawn);
  return found != spawned.end() ? found->second : made;
}

Weapon* NewTestWeapon(Scripter* script, int32_t nameId) {
  auto* weapon = new Weapon(script);
  weapon->nameID = nameId;
  return weapon;
}

std::string TestWeaponScriptText(const TestWeaponStats& stats) { return WeaponScriptText(stats); }

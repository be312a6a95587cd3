// The scripted test weapon: a double of the weapons (tests/support/weapon_double.h) that gives
// chosen weapons fixed attack tiles and effect areas, ammunition, a hit roll on the game's random
// source (seed it, or set a source, for a repeatable fight) and a resolution through Fighter::Hit
// with a fixed damage. The combat controller, the attack events, the AI and the enemy turn then run
// real attacks on a built grid. Header and source here; the programs that use it link the game.
//
// Cells are relative: a tile's (col, row) is its offset from the attacker's cell, an area's
// cells are offsets from the struck tile. Tiles and area cells outside the current grid are
// left out.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/weapon_double.h"
#include "tests/support/weapon_script.h"

class Scripter;

struct TestWeaponRules {
  // The four straight neighbours, each striking effect area 0 with a sure hit.
  std::vector<AttackTile> tiles = {
      {1, 0, 0, 100}, {-1, 0, 0, 100}, {0, 1, 0, 100}, {0, -1, 0, 100}};
  // Indexed by a tile's areaMask; area 0 is the struck cell alone.
  std::vector<std::vector<GridCell>> areas = {{{0, 0}}};
  int32_t ammo = -1;  // shots left; below 0 never runs out. Each roll takes one.
  int32_t rechargeable = 0;
  int32_t damage = 10;     // handed to Fighter::Hit for every target of a hit
  int32_t maxDamage = 10;  // what WeaponMaxDamage answers
  // A hit whose roll (GameRandom() % 100) lies below this is critical.
  int32_t criticalPercent = 0;
};

class TestWeaponSeam : public WeaponDouble {
 public:
  // The weapon follows the rules from now on (replacing earlier ones). Unarmed weapons answer as
  // the weapons below do.
  void Arm(Weapon& weapon, const TestWeaponRules& rules = {});
  // The armed weapon's rules (ammo counts down in them); null for an unarmed weapon.
  TestWeaponRules* Rules(Weapon& weapon);

  // Every roll, resolve, hit and bomb placement, in order: "roll knife by hero 2,3->3,3 hit 100 of
  // 42", "resolve knife by hero 2,3->3,3 flag 1", "hit monster 10 flag 1 -> 0".
  const std::vector<std::string>& Calls() const { return calls_; }
  std::string CallText() const;
  void ClearCalls() { calls_.clear(); }
  // The object each named spawn ("SpawnGrenade", ...) answers; none by default. Owned by the
  // test.
  std::map<std::string, GameObject*> spawned;
  // Also told of every call, as it is made, to merge them into another log in order.
  std::function<void(const std::string& call)> sink;

  int32_t FindAttackTile(Weapon& weapon, int32_t fromCol, int32_t fromRow, int32_t toCol,
                         int32_t toRow, int32_t mode) override;
  int32_t GetAmmoCount(Weapon& weapon) override;
  int32_t IsRechargeable(Weapon& weapon) override;
  int32_t GetTargetsInArea(Weapon& weapon, int32_t fromCol, int32_t fromRow, int32_t toCol,
                           int32_t toRow, GameObject** list, int32_t capacity) override;
  void RollAttack(Weapon& weapon, Fighter* attacker, int32_t fromCol, int32_t fromRow,
                  int32_t toCol, int32_t toRow) override;
  void ResolveAttack(Weapon& weapon, Fighter* attacker, int32_t fromCol, int32_t fromRow,
                     int32_t toCol, int32_t toRow, int32_t flag) override;
  int32_t GetAttackTiles(Weapon& weapon, int32_t col, int32_t row, AttackTile* out,
                         int32_t capacity) override;
  int32_t GetEffectArea(Weapon& weapon, int32_t fromCol, int32_t fromRow, const AttackTile& tile,
                        GridCell* out, int32_t capacity) override;
  int32_t WeaponMaxDamage(Weapon& weapon) override;
  void PlaceBomb(Weapon& weapon, int32_t col, int32_t row) override;

 protected:
  GameObject* Spawned(const char* spawn, GameObject* made) override;

 private:
  // The striking tile from the cell, in absolute cells; false when none strikes.
  bool StrikingTile(const TestWeaponRules& rules, int32_t fromCol, int32_t fromRow, int32_t toCol,
                    int32_t toRow, AttackTile* tile) const;
  int32_t AreaCells(const TestWeaponRules& rules, const AttackTile& tile, GridCell* out,
                    int32_t capacity) const;
  void Note(std::string call);

  std::map<const Weapon*, TestWeaponRules> armed_;
  std::vector<std::string> calls_;
};

// A Weapon (the class the seam takes) on the script, with the nameID that selects its attack
// sequence; the caller adds it to the world or owns it. The script is best made from
// TestWeaponScriptText.
Weapon* NewTestWeapon(Scripter* script, int32_t nameId);
// An item script with the variables the hit rules read of a weapon (weapon_script.h).
std::string TestWeaponScriptText(const TestWeaponStats& stats = {});

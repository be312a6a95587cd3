// Shared set-up of the combat AI tests: the fighter fixture with weapons whose attack tiles and
// effect areas are fixed patterns (a weapon double), heroes and monsters on a small built grid,
// the plan as text, and the comparison with the literal search.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "main/gameobj/actor/combat_ai.h"
#include "main/weapons/weapon_classes.h"
#include "tests/main/gameobj/actor/fighter_fixture.h"
#include "tests/support/literal_ai_search.h"
#include "tests/support/object_scripts.h"
#include "tests/support/weapon_double.h"

// Weapons that strike the tiles at fixed offsets from the attacker's cell (those in the grid),
// each tile's area at fixed offsets from the tile. ExecuteAttack's range question is recorded
// and answered "out of range", so that the attack queues nothing of its own.
class PatternWeapons : public WeaponDouble {
 public:
  struct Pattern {
    std::vector<AttackTile> tiles;  // offsets from the attacker's cell
    std::vector<GridCell> area;     // offsets from the tile; empty: the tile alone
    int32_t maxDamage = 10;
  };
  std::map<const Weapon*, Pattern> patterns;
  std::vector<std::string> rangeAsks;

  int32_t GetAttackTiles(Weapon& weapon, int32_t col, int32_t row, AttackTile* out,
                         int32_t capacity) override {
    int32_t n = 0;
    const CombatMap* map = CurrentCombatMap();
    for (const AttackTile& t : patterns[&weapon].tiles)
      if (n < capacity && map != nullptr && map->InGrid(col + t.col, row + t.row))
        out[n++] = {col + t.col, row + t.row, t.areaMask, t.hitPercent};
    return n;
  }
  int32_t GetEffectArea(Weapon& weapon, int32_t, int32_t, const AttackTile& tile, GridCell* out,
                        int32_t capacity) override {
    const Pattern& p = patterns[&weapon];
    if (p.area.empty()) {
      out[0] = {tile.col, tile.row};
      return 1;
    }
    int32_t n = 0;
    for (const GridCell& a : p.area)
      if (n < capacity) out[n++] = {tile.col + a.col, tile.row + a.row};
    return n;
  }
  int32_t WeaponMaxDamage(Weapon& weapon) override { return patterns[&weapon].maxDamage; }
  int32_t FindAttackTile(Weapon& weapon, int32_t fromCol, int32_t fromRow, int32_t toCol,
                         int32_t toRow, int32_t) override {
    rangeAsks.push_back(std::string(weapon.GetName()) + " " + std::to_string(fromCol) + "," +
                        std::to_string(fromRow) + "->" + std::to_string(toCol) + "," +
                        std::to_string(toRow));
    return -1;
  }
};

class CombatAiTest : public FighterTest {
 protected:
  // The fighter's statistics for the AI: walk range, weights and size.
  static FighterScriptBuilder Stats(int32_t walkRange, int32_t attack = 1, int32_t defense = 1,
                                    int32_t playerDist = 1, int32_t charSize = 1) {
    return Fighters()
        .Set("walk_range", walkRange)
        .Set("aicAttack", attack)
        .Set("aicDefense", defense)
        .Set("aicPlayerDist", playerDist)
        .Set("aicGuardDist", 2)
        .Set("charSize", charSize);
  }
  template <class F = Fighter>
  F* Place(const std::string& name, int32_t col, int32_t row,
           const FighterScriptBuilder& script = Stats(3)) {
    F* fighter = Make<F>(name, script);
    fighter->PlaceOnCell(col, row, 0.0f);
    return fighter;
  }
  TestHero* Hero(const std::string& name, int32_t col, int32_t row,
                 const FighterScriptBuilder& script = Stats(2)) {
    return Place<TestHero>(name, col, row, script);
  }
  // A weapon of the owner with the pattern; the script declares "secondaryWeapon" and
  // "classType".
  Weapon* Arm(Fighter& owner, const std::string& name, PatternWeapons::Pattern pattern,
              int32_t secondary = 0, int32_t classType = 0, int32_t nameId = 500) {
    auto* weapon = new Weapon(Script(
        name, ItemScriptText("int secondaryWeapon; int classType;\nfunction init() { Owner = \"" +
                             std::string(owner.GetName()) +
                             "\"; secondaryWeapon = " + std::to_string(secondary) +
                             "; classType = " + std::to_string(classType) + "; };")));
    AddObject(weapon);
    weapon->nameID = nameId;
    weapons_.patterns[weapon] = std::move(pattern);
    return weapon;
  }
  // A weapon that strikes the eight neighbours, one cell each, at the hit percent.
  static PatternWeapons::Pattern Melee(int32_t damage, int32_t percent = 100) {
    PatternWeapons::Pattern p;
    for (int32_t dr = -1; dr <= 1; ++dr)
      for (int32_t dc = -1; dc <= 1; ++dc)
        if (dc != 0 || dr != 0) p.tiles.push_back({dc, dr, 0, percent});
    p.maxDamage = damage;
    return p;
  }

  // The plan: score, length, path, attack step, weapon and tile.
  static std::string PlanText() {
    const AiContext& ai = TheAiContext;
    std::string text =
        std::to_string(ai.bestScore) + " len " + std::to_string(ai.bestPathLength) + " path";
    for (int32_t i = 0; i < ai.bestPathLength && i < kAiPathCells; ++i)
      text += " " + std::to_string(ai.bestPath[i].col) + "," + std::to_string(ai.bestPath[i].row);
    if (ai.bestWeapon != nullptr)
      text += " attack " + std::string(ai.bestWeapon->GetName()) + "@" +
              std::to_string(ai.bestAttackStep) + " on " + std::to_string(ai.bestTileCol) + "," +
              std::to_string(ai.bestTileRow);
    return text;
  }
  // The engine's plan and the literal search's, both from the fighter's cell.
  static std::pair<std::string, std::string> BothPlans(Fighter& fighter) {
    PrepareFighterTurn(fighter);
    bool literalFound = literal_ai::SearchFighterTurn(fighter);
    std::string literal = literalFound ? PlanText() : "none";
    bool found = SearchFighterTurn(fighter);
    return {found ? PlanText() : "none", literal};
  }

  PatternWeapons weapons_;  // installed while the fixture lives
};

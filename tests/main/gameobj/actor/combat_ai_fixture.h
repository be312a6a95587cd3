// Shared set-up of the combat AI tests: the fighter fixture with plain weapons whose attack
// tiles and effect areas are fixed patterns, the attacks the controller rolls, heroes and
// monsters on a small built grid, the plan as text, and the comparison with the literal search.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "main/gameobj/actor/combat_ai.h"
#include "main/weapons/weapon_classes.h"
#include "tests/main/gameobj/actor/fighter_fixture.h"
#include "tests/support/attack_watch.h"
#include "tests/support/literal_ai_search.h"
#include "tests/support/object_scripts.h"
#include "tests/support/weapon_script.h"

// What a test weapon strikes: tiles at offsets from the attacker's cell, each tile's area at
// offsets from the tile (empty: the tile alone), and its max_damage.
struct AiPattern {
  std::vector<AttackTile> tiles;
  std::vector<AreaTile> area;
  int32_t maxDamage = 10;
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
  // A plain weapon of the owner with the pattern (each tile a line of its own, mask 0 its area).
  Weapon* Arm(Fighter& owner, const std::string& name, const AiPattern& pattern,
              int32_t secondary = 0, int32_t classType = 0, int32_t nameId = 500) {
    auto* weapon = new Weapon(Script(name, WeaponScriptText({.classType = classType,
                                                             .maxDamage = pattern.maxDamage,
                                                             .secondaryWeapon = secondary,
                                                             .nameId = nameId,
                                                             .owner = owner.GetName()})));
    AddObject(weapon);
    weapon->nameID = nameId;
    ApplyPattern(*weapon, pattern);
    return weapon;
  }
  static void ApplyPattern(Weapon& weapon, const AiPattern& pattern) {
    WeaponPattern built;
    for (const AttackTile& t : pattern.tiles) built.Single(t.col, t.row, t.hitPercent, t.areaMask);
    if (!pattern.area.empty()) built.Area(0, pattern.area);
    built.ApplyTo(weapon);
    *weapon.max_damage = pattern.maxDamage;
  }
  // The attacks the combat controller rolled, in order: "claw 1,1->2,1".
  std::vector<std::string> Attacks() const {
    std::vector<std::string> asks;
    for (const std::string& call : attacks_.Calls()) {
      std::istringstream words(call);
      std::string roll, weapon, by, attacker, cells;
      words >> roll >> weapon >> by >> attacker >> cells;
      if (roll == "roll") asks.push_back(weapon.append(" ").append(cells));
    }
    return asks;
  }
  // A weapon that strikes the eight neighbours, one cell each, at the hit percent.
  static AiPattern Melee(int32_t damage, int32_t percent = 100) {
    AiPattern p;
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

  AttackWatch attacks_;  // installed while the fixture lives
};

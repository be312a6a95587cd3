// The monsters' valuation: the standard monster rule of the combat AI's cell evaluation, in
// pieces a monster class replaces (which weapons and tiles count, what an effect cell is worth,
// the score of the position). Unlike the base fighter's rule it adds nothing to the damage,
// does not double the monitor hero and does not follow distractors.
#pragma once

#include <cstdint>

#include "main/gameobj/actor/combat_ai.h"
#include "main/gameobj/actor/fighter.h"

class Weapon;

class MonsterRule {
 public:
  virtual ~MonsterRule() = default;
  // Whether step 1 (the attack options) runs at all.
  virtual bool Attacks(Fighter& fighter) { return fighter.CanAttack() != 0; }
  // index: the weapon's place in aiWeapons.
  virtual bool UsesWeapon(Fighter&, Weapon&, size_t index) { return true; }
  virtual bool UsesTile(Fighter&, const AttackTile&) { return true; }
  // The tile's sum before its effect cells.
  virtual int64_t TileStart(Fighter&, int32_t col, int32_t row, const AttackTile&) { return 0; }
  // What one effect cell adds; occupant is null where nobody stands. md: "max_damage".
  virtual int64_t CellValue(Fighter& fighter, Weapon& weapon, GameObject* occupant,
                            const AreaTile& cell, int32_t col, int32_t row, const AttackTile& tile,
                            int64_t md);
  // Steps 2 to 4: the danger, and the distance after an attack or without one.
  virtual int32_t Score(Fighter& fighter, int32_t col, int32_t row, const AiCarried& carried) {
    return AiStandardScore(fighter, col, row, carried, true, true);
  }

  // The standard value of an occupant: 100 x md for aiMode 1's locked hero (when
  // lockedValue), md for a hero, -10 x md for anything else.
  static int64_t StandardValue(Fighter& fighter, GameObject* occupant, int64_t md,
                               bool lockedValue);
};

// Fighter::AiEvaluateCell by the rule: steps 1 to 5, the carried values updated in place.
void EvaluateByRule(Fighter& fighter, MonsterRule& rule, int32_t depth, int32_t col, int32_t row,
                    int32_t* attackValue, int32_t* attackStep, int32_t* tileCol, int32_t* tileRow,
                    GameObject** weapon);

// The turn overrides' shared frame: command 1, the walk cells, command 49, then every step of
// the plan: at the attack step `attack` (between the set-up on the cell and putting the position
// back), and a turn and walk towards each next cell.
class MonsterTurn {
 public:
  virtual ~MonsterTurn() = default;
  void Play(Fighter& fighter);

 protected:
  // Before the set-up of the attack cell.
  virtual void BeforeAttack(Fighter&, const CellPoint&) {}
  virtual void Attack(Fighter& fighter, Weapon& planned, const CellPoint& cell) = 0;
  // After the position is put back.
  virtual void AfterAttack(Fighter&) {}
  virtual void Finish(Fighter& fighter, const CellPoint& last) = 0;
};

// The occupant of the cell has type code 4 (Obstacle); outside the grid there is none.
bool ObstacleOn(int32_t col, int32_t row);

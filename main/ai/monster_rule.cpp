// The standard monster rule and the turn overrides' frame.
#include "main/ai/monster_rule.h"

#include <algorithm>
#include <cmath>

#include "main/gameobj/actor/enemy_turn_state.h"
#include "main/weapons/weapon_classes.h"

// Weighs the attacks from a cell and carries out the chosen plan. EvaluateByRule goes through
// weapons, tiles and area cells, asks the rule at each level and offers each tile's sum as an
// attack; the plan travels in AiCarried, read from the caller's pointers and written back. Play
// walks the best path of TheAiContext and calls the turn's hooks around the attack. StandardValue
// tests the locked hero first, so in mode 1 it gets the hundredfold value if the caller asks; its
// occupant must not be null, which CellValue checks beforehand.
int64_t MonsterRule::StandardValue(Fighter& fighter, GameObject* occupant, int64_t md,
                                   bool lockedValue) {
  if (lockedValue && AiModeOf(fighter) == 1 && occupant == TheAiContext.aiLockedHero)
    return 100 * md;
  if (occupant->IsHero() == 0) return -10 * md;
  return md;
}

int64_t MonsterRule::CellValue(Fighter& fighter, Weapon&, GameObject* occupant, const AreaTile&,
                               int32_t, int32_t, const AttackTile& tile, int64_t md) {
  if (occupant == nullptr) return 0;
  // Damage 20 at 75 percent gives 15 for a hero who is not locked and -150 for another occupant.
  return StandardValue(fighter, occupant, md, true) * tile.hitPercent / 100;
}

void EvaluateByRule(Fighter& fighter, MonsterRule& rule, int32_t depth, int32_t col, int32_t row,
                    int32_t* attackValue, int32_t* attackStep, int32_t* tileCol, int32_t* tileRow,
                    GameObject** weapon) {
  AiContext& ai = TheAiContext;
  AiCarried carried{*attackValue, *attackStep, *tileCol, *tileRow, *weapon};
  const CombatMap* map = CurrentCombatMap();
  if (map != nullptr && rule.Attacks(fighter)) {
    for (size_t w = 0; w < ai.aiWeapons.size(); ++w) {
      Weapon& arm = *ai.aiWeapons[w];
      if (!rule.UsesWeapon(fighter, arm, w)) continue;
      int64_t md = arm.MaxDamage();
      // The rules' callbacks ask for no tiles of their own, so the scratch list stays valid.
      int32_t tileCount = AiAttackTiles(arm, col, row);
      for (int32_t t = 0; t < tileCount; ++t) {
        const AttackTile tile = ai.tiles[size_t(t)];
        if (!rule.UsesTile(fighter, tile)) continue;
        int64_t sum = rule.TileStart(fighter, col, row, tile);
        int32_t cellCount = AiEffectArea(arm, col, row, tile);
        for (int32_t i = 0; i < cellCount; ++i) {
          const AreaTile cell = ai.area[size_t(i)];
          sum += rule.CellValue(fighter, arm, map->GetOccupant(cell.col, cell.row), cell, col, row,
                                tile, md);
        }
        AiOfferAttack(fighter, depth, sum, tile, &arm, carried);
      }
    }
  }
  // Runs even with no map or no attack, so a cell can count for its position alone; Score sees the
  // carried plan after the offers.
  AiConsiderPlan(depth, rule.Score(fighter, col, row, carried), carried);
  *attackValue = carried.value;
  *attackStep = carried.step;
  *tileCol = carried.tileCol;
  *tileRow = carried.tileRow;
  *weapon = carried.weapon;
}

void MonsterTurn::Play(Fighter& fighter) {
  const AiContext& ai = TheAiContext;
  fighter.QueueCombatMoveStart();
  fighter.GetWalkRangeCells(fighter.mapx, fighter.mapy, TheAiOverlay.walkCells);
  fighter.QueueShowWalkRange();
  const Vec3 start = fighter.Position();
  // Null when the best plan has no weapon or the object is no Weapon; the turn is then a walk
  // without an attack.
  auto* planned = dynamic_cast<Weapon*>(ai.bestWeapon);
  const int32_t length = std::clamp(ai.bestPathLength, 0, kAiPathCells);
  for (int32_t i = 0; i < length; ++i) {
    const CellPoint cell = ai.bestPath[i];
    // The attack comes before the step away from its cell: with 4 path cells and attack step 2
    // there are two moves, the attack, then the third move.
    if (planned != nullptr && i == ai.bestAttackStep) {
      BeforeAttack(fighter, cell);
      Vec3 saved = AiBeginAttack(fighter, *planned, cell);
      Attack(fighter, *planned, cell);
      AiEndAttack(fighter, saved);
      AfterAttack(fighter);
    }
    if (i + 1 >= length) break;
    Vec3 next = AiCellCentre(fighter, ai.bestPath[i + 1]);
    fighter.QueueTurn(std::atan2(next.y - start.y, next.x - start.x));
    fighter.QueueStraightMove(next);
  }
  // An empty path still ends through Finish, with entry 0 of bestPath instead of index -1.
  Finish(fighter, ai.bestPath[std::max(length - 1, 0)]);
}

bool ObstacleOn(int32_t col, int32_t row) {
  const CombatMap* map = CurrentCombatMap();
  // Without a map no cell counts as holding an obstacle.
  if (map == nullptr) return false;
  GameObject* occupant = map->GetOccupant(col, row);
  return occupant != nullptr && occupant->GetTypeCode() == kTypeObstacle;
}

// The FighterMessiah class: its valuation, turn and facing.
#include "main/ai/ai_messiah.h"

#include "main/ai/monster_rule.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/actor/combat_controller.h"
#include "main/gameobj/actor/enemy_turn_state.h"
#include "main/gameobj/actor/fighter_rules.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/weapons/weapon_classes.h"

namespace {

// Plays a fighter whose weapons can be blocked by obstacles on two cells. The rule reads those
// cells through ObstacleOn while valuing attacks, and the turn reads them again in Finish.
// AiTakeTurn lets MonsterTurn::Play carry out the best plan in TheAiContext, which calls
// BeforeAttack, Attack and AfterAttack at the attack step and Finish at the end.
constexpr float kMessiahFacing = 3.14f;
// Each shield cell and the weapon class an obstacle there blocks.
constexpr CellPoint kFirstShield = {10, 19};
constexpr CellPoint kSecondShield = {10, 17};
constexpr int32_t kFirstShieldedClass = 1019;
constexpr int32_t kSecondShieldedClass = 1020;

class MessiahRule : public MonsterRule {
  // An obstacle on 10,19 rules out weapons of class 1019, one on 10,17 those of class 1020; other
  // classes are used regardless. The cells are looked up anew each time, so a changed map shows in
  // the next valuation.
  bool UsesWeapon(Fighter&, Weapon& weapon, size_t) override {
    int32_t kind = ObjectIntVariable(&weapon, "classType");
    if (kind == kFirstShieldedClass && ObstacleOn(kFirstShield.col, kFirstShield.row)) return false;
    if (kind == kSecondShieldedClass && ObstacleOn(kSecondShield.col, kSecondShield.row))
      return false;
    return true;
  }
  int64_t CellValue(Fighter&, Weapon&, GameObject* occupant, const AreaTile&, int32_t, int32_t,
                    const AttackTile& tile, int64_t md) override {
    // Unlike in the standard value, occupants other than heroes cost nothing here and the locked
    // hero counts no more than the rest: damage 40 at 50 percent gives 20 for each hero.
    if (occupant == nullptr || occupant->IsHero() == 0) return 0;
    return md * tile.hitPercent / 100;
  }
} rule;

class MessiahTurn : public MonsterTurn {
  void BeforeAttack(Fighter& fighter, const CellPoint& cell) override {
    fighter.QueueAsyncIdle();
    fighter.QueueOccupyCell(cell.col, cell.row);
  }
  void Attack(Fighter& fighter, Weapon& planned, const CellPoint& cell) override {
    AiQueueAttack(fighter, planned, cell);
  }
  void AfterAttack(Fighter& fighter) override {
    TheAiOverlay.targetCol = TheAiContext.bestTileCol;
    TheAiOverlay.targetRow = TheAiContext.bestTileRow;
    fighter.QueueWaitForCounters();
  }
  void Finish(Fighter& fighter, const CellPoint& last) override {
    if (ObstacleOn(kFirstShield.col, kFirstShield.row) &&
        ObstacleOn(kSecondShield.col, kSecondShield.row))
      fighter.QueueAnimationByName("atakB", 0, 1, 0);
    fighter.QueueOccupyCell(last.col, last.row);
    // Play queues the start of the combat move but not its end, so Finish has to queue the end,
    // after the last cell is taken.
    fighter.QueueCombatMoveEnd();
  }
} turn;

}  // namespace

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(FighterMessiah, Fighter)

void FighterMessiah::AiEvaluateCell(int32_t depth, int32_t col, int32_t row, int32_t* attackValue,
                                    int32_t* attackStep, int32_t* tileCol, int32_t* tileRow,
                                    GameObject** weapon) {
  EvaluateByRule(*this, rule, depth, col, row, attackValue, attackStep, tileCol, tileRow, weapon);
}

void FighterMessiah::AiTakeTurn() { turn.Play(*this); }

void FighterMessiah::FaceNearestFighter(int32_t) { *angle = kMessiahFacing; }

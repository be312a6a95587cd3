// The FighterPuppet class: its valuation, turn, facing and hits.
#include "main/ai/ai_puppet.h"

#include <cmath>

#include "core/angles.h"
#include "main/ai/monster_rule.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/gameobj/attributes.h"

namespace {

// Values cells by the plain MonsterRule, ends a turn at a fixed facing and weakens hits by the
// side they come from. The facing ties these together: Finish and FaceNearestFighter restore it,
// and Hit measures the attacker's direction against the current angle.
constexpr float kPuppetFacing = -1.57f;
constexpr double kFromBehind = 2.2383847;  // 128.25 degrees off the facing
constexpr int32_t kHeavyHit = 50;
constexpr int32_t kLightHitPassed = 4;

MonsterRule standardRule;

class PuppetTurn : public MonsterTurn {
  void Attack(Fighter& fighter, Weapon& planned, const CellPoint& cell) override {
    AiQueueAttack(fighter, planned, cell);
  }
  void Finish(Fighter& fighter, const CellPoint& last) override {
    fighter.MoveToCell(last.col, last.row);
    // Play queues turns along the path, so the facing is queued again before the move ends; which
    // hits are weakened depends on it.
    fighter.QueueTurn(kPuppetFacing);
    fighter.QueueCombatMoveEnd();
  }
} turn;

// The angle between the direction to the attacker and the facing, folded into [0, pi].
double OffFacing(const Fighter& fighter, const Fighter& attacker) {
  double towards = std::atan2(double(*attacker.y) - *fighter.y, double(*attacker.x) - *fighter.x);
  return AngleBetween(double(*fighter.angle), towards);
}

}  // namespace

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(FighterPuppet, Fighter)

void FighterPuppet::AiEvaluateCell(int32_t depth, int32_t col, int32_t row, int32_t* attackValue,
                                   int32_t* attackStep, int32_t* tileCol, int32_t* tileRow,
                                   GameObject** weapon) {
  EvaluateByRule(*this, standardRule, depth, col, row, attackValue, attackStep, tileCol, tileRow,
                 weapon);
}

void FighterPuppet::AiTakeTurn() { turn.Play(*this); }

void FighterPuppet::FaceNearestFighter(int32_t immediate) {
  if (immediate == 0)
    QueueTurn(kPuppetFacing);
  else
    *angle = kPuppetFacing;
}

int32_t FighterPuppet::Hit(int32_t damage, GameObject* weapon, Fighter* attacker, int32_t apply) {
  if (HasDied()) return 0;
  if (attacker != nullptr) lastAttacker = attacker;
  // Without apply only the effects play: no damage is taken, though the attacker has been noted
  // already.
  if (apply == 0) {
    PlayHitReaction(damage, weapon, attacker);
    SpawnBloodEffect(damage, weapon, attacker);
    return HasDied() || to_kill != 0 ? 1 : 0;
  }
  int32_t passed = damage;
  // At the limit angle or beyond, and with no attacker, the whole damage passes. Below it 49
  // passes 4 and 50 passes 5.
  if (attacker != nullptr && OffFacing(*this, *attacker) < kFromBehind)
    passed = damage < kHeavyHit ? kLightHitPassed : damage / 10;
  if (TakeDamage(passed, weapon, attacker) == 1) {
    // The effects get the damage as struck, not the lessened amount, and play only when TakeDamage
    // returns 1.
    PlayHitReaction(damage, weapon, attacker);
    SpawnBloodEffect(damage, weapon, attacker);
  }
  return HasDied() ? 1 : (to_kill != 0 ? 1 : 0);
}

// The FighterGrandmaChild class: its valuation and hooks.
#include "main/ai/ai_grandma_child.h"

#include "main/ai/ai_grandma.h"
#include "main/ai/monster_rule.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/gameobj/attributes.h"

namespace {
// Values cells by the standard score less a penalty for straying from the actor "grandma", and on
// death hands her the last attacker. AiEvaluateCell runs EvaluateByRule, which calls Score once
// for the cell, after weighing the attacks.
constexpr float kLeash = 3.0f;
class ChildRule : public MonsterRule {
  int32_t Score(Fighter& fighter, int32_t col, int32_t row, const AiCarried& carried) override {
    int64_t score = AiStandardScore(fighter, col, row, carried, true, true);
    int32_t gc = 0, gr = 0;
    if (AiObjectCell(FindActor("grandma"), &gc, &gr)) {
      float d = AiPathDistance(fighter, gc, gr, col, row);
      // The fraction is dropped only after the comparison: a distance of 3.5 costs 3 times
      // aicGuardDist, while exactly 3 costs nothing.
      if (d > kLeash) score -= int64_t(int32_t(d)) * *fighter.aicGuardDist;
    }
    return ClampToInt(score);
  }
} rule;
}  // namespace

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(FighterGrandmaChild, Fighter)

void FighterGrandmaChild::AiEvaluateCell(int32_t depth, int32_t col, int32_t row,
                                         int32_t* attackValue, int32_t* attackStep,
                                         int32_t* tileCol, int32_t* tileRow, GameObject** weapon) {
  EvaluateByRule(*this, rule, depth, col, row, attackValue, attackStep, tileCol, tileRow, weapon);
}

void FighterGrandmaChild::Die() {
  Actor::Die();
  // The cast passes over an actor of that name but another class. A later child's death replaces
  // the target set by an earlier one.
  if (auto* grandma = dynamic_cast<FighterGrandma*>(FindActor("grandma")))
    grandma->SetRevengeTarget(lastAttacker);
}

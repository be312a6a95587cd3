// The FighterGarcia class: its valuation and hooks.
#include "main/ai/ai_garcia.h"

#include "main/ai/monster_rule.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/actor/fighter_rules.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/weapons/weapon_classes.h"

namespace {
// Chooses by hit points which weapons a cell's valuation may count. AiEvaluateCell hands the
// shared rule to EvaluateByRule, which asks UsesWeapon about a weapon before looking at its tiles.
class GarciaRule : public MonsterRule {
  bool UsesWeapon(Fighter& fighter, Weapon& weapon, size_t) override {
    bool secondary = ObjectIntVariable(&weapon, "secondaryWeapon") != 0;
    // Half is taken in double: with 81 as maximum, 40 is below 40.5 and counts as wounded, while
    // 40 of 80 does not.
    bool wounded = double(*fighter.hp) < double(*fighter.max_hp) * 0.5;
    return secondary == wounded;
  }
} rule;
}  // namespace

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(FighterGarcia, Fighter)

void FighterGarcia::AiEvaluateCell(int32_t depth, int32_t col, int32_t row, int32_t* attackValue,
                                   int32_t* attackStep, int32_t* tileCol, int32_t* tileRow,
                                   GameObject** weapon) {
  EvaluateByRule(*this, rule, depth, col, row, attackValue, attackStep, tileCol, tileRow, weapon);
}

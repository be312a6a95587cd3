// The FighterGuard class: its valuation and hooks.
#include "main/ai/ai_guard.h"

#include "main/ai/monster_rule.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/actor/fighter_rules.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/weapons/weapon_classes.h"

namespace {
// Scores attacks by counting heroes, so that damage and hit chance play no part. EvaluateByRule
// adds up CellValue over an attack's area and asks Score last, when the offers have been made.
class GuardRule : public MonsterRule {
  int64_t CellValue(Fighter&, Weapon& weapon, GameObject* occupant, const AreaTile&, int32_t,
                    int32_t, const AttackTile&, int64_t) override {
    if (occupant == nullptr || occupant->IsHero() == 0) return 0;
    Fighter* hero = AsFighter(occupant);
    bool stunned = hero != nullptr && hero->stunnedTurns != 0;
    // An area with two stunned heroes and one other gives 200 with a secondary weapon and 1 with
    // another weapon.
    if (ObjectIntVariable(&weapon, "secondaryWeapon") == 0) return stunned ? 0 : 1;
    return stunned ? 100 : 0;
  }
  int32_t Score(Fighter& fighter, int32_t col, int32_t row, const AiCarried& carried) override {
    // The carried weapon may come from the caller's plan as well as from this cell; either way its
    // value stands.
    if (carried.weapon != nullptr) return carried.value;
    return AiStandardScore(fighter, col, row, carried, false, true);
  }
} rule;
}  // namespace

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(FighterGuard, Fighter)

void FighterGuard::AiEvaluateCell(int32_t depth, int32_t col, int32_t row, int32_t* attackValue,
                                  int32_t* attackStep, int32_t* tileCol, int32_t* tileRow,
                                  GameObject** weapon) {
  EvaluateByRule(*this, rule, depth, col, row, attackValue, attackStep, tileCol, tileRow, weapon);
}

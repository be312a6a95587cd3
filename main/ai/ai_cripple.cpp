// The FighterCripple class: its valuation and hooks.
#include "main/ai/ai_cripple.h"

#include "main/ai/monster_rule.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/gameobj/attributes.h"

namespace {
// Holds no data of its own, so the single object below can serve every fighter of the class.
class CrippleRule : public MonsterRule {
  int64_t CellValue(Fighter& fighter, Weapon&, GameObject* occupant, const AreaTile&, int32_t,
                    int32_t, const AttackTile& tile, int64_t md) override {
    if (occupant == nullptr) return 0;
    // Multiplies before dividing to keep precision: a value of 50 at 75 percent gives 3750 / 100,
    // returned as 37 with the fraction dropped.
    return StandardValue(fighter, occupant, md, false) * tile.hitPercent / 100;
  }
} rule;
}  // namespace

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(FighterCripple, Fighter)

void FighterCripple::AiEvaluateCell(int32_t depth, int32_t col, int32_t row, int32_t* attackValue,
                                    int32_t* attackStep, int32_t* tileCol, int32_t* tileRow,
                                    GameObject** weapon) {
  // The results come back through the caller's pointers, passed on unchanged.
  EvaluateByRule(*this, rule, depth, col, row, attackValue, attackStep, tileCol, tileRow, weapon);
}

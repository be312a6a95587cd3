// The FighterFatman class: its valuation and hooks.
#include "main/ai/ai_fatman.h"

#include "main/ai/monster_rule.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/gameobj/attributes.h"

namespace {
// One object shared by every fighter of this class; with no CellValue override, the base class's
// valuation applies.
MonsterRule standardRule;
}  // namespace

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(FighterFatman, Fighter)

void FighterFatman::AiEvaluateCell(int32_t depth, int32_t col, int32_t row, int32_t* attackValue,
                                   int32_t* attackStep, int32_t* tileCol, int32_t* tileRow,
                                   GameObject** weapon) {
  // To value cells differently, pass an object of a class derived from MonsterRule here, as
  // FighterCripple does.
  EvaluateByRule(*this, standardRule, depth, col, row, attackValue, attackStep, tileCol, tileRow,
                 weapon);
}

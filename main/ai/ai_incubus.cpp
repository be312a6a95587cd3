// The FighterIncubus class: its valuation and hooks.
#include "main/ai/ai_incubus.h"

#include "main/ai/monster_rule.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/gameobj/attributes.h"

namespace {
// Values attacks by where the attacked tile lies, and counts the free cells of the area as well as
// the occupied ones. EvaluateByRule sums CellValue over the area; NearestHeroSquared serves its
// last branch and reads the heroes from TheAiContext.
constexpr int64_t kNoHeroDistance = 100000;
constexpr int64_t kOnHeroDistance = 100;
constexpr int64_t kFreeCellBase = 200;

// The least squared cell distance from the tile to a hero's cell.
int64_t NearestHeroSquared(const AttackTile& tile) {
  int64_t best = -1;
  for (GameObject* hero : TheAiContext.aiHeroes) {
    int32_t hc = 0, hr = 0;
    if (!AiObjectCell(hero, &hc, &hr)) continue;
    int64_t dc = int64_t(tile.col) - hc, dr = int64_t(tile.row) - hr;
    int64_t d = dc * dc + dr * dr;
    if (best < 0 || d < best) best = d;
  }
  if (best < 0) return kNoHeroDistance;
  // A tile right on a hero counts as if it lay ten cells off, far worse than a tile beside one,
  // which gives 1.
  return best == 0 ? kOnHeroDistance : best;
}

class IncubusRule : public MonsterRule {
  int64_t CellValue(Fighter& fighter, Weapon&, GameObject* occupant, const AreaTile&, int32_t col,
                    int32_t row, const AttackTile& tile, int64_t md) override {
    const int64_t p = tile.hitPercent;
    // Hero or not, an occupant counts against the attack: damage 20 at 50 percent takes off 100.
    if (occupant != nullptr) return -10 * md * p / 100;
    if (fighter.actState == 1) {
      int64_t dc = int64_t(col) - tile.col, dr = int64_t(row) - tile.row;
      return md * (dc * dc + dr * dr) * p / 100;
    }
    // Only the distance part is scaled: a squared distance of 4 with damage 20 at 50 percent gives
    // 200 - 40 = 160, the same for each free cell of the area.
    return kFreeCellBase - NearestHeroSquared(tile) * md * p / 100;
  }
} rule;
}  // namespace

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(FighterIncubus, Fighter)

void FighterIncubus::AiEvaluateCell(int32_t depth, int32_t col, int32_t row, int32_t* attackValue,
                                    int32_t* attackStep, int32_t* tileCol, int32_t* tileRow,
                                    GameObject** weapon) {
  EvaluateByRule(*this, rule, depth, col, row, attackValue, attackStep, tileCol, tileRow, weapon);
}

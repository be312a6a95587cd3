// The FighterSmokeRider class: its valuation and hooks.
#include "main/ai/ai_smoke_rider.h"

#include <cmath>

#include "core/angles.h"
#include "main/ai/monster_rule.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/gameobj/attributes.h"

namespace {
// Weighs attacks even when CanAttack says no. EvaluateByRule first asks Attacks, then UsesTile for
// each tile; TileStart gives the sum its start and CellValue adds the occupants of the area. What
// the fighter can do at that moment picks the branch in UsesTile and in TileStart.
constexpr double kAheadAngle = kPi / 4.0;

class RiderRule : public MonsterRule {
  bool Attacks(Fighter&) override { return true; }
  bool UsesTile(Fighter& fighter, const AttackTile& tile) override {
    if (fighter.CanAttack() != 0) return true;
    Vec3 centre;
    CellToWorld(float(tile.col) + 0.5f, float(tile.row) + 0.5f, &centre);
    double towards = std::atan2(double(centre.y) - *fighter.y, double(centre.x) - *fighter.x);
    // The direction runs from where the fighter stands now, not from the cell being valued, to the
    // tile's centre; tiles up to 45 degrees to either side of the facing pass.
    return AngleBetween(double(*fighter.angle), towards) <= kAheadAngle;
  }
  int64_t TileStart(Fighter& fighter, int32_t col, int32_t row, const AttackTile& tile) override {
    if (fighter.CanMove() != 0) return 0;
    int64_t dc = int64_t(col) - tile.col, dr = int64_t(row) - tile.row;
    // From 2,2 a tile at 5,6 starts at 9 + 16 = 25, before its occupants are counted.
    return dc * dc + dr * dr;
  }
  int64_t CellValue(Fighter& fighter, Weapon&, GameObject* occupant, const AreaTile&, int32_t,
                    int32_t, const AttackTile& tile, int64_t md) override {
    if (occupant == nullptr) return 0;
    // Passing false leaves out the hundredfold value of the locked hero.
    return StandardValue(fighter, occupant, md, false) * tile.hitPercent / 100;
  }
} rule;
}  // namespace

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(FighterSmokeRider, Fighter)

void FighterSmokeRider::AiEvaluateCell(int32_t depth, int32_t col, int32_t row,
                                       int32_t* attackValue, int32_t* attackStep, int32_t* tileCol,
                                       int32_t* tileRow, GameObject** weapon) {
  EvaluateByRule(*this, rule, depth, col, row, attackValue, attackStep, tileCol, tileRow, weapon);
}

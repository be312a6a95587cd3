// The FighterSchizo class: its valuation, its turn of two attacks and its weapon cycle.
#include "main/ai/ai_schizo.h"

#include "core/rdzen/log.h"
#include "main/ai/monster_rule.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/weapons/weapon_classes.h"

namespace {

// Chooses an attack by counting heads under one weapon, then strikes twice with a pair of weapons
// that changes over the first attacks. AiEvaluateCell runs SchizoRule through EvaluateByRule;
// AiTakeTurn lets MonsterTurn::Play call SchizoTurn's Attack, which picks the pair by attackCycle
// and advances it. That count lives in the fighter, not in the shared turn object, and Restore
// sets it back.
constexpr int32_t kHeroValue = 10;
constexpr int32_t kOtherValue = -100;
constexpr int32_t kCycleWeapons = 3;
constexpr int32_t kCycleNameIds[kCycleWeapons] = {1077, 1078, 1079};
// The weapons of the two attacks, as indices of kCycleNameIds, by attackCycle.
constexpr int32_t kCyclePairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
// Where the original reports the missing weapons from.
constexpr const char* kAssertFile = "main/ai/ai_schizo";
constexpr int32_t kAssertLine = 222;

class SchizoRule : public MonsterRule {
  bool UsesWeapon(Fighter&, Weapon&, size_t index) override { return index == 0; }
  int64_t CellValue(Fighter&, Weapon&, GameObject* occupant, const AreaTile&, int32_t, int32_t,
                    const AttackTile&, int64_t) override {
    // Neither damage nor hit chance counts: two heroes and one other in the area give 20 - 100 =
    // -80.
    if (occupant == nullptr) return 0;
    return occupant->IsHero() != 0 ? kHeroValue : kOtherValue;
  }
} rule;

class SchizoTurn : public MonsterTurn {
  void Attack(Fighter& fighter, Weapon& planned, const CellPoint& cell) override {
    auto& schizo = static_cast<FighterSchizo&>(fighter);
    Weapon* first = &planned;
    Weapon* second = &planned;
    const std::vector<Weapon*>& owned = TheAiContext.aiWeapons;
    // The cycle needs exactly three weapons in aiWeapons; with another number both attacks use the
    // planned weapon and the count stays.
    if (owned.size() == size_t(kCycleWeapons)) {
      Weapon* wTab[kCycleWeapons] = {};
      // Sorts the weapons by name id, whatever their order in the list; of two with the same id
      // the first is kept.
      for (Weapon* w : owned)
        for (int32_t k = 0; k < kCycleWeapons; ++k)
          if (w->nameID == kCycleNameIds[k] && wTab[k] == nullptr) wTab[k] = w;
      if (!(wTab[0] != nullptr && wTab[1] != nullptr && wTab[2] != nullptr))
        RaiseAssert("wTab[0] != NULL && wTab[1] != NULL && wTab[2] != NULL", kAssertFile,
                    kAssertLine);
      // Counts 0, 1 and 2 strike with 1077 and 1078, 1077 and 1079, then 1078 and 1079. From 3 on
      // the planned weapon strikes twice.
      if (schizo.attackCycle >= 0 && schizo.attackCycle < 3) {
        first = wTab[kCyclePairs[schizo.attackCycle][0]];
        second = wTab[kCyclePairs[schizo.attackCycle][1]];
      }
      // Stops at the largest value, since signed overflow is undefined.
      if (schizo.attackCycle < INT32_MAX) ++schizo.attackCycle;
    }
    AiQueueAttack(fighter, *first, cell);
    AiQueueAttack(fighter, *second, cell);
  }
  void Finish(Fighter& fighter, const CellPoint& last) override {
    fighter.MoveToCell(last.col, last.row);
    fighter.QueueCombatMoveEnd();
  }
} turn;

}  // namespace

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(FighterSchizo, Fighter)

void FighterSchizo::AiEvaluateCell(int32_t depth, int32_t col, int32_t row, int32_t* attackValue,
                                   int32_t* attackStep, int32_t* tileCol, int32_t* tileRow,
                                   GameObject** weapon) {
  EvaluateByRule(*this, rule, depth, col, row, attackValue, attackStep, tileCol, tileRow, weapon);
}

void FighterSchizo::AiTakeTurn() { turn.Play(*this); }

void FighterSchizo::Restore() {
  Fighter::Restore();
  attackCycle = 0;
}

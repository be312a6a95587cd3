// The FighterJudge class: its valuation and hooks.
#include "main/ai/ai_judge.h"

#include <algorithm>
#include <cstdio>

#include "main/ai/monster_calls.h"
#include "main/ai/monster_rule.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/weapons/weapon_services.h"

namespace {
// Values the judge's cells with MonsterRule as it is, and restores hit points by the damage its
// children deal. Callers that hold only an Actor go through JudgeHealFromChild, which finds the
// Fighter and passes it to HealFromChild.
MonsterRule standardRule;
}  // namespace

namespace {
constexpr float kHealColour[3] = {0.0f, 0.5f, 1.0f};
constexpr float kHealTextScale = 1.0f;
constexpr int32_t kHealTextDelay = 30;
}  // namespace

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(FighterJudge, Fighter)

void FighterJudge::AiEvaluateCell(int32_t depth, int32_t col, int32_t row, int32_t* attackValue,
                                  int32_t* attackStep, int32_t* tileCol, int32_t* tileRow,
                                  GameObject** weapon) {
  EvaluateByRule(*this, standardRule, depth, col, row, attackValue, attackStep, tileCol, tileRow,
                 weapon);
}

void FighterJudge::HealFromChild(Fighter& judge, int32_t amount) {
  if (judge.HasDied()) return;
  // Subtracted in 64 bits so that the gap cannot overflow. At 95 of 100 an amount of 20 heals 5.
  int32_t heal = int32_t(std::min<int64_t>(amount, int64_t(*judge.max_hp) - *judge.hp));
  // Full hit points, or an amount of zero or less, end here with no text shown.
  if (heal <= 0) return;
  *judge.hp += heal;
  char text[32];
  snprintf(text, sizeof text, "+%d hp", heal);
  Weapons().SpawnTextEffect(judge, text, kHealColour, kHealTextScale, kHealTextDelay);
}

void JudgeHealFromChild(Actor& judge, int32_t amount) {
  // Casts to Fighter, not FighterJudge, so another fighter class can heal too; an actor that is no
  // Fighter is passed over.
  if (auto* fighter = dynamic_cast<Fighter*>(&judge)) FighterJudge::HealFromChild(*fighter, amount);
}

// The judge: valued by the standard monster rule; heals by the damage its children deal.
#pragma once

#include <cstdint>

#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/registered_class.h"

class FighterJudge : public Fighter {
  QUARNEL_REGISTERED_CLASS(FighterJudge)
 public:
  explicit FighterJudge(Scripter* script) : Fighter(script) {}
  void AiEvaluateCell(int32_t depth, int32_t col, int32_t row, int32_t* attackValue,
                      int32_t* attackStep, int32_t* tileCol, int32_t* tileRow,
                      GameObject** weapon) override;
  // Heals by up to `amount`, never above max_hp, and shows the gain; nothing when dead. Any
  // fighter named "01_judge" heals so.
  static void HealFromChild(Fighter& judge, int32_t amount);
};
QUARNEL_DECLARE_CLASS_LIST(FighterJudge)

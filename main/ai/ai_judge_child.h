// The judge's child: valued by the standard monster rule; the damage it deals heals the judge
// (Fighter::TakeDamage).
#pragma once

#include <cstdint>

#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/registered_class.h"

class FighterJudgeChild : public Fighter {
  QUARNEL_REGISTERED_CLASS(FighterJudgeChild)
 public:
  explicit FighterJudgeChild(Scripter* script) : Fighter(script) {}
  void AiEvaluateCell(int32_t depth, int32_t col, int32_t row, int32_t* attackValue,
                      int32_t* attackStep, int32_t* tileCol, int32_t* tileRow,
                      GameObject** weapon) override;
};
QUARNEL_DECLARE_CLASS_LIST(FighterJudgeChild)

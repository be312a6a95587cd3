// Garcia: below half its hit points it fights only with its secondary weapons, else only with
// the others.
#pragma once

#include <cstdint>

#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/registered_class.h"

class FighterGarcia : public Fighter {
  QUARNEL_REGISTERED_CLASS(FighterGarcia)
 public:
  explicit FighterGarcia(Scripter* script) : Fighter(script) {}
  void AiEvaluateCell(int32_t depth, int32_t col, int32_t row, int32_t* attackValue,
                      int32_t* attackStep, int32_t* tileCol, int32_t* tileRow,
                      GameObject** weapon) override;
};
QUARNEL_DECLARE_CLASS_LIST(FighterGarcia)

// Grandma's child: keeps within three steps of "grandma"; its death makes its killer her
// target.
#pragma once

#include <cstdint>

#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/registered_class.h"

class FighterGrandmaChild : public Fighter {
  QUARNEL_REGISTERED_CLASS(FighterGrandmaChild)
 public:
  explicit FighterGrandmaChild(Scripter* script) : Fighter(script) {}
  void AiEvaluateCell(int32_t depth, int32_t col, int32_t row, int32_t* attackValue,
                      int32_t* attackStep, int32_t* tileCol, int32_t* tileRow,
                      GameObject** weapon) override;
  void Die() override;
};
QUARNEL_DECLARE_CLASS_LIST(FighterGrandmaChild)

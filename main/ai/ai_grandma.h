// Grandma: she attacks only the fighter that killed one of her children, at a hundred times the
// damage; until then she never attacks.
#pragma once

#include <cstdint>

#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/registered_class.h"

class FighterGrandma : public Fighter {
  QUARNEL_REGISTERED_CLASS(FighterGrandma)
 public:
  explicit FighterGrandma(Scripter* script) : Fighter(script) {}
  void AiEvaluateCell(int32_t depth, int32_t col, int32_t row, int32_t* attackValue,
                      int32_t* attackStep, int32_t* tileCol, int32_t* tileRow,
                      GameObject** weapon) override;
  void ForgetKilledObjects() override;
  void SetRevengeTarget(Fighter* target) { revengeTarget = target; }

  // Set once a child dies; forgotten when it is deleted.
  Fighter* revengeTarget = nullptr;
};
QUARNEL_DECLARE_CLASS_LIST(FighterGrandma)

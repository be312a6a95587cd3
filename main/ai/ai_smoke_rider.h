// The smoke rider: weighs its attacks even when it may not attack, then only those ahead of
// it; when it cannot move, farther tiles are worth more.
#pragma once

#include <cstdint>

#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/registered_class.h"

class FighterSmokeRider : public Fighter {
  QUARNEL_REGISTERED_CLASS(FighterSmokeRider)
 public:
  explicit FighterSmokeRider(Scripter* script) : Fighter(script) {}
  void AiEvaluateCell(int32_t depth, int32_t col, int32_t row, int32_t* attackValue,
                      int32_t* attackStep, int32_t* tileCol, int32_t* tileRow,
                      GameObject** weapon) override;
};
QUARNEL_DECLARE_CLASS_LIST(FighterSmokeRider)

// The cripple: the standard monster rule without the locked target's value (it counts as any
// hero). The enemy turn lets it act twice.
#pragma once

#include <cstdint>

#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/registered_class.h"

class FighterCripple : public Fighter {
  QUARNEL_REGISTERED_CLASS(FighterCripple)
 public:
  explicit FighterCripple(Scripter* script) : Fighter(script) {}
  void AiEvaluateCell(int32_t depth, int32_t col, int32_t row, int32_t* attackValue,
                      int32_t* attackStep, int32_t* tileCol, int32_t* tileRow,
                      GameObject** weapon) override;
};
QUARNEL_DECLARE_CLASS_LIST(FighterCripple)

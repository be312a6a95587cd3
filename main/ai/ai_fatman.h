// Fatman: a monster valued by the standard monster rule.
#pragma once

#include <cstdint>

#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/registered_class.h"

// A fighter whose only override written here is the valuation of a cell; its turn, facing and hits
// stay Fighter's, and the script goes straight to Fighter's constructor.
class FighterFatman : public Fighter {
  QUARNEL_REGISTERED_CLASS(FighterFatman)
 public:
  explicit FighterFatman(Scripter* script) : Fighter(script) {}
  void AiEvaluateCell(int32_t depth, int32_t col, int32_t row, int32_t* attackValue,
                      int32_t* attackStep, int32_t* tileCol, int32_t* tileRow,
                      GameObject** weapon) override;
};
QUARNEL_DECLARE_CLASS_LIST(FighterFatman)

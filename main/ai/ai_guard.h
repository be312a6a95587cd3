// The guard: counts heroes only, one for each hero its stun weapon can still stun, a hundred
// for each stunned hero its secondary weapon can strike; no danger, and no distance after an
// attack.
#pragma once

#include <cstdint>

#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/registered_class.h"

class FighterGuard : public Fighter {
  QUARNEL_REGISTERED_CLASS(FighterGuard)
 public:
  explicit FighterGuard(Scripter* script) : Fighter(script) {}
  void AiEvaluateCell(int32_t depth, int32_t col, int32_t row, int32_t* attackValue,
                      int32_t* attackStep, int32_t* tileCol, int32_t* tileRow,
                      GameObject** weapon) override;
};
QUARNEL_DECLARE_CLASS_LIST(FighterGuard)

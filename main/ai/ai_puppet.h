// The puppet: valued by the standard monster rule; it always faces one way and takes little
// damage from the front.
#pragma once

#include <cstdint>

#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/registered_class.h"

class FighterPuppet : public Fighter {
  QUARNEL_REGISTERED_CLASS(FighterPuppet)
 public:
  explicit FighterPuppet(Scripter* script) : Fighter(script) {}
  void AiEvaluateCell(int32_t depth, int32_t col, int32_t row, int32_t* attackValue,
                      int32_t* attackStep, int32_t* tileCol, int32_t* tileRow,
                      GameObject** weapon) override;
  void AiTakeTurn() override;
  // Turns to -1.57: queued unless immediate.
  void FaceNearestFighter(int32_t immediate) override;
  // Not from behind, a hit passes on 4 (below 50) or a tenth of the damage.
  int32_t Hit(int32_t damage, GameObject* weapon, Fighter* attacker, int32_t apply) override;
};
QUARNEL_DECLARE_CLASS_LIST(FighterPuppet)

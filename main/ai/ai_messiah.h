// The messiah: always faces one way; the obstacles on two fixed cells shield the heroes from
// two of its weapons, and with both in place it ends its turn with "atakB".
#pragma once

#include <cstdint>

#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/registered_class.h"

class FighterMessiah : public Fighter {
  QUARNEL_REGISTERED_CLASS(FighterMessiah)
 public:
  explicit FighterMessiah(Scripter* script) : Fighter(script) {}
  void AiEvaluateCell(int32_t depth, int32_t col, int32_t row, int32_t* attackValue,
                      int32_t* attackStep, int32_t* tileCol, int32_t* tileRow,
                      GameObject** weapon) override;
  void AiTakeTurn() override;
  // The angle becomes 3.14 at once, whatever `immediate` says.
  void FaceNearestFighter(int32_t immediate) override;
};
QUARNEL_DECLARE_CLASS_LIST(FighterMessiah)

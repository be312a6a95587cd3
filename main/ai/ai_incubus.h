// The incubus: values the empty cells of an attack's area too, by their distance from it or,
// on its first action of a turn, by how near the attacked tile lies to a hero. The enemy turn
// lets it act twice.
#pragma once

#include <cstdint>

#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/registered_class.h"

class FighterIncubus : public Fighter {
  QUARNEL_REGISTERED_CLASS(FighterIncubus)
 public:
  explicit FighterIncubus(Scripter* script) : Fighter(script) {}
  void AiEvaluateCell(int32_t depth, int32_t col, int32_t row, int32_t* attackValue,
                      int32_t* attackStep, int32_t* tileCol, int32_t* tileRow,
                      GameObject** weapon) override;
};
QUARNEL_DECLARE_CLASS_LIST(FighterIncubus)

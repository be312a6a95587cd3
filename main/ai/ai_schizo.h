// The schizo: weighs only its first weapon, by heads (heroes +10, anyone else -100), and
// strikes twice per attack, going through its three weapons turn by turn.
#pragma once

#include <cstdint>

#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/registered_class.h"

class FighterSchizo : public Fighter {
  QUARNEL_REGISTERED_CLASS(FighterSchizo)
 public:
  explicit FighterSchizo(Scripter* script) : Fighter(script) {}
  void AiEvaluateCell(int32_t depth, int32_t col, int32_t row, int32_t* attackValue,
                      int32_t* attackStep, int32_t* tileCol, int32_t* tileRow,
                      GameObject** weapon) override;
  void AiTakeTurn() override;
  void Restore() override;

  int32_t attackCycle = 0;  // the attack actions so far
};
QUARNEL_DECLARE_CLASS_LIST(FighterSchizo)

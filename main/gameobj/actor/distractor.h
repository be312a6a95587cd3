// The distractor: a grid object that lures the monsters whose "distractable" flag is set. Hits
// never damage it and it stays until the location is left.
#pragma once

#include <cstdint>

#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/registered_class.h"

class Scripter;

class Distractor : public Fighter {
  QUARNEL_REGISTERED_CLASS(Distractor)
 public:
  explicit Distractor(Scripter* script) : Fighter(script) {}
  int32_t GetTypeCode() override { return kTypeDistractor; }
  int32_t IsFighter() override { return 0; }
  int32_t IsCreature() override { return 0; }
  int32_t IsFixed() override { return 0; }
  int32_t Hit(int32_t, GameObject*, Fighter*, int32_t) override { return 0; }
};
QUARNEL_DECLARE_CLASS_LIST(Distractor)

// The distractor weapon's lure on the cell ("Distractor%d", "ft_distractor.ss"); nothing outside
// a combat level or on a cell that is outside the grid, unusable or taken.
void PlaceDistractor(int32_t col, int32_t row);

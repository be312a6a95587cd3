// The combat controller, the one place through which combat actions go, which also holds the
// current combat map; and what the game tick calls of it around the objects' updates.
#pragma once

#include <cstdint>

class CombatMap;

class CombatController {
 public:
  // Clears the current map's fuel, fire, gas and occupants, when there is a map (a saved game
  // being restored).
  void ClearGrid();

  CombatMap* map = nullptr;  // null outside combat locations
};
extern CombatController TheCombatController;

void CombatControllerBeginFrame();
void CombatControllerEndFrame();

// The colour of the floating text of a weapon without ammunition or still recharging (a tunable
// of the controller source).
extern uint8_t cfcNoammo[3];

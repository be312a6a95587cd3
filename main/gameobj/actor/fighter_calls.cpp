// The actor queue's calls into the fighters: the end of a combat move (command 2) and taking a
// combat cell (command 10).
#include "main/gameobj/actor/fighter_calls.h"

#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/level.h"

void FighterEndCombatMove(Actor& actor) {
  Fighter* fighter = AsFighter(&actor);
  if (fighter == nullptr) return;
  fighter->CheckBurningCells();
  fighter->CheckGasCells();
  // An enemy that has acted faces its nearest opponent again when its move ends.
  if (CombatMode != 0 && fighter->IsFixed() != 0 && fighter->CanAttack() != 0 &&
      fighter->actState == 1)
    fighter->FaceNearestFighter(1);
}

void FighterMoveToCell(Actor& actor, int32_t column, int32_t row) {
  if (Fighter* fighter = AsFighter(&actor)) fighter->MoveToCell(column, row);
}

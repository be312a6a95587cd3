// Stand-in until the fighters are built: no actor is a fighter. Deleted by the real code.
#include "core/standin_calls.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/actor/fighter_calls.h"

void FighterEndCombatMove(Actor& actor) {
  NoteStandInCall("FighterEndCombatMove", actor.GetName());
}
void FighterMoveToCell(Actor& actor, int32_t, int32_t) {
  NoteStandInCall("FighterMoveToCell", actor.GetName());
}

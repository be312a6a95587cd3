// Stand-in until the combat screens are built: nothing is shown; the calls are noted. Deleted by
// the real code.
#include "core/standin_calls.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gui/combat_screens.h"

void OpenCmbVictory() { NoteStandInCall("OpenCmbVictory"); }

void RefreshCombatWalkRange(Fighter* fighter) {
  NoteStandInCall("RefreshCombatWalkRange", fighter != nullptr ? fighter->GetName() : "(none)");
}

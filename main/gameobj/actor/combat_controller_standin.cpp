// Stand-in until the combat controller is built. Deleted by the real code.
#include "core/standin_calls.h"
#include "main/gameobj/actor/combat_controller.h"

void CombatControllerBeginFrame() { NoteStandInCall("CombatControllerBeginFrame"); }
void CombatControllerEndFrame() { NoteStandInCall("CombatControllerEndFrame"); }

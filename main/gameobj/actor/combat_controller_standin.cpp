// Stand-in until the combat controller is built. Deleted by the real code.
#include "core/standin_calls.h"
#include "main/gameobj/actor/combat_controller.h"
#include "main/utility/adjust/adjustable.h"

constinit uint8_t cfcNoammo[3] = {};

namespace {
RGBAdjustable noAmmoColourTunable("cfcNoammo", cfcNoammo);
}  // namespace

void CombatControllerBeginFrame() { NoteStandInCall("CombatControllerBeginFrame"); }
void CombatControllerEndFrame() { NoteStandInCall("CombatControllerEndFrame"); }

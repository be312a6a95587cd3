// Stand-in until the combat controller is built. Deleted by the real code.
#include "core/standin_calls.h"
#include "main/gameobj/actor/combat_controller.h"
#include "main/utility/adjust/adjustable.h"

// Defines the controller's functions and colours so that callers link, but performs no combat
// action. Attacks, healing and pushes all answer as refused, and the grid and fighters stay
// untouched.
constinit uint8_t cfcOutofrange[3] = {};
constinit uint8_t cfcNoammo[3] = {};

namespace {
RGBAdjustable outOfRangeColourTunable("cfcOutofrange", cfcOutofrange);
RGBAdjustable noAmmoColourTunable("cfcNoammo", cfcNoammo);
}  // namespace

int32_t CombatController::ExecuteAttack(Fighter*, int32_t, int32_t, int32_t, int32_t, Weapon*) {
  // The attack and the frame hooks note their calls; healing and pushing do nothing silently.
  NoteStandInCall("ExecuteAttack");
  return kAttackNotDone;
}
int32_t CombatController::UseHealItem(int32_t, int32_t, int32_t, int32_t, GameObject*) { return 0; }
int32_t CombatController::Push(int32_t, int32_t, int32_t, int32_t) { return 0; }
void PushObject(Fighter*, Fighter*, int32_t, int32_t) {}
void CombatControllerBeginFrame() { NoteStandInCall("CombatControllerBeginFrame"); }
void CombatControllerEndFrame() { NoteStandInCall("CombatControllerEndFrame"); }

// Stand-in until the combat controller is built: nothing is healed. Deleted by the real code.
#include "core/standin_calls.h"
#include "main/gameobj/actor/combat_heal.h"
#include "main/gameobj/gameobj/game_object.h"

void UseHealItemOn(GameObject& user, GameObject&, GameObject&) {
  NoteStandInCall("UseHealItemOn", user.GetName());
}

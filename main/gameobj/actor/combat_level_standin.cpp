// Stand-in until the combat level is built: no combat level is made. Deleted by the real code.
#include "core/standin_calls.h"
#include "main/gameobj/actor/combat_level.h"
#include "main/script/scripter.h"

GameObject* CreateCombatLevel(Scripter* script) {
  NoteStandInCall("CreateCombatLevel", script != nullptr ? NameText(script->nameId) : nullptr);
  return nullptr;
}

// Stand-in until the combat level is built: no combat level is made. Deleted by the real code.
#include "core/rdzen/state_reset.h"
#include "core/standin_calls.h"
#include "main/gameobj/actor/combat_level.h"
#include "main/script/scripter.h"

constinit int32_t TransformationCountdown = -10;
constinit int32_t DialogCountdown = -10;

namespace {
const StateReset countdownReset(ResetLayer::kGame, [] {
  TransformationCountdown = -10;
  DialogCountdown = -10;
});
}  // namespace

GameObject* CreateCombatLevel(Scripter* script) {
  NoteStandInCall("CreateCombatLevel", script != nullptr ? NameText(script->nameId) : nullptr);
  return nullptr;
}

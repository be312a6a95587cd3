// Stand-in until the monster classes are built: the judge does not heal; the call is noted.
// Deleted by the real code.
#include <string>

#include "core/standin_calls.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/actor/monster_calls.h"

void JudgeHealFromChild(Actor& judge, int32_t amount) {
  std::string argument = std::string(judge.GetName()) + " " + std::to_string(amount);
  NoteStandInCall("JudgeHealFromChild", argument.c_str());
}

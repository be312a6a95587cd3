// Stand-in until the interface is built: no hero has special items; the call is noted with
// both nameIDs. Deleted by the real code.
#include <string>

#include "core/standin_calls.h"
#include "main/gui/game_gui.h"

int32_t GameGui::IsItemInHeroList(int32_t heroNameId, int32_t itemNameId) {
  NoteStandInCall("IsItemInHeroList",
                  (std::to_string(heroNameId) + " " + std::to_string(itemNameId)).c_str());
  return 0;
}

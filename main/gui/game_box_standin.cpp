// Stand-in until the game box is built: no count is shown; the call is noted with its force
// flag. Deleted by the real code.
#include <string>

#include "core/standin_calls.h"
#include "main/gui/game_gui.h"

void GameGui::UpdateAmmoCount(int32_t force) {
  NoteStandInCall("UpdateAmmoCount", std::to_string(force).c_str());
}

// Stand-in for the game box and its item list: no bar is loaded, no panel or list is open, no
// count is shown (the count's call is noted with its force flag). Deleted by the real code.
#include <string>

#include "core/standin_calls.h"
#include "main/gui/game_box.h"
#include "main/gui/game_gui.h"
#include "main/gui/panel_screens.h"

void LoadGameBox() {}
void ResetGameBoxPanels() {}
void GUI_ItemList::Close() {}

void GameGui::UpdateAmmoCount(int32_t force) {
  NoteStandInCall("UpdateAmmoCount", std::to_string(force).c_str());
}

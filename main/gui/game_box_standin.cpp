// Stand-in for the game box and its item list: no bar is loaded, no panel or list is open.
// Deleted by the real code.
#include "main/gui/game_box.h"
#include "main/gui/panel_screens.h"

void LoadGameBox() {}
void ResetGameBoxPanels() {}
void GUI_ItemList::Close() {}

// Stand-in for the interface's game-mode screens (main menu, inventory, credits, end of the
// demo), the combat end and the monsters' turn, and the adventure actions: nothing is shown;
// the credits' opening and the adventure actions are noted. Deleted by the real code.
#include "core/standin_calls.h"
#include "main/game_modes.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/game_gui.h"
#include "main/gui/main_menu.h"

void GameGui::OpenMainMenu() {}
// Without the menu's screens, a level the console loaded takes over: the menu's way back to
// a running game.
void GameGui::MainMenuUpdate() {
  if (CurrentLevel != nullptr) PushGameMode(MODE_LEVEL);
}
void GameGui::MainMenuDraw() {}
void CloseMainMenu() {}
void GameGui::InventoryUpdate() {}
void GameGui::InventoryDraw() {}
void GameGui::CreditsUpdate() {}
void GameGui::CreditsDraw() {}
void GameGui::DemoEndUpdate() {}
void GameGui::DemoEndRender() {}
void GameGui::OpenCredits() { NoteStandInCall("GUI_Credits::Open"); }
void GameGui::OpenCmbGameOver() {}
void GameGui::OpenMonstersTask(int32_t) {}
void GameGui::OpenCmbWaitForEnd() {}
void GameGui::DoAdventureAction(GameObject&, int32_t, const char* text) {
  NoteStandInCall("Hero::DoAdventureAction", text);
}

// Stand-in for the interface's game-mode screens (inventory, credits, end of the demo), the
// combat end and the monsters' turn, and the adventure actions: nothing is shown; the credits'
// opening and the adventure actions are noted. Deleted by the real code.
#include "core/standin_calls.h"
#include "main/gui/game_gui.h"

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

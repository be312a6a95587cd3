// Stand-in for the combat end and the monsters' turn, and the adventure actions: nothing is
// shown; the adventure actions are noted. Deleted by the real code.
#include "core/standin_calls.h"
#include "main/gui/game_gui.h"

void GameGui::OpenCmbGameOver() {}
void GameGui::OpenMonstersTask(int32_t) {}
void GameGui::OpenCmbWaitForEnd() {}
void GameGui::DoAdventureAction(GameObject&, int32_t, const char* text) {
  NoteStandInCall("Hero::DoAdventureAction", text);
}

// Stand-in for the combat end and the monsters' turn: nothing is shown. Deleted by the real
// code.
#include "main/gui/game_gui.h"

void GameGui::OpenCmbGameOver() {}
void GameGui::OpenMonstersTask(int32_t) {}
void GameGui::OpenCmbWaitForEnd() {}

// The interface seam's calls of the 3D main menu.
#include "main/gui/game_gui.h"
#include "main/gui/menu/menu_state.h"

void GameGui::OpenMainMenu() { ::OpenMainMenu(); }
void GameGui::MainMenuUpdate() { ::MainMenuUpdate(); }
void GameGui::MainMenuDraw() { ::MainMenuDraw(); }

// The interface seam's calls of the credits and the end of the demo.
#include "main/gui/credits/credits_screens.h"
#include "main/gui/game_gui.h"
#include "main/gui/gui_system.h"

void GameGui::OpenCredits() { Screens().credits.Open(); }
void GameGui::CreditsUpdate() { Screens().credits.Update(); }
void GameGui::CreditsDraw() { Screens().credits.Draw(); }
void GameGui::DemoEndUpdate() { Screens().demoEnd.Update(); }
void GameGui::DemoEndRender() { Screens().demoEnd.Render(); }

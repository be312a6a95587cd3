// Stand-in for the interface's screens, dispatch, camera and signature: nothing is shown; the
// screen openings, the signature's end and the adventure actions are noted. Deleted by the real
// code.
#include "core/standin_calls.h"
#include "main/game_modes.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/game_gui.h"
#include "main/gui/hero_list.h"

void GameGui::OpenMainMenu() {}
// Without the menu's screens, a level the console loaded takes over: the menu's way back to
// a running game.
void GameGui::MainMenuUpdate() {
  if (CurrentLevel != nullptr) PushGameMode(MODE_LEVEL);
}
void GameGui::MainMenuDraw() {}
void GameGui::InventoryUpdate() {}
void GameGui::InventoryDraw() {}
void GameGui::CreditsUpdate() {}
void GameGui::CreditsDraw() {}
void GameGui::DemoEndUpdate() {}
void GameGui::DemoEndRender() {}
void GameGui::OpenCredits() { NoteStandInCall("GUI_Credits::Open"); }
void GameGui::OpenDemoEnd() { NoteStandInCall("OpenDemoEnd"); }
void GameGui::LoadGuiResources() {}
void GameGui::FreeGuiResources() {}
void GameGui::GuiFollowCamera() {}
void GameGui::GuiHandleInput() {}
void GameGui::GuiTick() {}
void GameGui::GuiDrawScene() {}
void GameGui::GuiDrawOverScene() {}
void GameGui::GuiDraw() {}
void GameGui::GuiDrawFinal() {}
void GameGui::DisableGui() { gui_panorama = 0; }
void GameGui::EnableGui() { RefreshHeroList(); }
void GameGui::ResetGuiState() { gui_panorama = 0; }
int32_t GameGui::IsCutsceneActive() { return 0; }
void GameGui::OpenAdvCutscene() {}
void GameGui::OpenSafeGui() {}
void GameGui::OpenCmbGameOver() {}
void GameGui::OpenMonstersTask(int32_t) {}
void GameGui::OpenCmbWaitForEnd() {}
void GameGui::FocusCameraOn(GameObject*) {}
void GameGui::ShowSignature(int32_t) {}
void GameGui::HideSignature() { NoteStandInCall("HideSignature"); }
int32_t GameGui::SignatureShown() { return 0; }
void GameGui::DoAdventureAction(GameObject&, int32_t, const char* text) {
  NoteStandInCall("Hero::DoAdventureAction", text);
}

// Stand-in for the interface subsystem: no screens, no texts.
#include "core/rdzen/state_reset.h"
#include "main/gui/gui_services.h"

constinit int32_t ShadowOption = 1;
constinit uint8_t BottomPanelShown = 0;
constinit int32_t BottomPanelHeight = 50;

namespace {
const StateReset guiReset(ResetLayer::kGame, [] {
  ShadowOption = 1;
  BottomPanelShown = 0;
  BottomPanelHeight = 50;
});
}  // namespace

void OpenMainMenu() {}
void MainMenuUpdate() {}
void MainMenuDraw() {}
void InventoryUpdate() {}
void InventoryDraw() {}
void CreditsUpdate() {}
void CreditsDraw() {}
void DemoEndUpdate() {}
void DemoEndRender() {}
void QuitGame() {}
void LoadGuiResources() {}
void FreeGuiResources() {}
void ApplyDialogBlending() {}
void LoadStrArray(const char*) {}
void FreeStrArray() {}
const char* GetText(int) { return ""; }
Fighter* SelectedHero() { return nullptr; }
void Dialog_SetBlending(const char*) {}
void GUI_Lang(const char*) {}

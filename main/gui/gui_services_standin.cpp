// Stand-in for the interface subsystem: no screens (the text table is main/gui/strarray).
#include "core/rdzen/state_reset.h"
#include "core/standin_calls.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_standin_hooks.h"
#include "main/main_loop.h"

constinit int32_t ShadowOption = 1;
constinit uint8_t BottomPanelShown = 0;
constinit int32_t BottomPanelHeight = 50;
constinit int32_t gui_panorama = 0;
constinit int32_t gui_panorama_height = 0;
constinit int32_t walkMode = 0;

namespace {
constinit GuiDouble* installedDouble = nullptr;

const StateReset guiReset(ResetLayer::kGame, [] {
  installedDouble = nullptr;
  ShadowOption = 1;
  BottomPanelShown = 0;
  BottomPanelHeight = 50;
  gui_panorama = 0;
  gui_panorama_height = 0;
  walkMode = 0;
});
// The world reset's last step clears the signature picture's flags; the stand-in keeps none.
const StateReset signatureReset(
    ResetLifetime::kGame, ResetLayer::kInterface, "signature picture", [] { HideSignature(); },
    [] { return std::string(); });
}  // namespace

void OpenMainMenu() {}
// Without the menu's screens, a level the console loaded takes over: the menu's way back to
// a running game.
void MainMenuUpdate() {
  if (CurrentLevel != nullptr) PushGameMode(MODE_LEVEL);
}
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
void GuiFollowCamera() {}
void GuiHandleInput() {}
void GuiTick() {}
void GuiDrawScene() {}
void GuiDrawOverScene() {}
void GuiDraw() {}
void GuiDrawFinal() {}
void SetGuiDouble(GuiDouble* double_) { installedDouble = double_; }

void DisableGui() {
  if (installedDouble != nullptr) installedDouble->DisableGui();
  gui_panorama = 0;
}
void EnableGui() {
  if (installedDouble != nullptr) installedDouble->EnableGui();
  RefreshHeroList();
}
void OpenAdvCutscene() {
  if (installedDouble != nullptr) installedDouble->OpenAdvCutscene();
}
void OpenSafeGui() {
  if (installedDouble != nullptr) installedDouble->OpenSafeGui();
}
void OpenCmbGameOver() {
  if (installedDouble != nullptr) installedDouble->OpenCmbGameOver();
}
void OpenMonstersTask(int32_t mode) {
  if (installedDouble != nullptr) installedDouble->OpenMonstersTask(mode);
}
void OpenCmbWaitForEnd() {
  if (installedDouble != nullptr) installedDouble->OpenCmbWaitForEnd();
}
void StartDialog(const char* speaker, const char* dialogFile, const char* third, int32_t push,
                 int32_t flag) {
  if (installedDouble != nullptr)
    installedDouble->StartDialog(speaker, dialogFile, third, push, flag);
}
void FocusCameraOn(GameObject* object) {
  if (installedDouble != nullptr) installedDouble->FocusCameraOn(object);
}
void ResetGuiState() { gui_panorama = 0; }
int32_t IsCutsceneActive() { return 0; }
void ShowSignature(int32_t frame) {
  if (installedDouble != nullptr) installedDouble->ShowSignature(frame);
}
int32_t SignatureShown() { return 0; }
void HideSignature() {
  if (installedDouble != nullptr) installedDouble->HideSignature();
  NoteStandInCall("HideSignature");
}
void HeroDoAdventureAction(GameObject&, int32_t, const char* text) {
  NoteStandInCall("HeroDoAdventureAction", text);
}
void Dialog_SetBlending(const char*) {}
void GUI_Lang(const char*) {}

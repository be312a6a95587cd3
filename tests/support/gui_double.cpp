#include "tests/support/gui_double.h"

#include "tests/support/double_chain.h"

namespace {
using Chain = DoubleChain<GuiServices, Gui, SetGuiServices>;
}  // namespace

GuiDouble::GuiDouble() { Chain::Add(this); }
GuiDouble::~GuiDouble() { Chain::Remove(this); }
GuiServices& GuiDouble::Next() const { return Chain::Below(this); }

void GuiDouble::OpenMainMenu() { Next().OpenMainMenu(); }
void GuiDouble::MainMenuUpdate() { Next().MainMenuUpdate(); }
void GuiDouble::MainMenuDraw() { Next().MainMenuDraw(); }
void GuiDouble::InventoryUpdate() { Next().InventoryUpdate(); }
void GuiDouble::InventoryDraw() { Next().InventoryDraw(); }
void GuiDouble::CreditsUpdate() { Next().CreditsUpdate(); }
void GuiDouble::CreditsDraw() { Next().CreditsDraw(); }
void GuiDouble::DemoEndUpdate() { Next().DemoEndUpdate(); }
void GuiDouble::DemoEndRender() { Next().DemoEndRender(); }
void GuiDouble::OpenCredits() { Next().OpenCredits(); }
void GuiDouble::OpenDemoEnd() { Next().OpenDemoEnd(); }
void GuiDouble::LoadGuiResources() { Next().LoadGuiResources(); }
void GuiDouble::FreeGuiResources() { Next().FreeGuiResources(); }
void GuiDouble::ApplyDialogBlending() { Next().ApplyDialogBlending(); }
void GuiDouble::GuiFollowCamera() { Next().GuiFollowCamera(); }
void GuiDouble::GuiHandleInput() { Next().GuiHandleInput(); }
void GuiDouble::GuiTick() { Next().GuiTick(); }
void GuiDouble::GuiDrawScene() { Next().GuiDrawScene(); }
void GuiDouble::GuiDrawOverScene() { Next().GuiDrawOverScene(); }
void GuiDouble::GuiDraw() { Next().GuiDraw(); }
void GuiDouble::GuiDrawFinal() { Next().GuiDrawFinal(); }
void GuiDouble::DisableGui() { Next().DisableGui(); }
void GuiDouble::EnableGui() { Next().EnableGui(); }
void GuiDouble::ResetGuiState() { Next().ResetGuiState(); }
int32_t GuiDouble::IsCutsceneActive() { return Next().IsCutsceneActive(); }
void GuiDouble::OpenAdvCutscene() { Next().OpenAdvCutscene(); }
void GuiDouble::OpenSafeGui() { Next().OpenSafeGui(); }
void GuiDouble::OpenCmbGameOver() { Next().OpenCmbGameOver(); }
void GuiDouble::OpenMonstersTask(int32_t mode) { Next().OpenMonstersTask(mode); }
void GuiDouble::OpenCmbWaitForEnd() { Next().OpenCmbWaitForEnd(); }
void GuiDouble::OpenCmbVictory() { Next().OpenCmbVictory(); }
void GuiDouble::RefreshCombatWalkRange(Fighter* fighter) { Next().RefreshCombatWalkRange(fighter); }
void GuiDouble::BeginPlayerTurn() { Next().BeginPlayerTurn(); }
void GuiDouble::StartHeroCounterAttack(Fighter* hero) { Next().StartHeroCounterAttack(hero); }
void GuiDouble::DrawTileFrame(int32_t col, int32_t row, int32_t style, float red, float green,
                              float blue, float height) {
  Next().DrawTileFrame(col, row, style, red, green, blue, height);
}
void GuiDouble::OpenHeroStats(int32_t x, int32_t y, Fighter* hero, int32_t slide, int32_t points) {
  Next().OpenHeroStats(x, y, hero, slide, points);
}
void GuiDouble::UpdateAmmoCount(int32_t force) { Next().UpdateAmmoCount(force); }
void GuiDouble::StartDialog(const char* speaker, const char* dialogFile, const char* third,
                            int32_t push, int32_t flag) {
  Next().StartDialog(speaker, dialogFile, third, push, flag);
}
void GuiDouble::ShowDialogLine(int32_t line) { Next().ShowDialogLine(line); }
int32_t GuiDouble::AdvanceDialog() { return Next().AdvanceDialog(); }
int32_t GuiDouble::NextDialogLine() { return Next().NextDialogLine(); }
void GuiDouble::SetDialogSpeakerMarker(int32_t on) { Next().SetDialogSpeakerMarker(on); }
void GuiDouble::FocusCameraOn(GameObject* object) { Next().FocusCameraOn(object); }
void GuiDouble::ShowSignature(int32_t frame) { Next().ShowSignature(frame); }
void GuiDouble::HideSignature() { Next().HideSignature(); }
int32_t GuiDouble::SignatureShown() { return Next().SignatureShown(); }
void GuiDouble::DoAdventureAction(GameObject& hero, int32_t kind, const char* text) {
  Next().DoAdventureAction(hero, kind, text);
}
int32_t GuiDouble::IsItemInHeroList(int32_t heroNameId, int32_t itemNameId) {
  return Next().IsItemInHeroList(heroNameId, itemNameId);
}
void GuiDouble::DrawText(Font3D* font, const char* text, int32_t x, int32_t y, uint32_t colour,
                         int32_t flags, float scale) {
  Next().DrawText(font, text, x, y, colour, flags, scale);
}
void GuiDouble::DrawTextCentered(int32_t x, int32_t y, float scale, Font3D* font, const char* text,
                                 uint32_t colour, int32_t flags) {
  Next().DrawTextCentered(x, y, scale, font, text, colour, flags);
}

void Font3DRecorder::DrawText(Font3D*, const char* text, int32_t x, int32_t y, uint32_t colour,
                              int32_t, float scale) {
  calls.push_back({text != nullptr ? text : "", x, y, colour, scale, false});
}
void Font3DRecorder::DrawTextCentered(int32_t x, int32_t y, float scale, Font3D*, const char* text,
                                      uint32_t colour, int32_t) {
  calls.push_back({text != nullptr ? text : "", x, y, colour, scale, true});
}

int32_t DialogAnswers::AdvanceDialog() {
  Next().AdvanceDialog();
  return advance;
}
int32_t DialogAnswers::NextDialogLine() {
  Next().NextDialogLine();
  return next;
}

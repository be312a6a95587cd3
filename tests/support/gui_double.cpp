/*
 * Passes interface calls down a chain of doubles, so that a test overrides just the calls it cares
 * about. A GuiDouble joins the chain in its constructor and leaves it in its destructor; in
 * between, its methods hand each call to Next with the same arguments and return the answer.
 * Font3DRecorder nests in a similar way through one file-level pointer, which the text hook reads
 * for each text. DialogAnswers forwards a call but replaces its result, while HeroStatsNotes notes
 * the call and stops it.
 */
#include "tests/support/gui_double.h"

#include <cstdio>

#include "core/standin_calls.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gui/font/font3d.h"
#include "tests/support/double_chain.h"

namespace {
using Chain = DoubleChain<GuiServices, Gui, SetGuiServices>;
}  // namespace

// The double joins while only its GuiDouble part exists, so a call made from within Add would
// reach the forwarding here and not a derived override.
GuiDouble::GuiDouble() { Chain::Add(this); }
// A derived class's own members are already destroyed when this takes the double out, so the
// interface must not be called while a double is being destroyed.
GuiDouble::~GuiDouble() { Chain::Remove(this); }
// The interface below is looked up on each call and no pointer to it is kept here, so there is
// none to update when another double comes or goes.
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
void GuiDouble::RefreshCombatWalkRange() { Next().RefreshCombatWalkRange(); }
void GuiDouble::BeginPlayerTurn() { Next().BeginPlayerTurn(); }
void GuiDouble::StartHeroCounterAttack(Fighter* hero) { Next().StartHeroCounterAttack(hero); }
void GuiDouble::DrawTileFrame(float red, float green, float blue, float alpha, int32_t col,
                              int32_t row, int32_t style) {
  Next().DrawTileFrame(red, green, blue, alpha, col, row, style);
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
void GuiDouble::DoAdventureAction(GameObject& hero, int32_t kind, const char* text) {
  Next().DoAdventureAction(hero, kind, text);
}
int32_t GuiDouble::IsItemInHeroList(int32_t heroNameId, int32_t itemNameId) {
  return Next().IsItemInHeroList(heroNameId, itemNameId);
}
namespace {
// The recorder that receives the texts, or null while none lives. The hook is a free function and
// finds its recorder through this.
Font3DRecorder* recording = nullptr;

void RecordText(const Font3D&, const char* text, uint32_t colour, int32_t inPlace, float x, float y,
                float scale, bool centred) {
  if (recording == nullptr) return;
  // A null text is stored as an empty string, because a std::string cannot be built from null.
  recording->calls.push_back({text != nullptr ? text : "", x, y, colour, inPlace, scale, centred});
  // The observer gets the stored entry, which is already the last one in `calls`. The reference
  // holds only until the next text is recorded, since the vector may then move its entries.
  if (recording->observe) recording->observe(recording->calls.back());
}
}  // namespace

// Recorders nest: a newer one takes all the texts until it is destroyed, and the older one then
// goes on. They have to end in the reverse order of their creation, as local variables do.
Font3DRecorder::Font3DRecorder() : previousFont(GameFont3D), previous(recording) {
  if (GameFont3D == nullptr) GameFont3D = &font;
  recording = this;
  SetFont3DTextHook(RecordText);
}
Font3DRecorder::~Font3DRecorder() {
  recording = previous;
  // Only the outermost recorder removes the hook; an inner one leaves it in place for the recorder
  // it hands back to.
  if (previous == nullptr) SetFont3DTextHook(nullptr);
  // A font that was put in place in the meantime stays, since only this recorder's own font is
  // replaced.
  if (GameFont3D == &font) GameFont3D = previousFont;
}

int32_t DialogAnswers::AdvanceDialog() {
  // The step below still happens, but its answer is dropped for the public field, which a test may
  // change between calls.
  Next().AdvanceDialog();
  return advance;
}
int32_t DialogAnswers::NextDialogLine() {
  Next().NextDialogLine();
  return next;
}

void HeroStatsNotes::OpenHeroStats(int32_t x, int32_t y, Fighter* hero, int32_t slide,
                                   int32_t points) {
  char argument[96];
  // With no hero at 10, 20, slide 1 and 3 points the note reads "(none) 10 20 1 3". A text longer
  // than the buffer is cut off by snprintf.
  snprintf(argument, sizeof argument, "%s %d %d %d %d",
           hero != nullptr ? hero->GetName() : "(none)", x, y, slide, points);
  NoteStandInCall("OpenHeroStats", argument);
}

/*
 * Passes the tick's and the frame's calls on to the screen in CurrentGuiProc and adds what all
 * screens share: the global keys, letting go of a dying selected hero, the letterbox and the
 * signature. The pointer is tested at each call, since a key or a screen's own step can change the
 * current screen in between. Modal screens are recognised by comparing that pointer with the
 * members of Screens().
 */
#include "main/gui/gui_dispatch.h"

#include "core/debug_flags.h"
#include "core/gr2d/kanwa/kanwa.h"
#include "core/input.h"
#include "core/mat3.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_signature.h"
#include "main/gui/gui_system.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/script/scriptlets/scriptlets.h"
#include "main/sound/objects/sound.h"
#include "renderapi/render_system.h"
#include "renderapi/renderer_switch.h"
#include "renderapi/screen_rects.h"

namespace {

constexpr int32_t kCreditsKey = 'c';
constexpr int32_t kBarWidth = 640;
constexpr int32_t kScreenBottom = 479;

// The give window closes itself on Esc, so the key must not open the menu there as well.
bool EscOpensMenu() {
  const GuiScreens& s = Screens();
  const GUI_Proc* current = CurrentGuiProc;
  return current != &s.giveMan && current != &s.demoEnd && current != &s.credits;
}

}  // namespace

void HandleGuiGlobalKeys(uint8_t edition) {
  if (EscOpensMenu() && KeyPressed(kKeyEsc) != 0) {
    Sound().StartSound("click", ZeroVec3, 1.0f);
    Gui().OpenMainMenu();
  }
  if (KeyPressed(kKeySpace) != 0) {
    // Space toggles the game box only in free play; during a scriptlet or a modal screen it skips,
    // and only in edition 0.
    if (ScriptletRunning() == 0 && IsModalGuiActive() == 0)
      GameBoxShown = GameBoxShown != 0 ? 0 : 1;
    else if (edition == 0)
      SkipScriptlet();
  }
}

void GuiFollowCamera() {
  GameBoxScrollRoom = 0;
  if (CurrentGuiProc != nullptr) CurrentGuiProc->FollowCamera();
}

void GuiHandleInput() {
  // The global keys come before the screen's Update. The other way round, Esc could close the give
  // window and then open the main menu with the same press.
  HandleGuiGlobalKeys(DemoEdition);
  if (CurrentGuiProc != nullptr) CurrentGuiProc->Update();
  if (DebugMode != 0 && KeyPressed(kCreditsKey) != 0) Gui().OpenCredits();
}

void GuiTick() {
  Fighter* selected = SelectedHero();
  // A hero marked for deletion is deselected and the list rebuilt before the screen's Tick, so the
  // screen does not work with an object about to be deleted.
  if (selected != nullptr && selected->to_kill != 0) {
    SelectHero(nullptr);
    RefreshHeroList();
  }
  if (CurrentGuiProc != nullptr) CurrentGuiProc->Tick();
}

void GuiDrawScene() {
  if (CurrentGuiProc != nullptr) CurrentGuiProc->DrawScene();
}

void GuiDrawOverScene() {
  if (CurrentGuiProc != nullptr) CurrentGuiProc->DrawOverScene();
}

void GuiDraw() {
  if (CurrentGuiProc != nullptr) CurrentGuiProc->Draw();
  // Follows the screen's own drawing so that the bars cover it; the signature then goes on top of
  // the bars.
  DrawLetterbox();
  DrawSignature();
}

void GuiDrawFinal() {
  if (SignatureShown()) DrawSignatureFades();
  if (CurrentGuiProc != nullptr) CurrentGuiProc->DrawFinal();
}

void DrawLetterbox() {
  if (gui_panorama == 0) return;
  const int32_t h = gui_panorama_height;
  if (IsSoftwareRenderer() == 0) {
    DarkenRect(0, 0, kBarWidth, h, 1.0f);
    // The extra row makes the bar reach the last screen row: a height of 60 starts at row 419 and
    // covers 61 rows, up to 479.
    DarkenRect(0, kScreenBottom - h, kBarWidth, h + 1, 1.0f);
    return;
  }
  // The software renderer fills the bars straight into the screen canvas and skips them when there
  // is none.
  Kanwa* screen = GetScreenCanvas();
  if (screen == nullptr) return;
  screen->FillRect(0, 0, kBarWidth, h, 0);
  screen->FillRect(0, kScreenBottom - h, kBarWidth, h + 1, 0);
}

int32_t IsModalGuiActive() {
  const GuiScreens& s = Screens();
  const GUI_Proc* current = CurrentGuiProc;
  return current != nullptr &&
                 (current == &s.cutscene || current == &s.dialogs || current == &s.cmbGameOver)
             ? 1
             : 0;
}

int32_t IsCutsceneActive() { return ScriptletRunning() != 0 || IsModalGuiActive() != 0 ? 1 : 0; }

// GUI_CmbGameOver: the level fades out, its last frame stays, and the player reloads the
// "battle" save or goes back to the main menu.
#include <string>

#include "core/gr2d/kanwa/pixel_format.h"
#include "core/input.h"
#include "core/rdzen/state_reset.h"
#include "core/ut/game_log.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/level_change.h"
#include "main/gameobj/gameobj/report_message.h"
#include "main/gameobj/gameobj/save_games.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/combat_end_screens.h"
#include "main/gui/combat_screens.h"
#include "main/gui/combat_shared.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_system.h"
#include "main/gui/gui_tunables.h"
#include "main/other/datafile_amiga/resource_path.h"
#include "main/sound/music_player.h"
#include "main/sound/objects/sound.h"
#include "renderapi/compositor.h"
#include "renderapi/render_system.h"
#include "renderapi/renderer_switch.h"

namespace {

// Ends a lost fight in two phases governed by the countdown. While it runs, Update only counts; at
// zero it starts the music, fades the level, copies the last frame into a picture and marks the
// countdown as frozen. From then on Update reads mouse and keys for the two choices, Draw shows
// the picture and DrawFinal writes the options over it. Reload and BackToMenu both release the
// picture, which also turns the final pass off.
constexpr int32_t kCountdown = 90, kFrozen = -10;
constexpr int32_t kFadeTicks = 60;
constexpr int32_t kMusicSlot = 2, kMusicFade = 30;
constexpr int32_t kReloadRowBottom = 339;
constexpr int32_t kGameOverText = 500, kChooseText = 531, kReloadText = 532, kMenuText = 533;
constexpr float kCaptionScale = 2.25f, kGameOverAlpha = 155.0f, kChoiceAlpha = 200.0f;
constexpr int32_t kSaveKind = 9;
constexpr int32_t kTitleLimit = 29;
constexpr int32_t kGrabWidth = 640, kGrabHeight = 480;
constexpr int32_t kKeyUp = 140, kKeyDown = 141;

GUI_CmbGameOver& GameOver() { return Screens().cmbGameOver; }

// The end of a run forgets the picture: the display's own reset has freed its sprite slot.
const StateReset gameOverReset(ResetLayer::kInterface, [] {
  GUI_CmbGameOver& over = GameOver();
  // Must come before FreePicture, which would otherwise free the slot a second time.
  over.spriteSlot = -1;
  over.FreePicture();
});

bool Pressed(int32_t key) { return KeyPressed(key) != 0; }

}  // namespace

void OpenCmbGameOver() { GameOver().Open(); }

void GUI_CmbGameOver::Open() {
  // When the screen is already current, OpenOver is skipped, so it is not stacked over itself.
  if (CurrentGuiProc != this && !OpenOver(*this, *this)) return;
  GameLogPrintf("Combat: game over");
  // One picture per opening: a second opening freezes a new one.
  FreePicture();
  choice = lastChoice = 1;
  countdown = kCountdown;
  lastMouseX = MouseX;
  lastMouseY = MouseY;
}

void GUI_CmbGameOver::FreezePicture() {
  FreePicture();
  FrameBufferLock lock{};
  int32_t pitch = 0;
  // A failed lock leaves no picture and the final pass off, as FreePicture has just set them.
  if (LockFrameBuffer(&lock, &pitch, 1, 0) == 0) return;
  Kanwa* screen = GetScreenCanvas();
  const bool software = IsSoftwareRenderer() != 0;
  const int32_t w = software && screen != nullptr ? screen->width : kGrabWidth;
  const int32_t h = software && screen != nullptr ? screen->height : kGrabHeight;
  if (!software || screen != nullptr) {
    // The canvas works on this vector's memory, so the vector gets its size before Attach. The
    // pitch is in bytes: 640 pixels of 2 bytes make 1280.
    pixels.assign(size_t(w) * size_t(h), 0);
    canvas.Reset();
    canvas.Attach(pixels.data(), w, h, w * 2, ScreenPixelFormat);
    if (software)
      canvas.CopyRegion(0, 0, *screen, 0, 0, w, h);
    else
      GrabScreen(pixels.data());
  }
  UnlockFrameBuffer(&lock);
  // Only the GL path needs a sprite slot; the software path copies from the canvas in Draw.
  if (!software && !pixels.empty()) spriteSlot = CreateSpriteSlotFromPixels(&canvas);
  GuiFinalPass = 1;
}

void GUI_CmbGameOver::FreePicture() {
  if (spriteSlot >= 0 && IsSoftwareRenderer() == 0) FreeSpriteSlot(spriteSlot);
  spriteSlot = -1;
  // The canvas lets go before the pixels are released. clear() alone would keep the capacity,
  // 614400 bytes for a 640 x 480 frame, hence the request to shrink.
  canvas.Reset();
  pixels.clear();
  pixels.shrink_to_fit();
  GuiFinalPass = 0;
}

int32_t GUI_CmbGameOver::Update() {
  // From 90, ninety calls count down to 0 and return 0; the next one runs the fade.
  if (countdown > 0) {
    --countdown;
    return 0;
  }
  if (countdown == 0) {
    Sound().Play(TheMusicPlayer, kMusicSlot, "gameover", 1);
    Sound().SelectSlot(TheMusicPlayer, kMusicSlot, kMusicFade);
    // The fade runs before the freeze, so the picture holds the frame it ends on. The frozen value
    // then keeps this block from running again until the screen is reopened.
    RunLevelFadeOut(kFadeTicks);
    FreezePicture();
    countdown = kFrozen;
  }
  CombatGuiStep();
  // Only a moved mouse sets the choice, so a resting pointer does not undo the keys. A Y of 339
  // picks reload, 340 the menu.
  if (MouseX != lastMouseX || MouseY != lastMouseY) choice = MouseY <= kReloadRowBottom ? 1 : 0;
  lastMouseX = MouseX;
  lastMouseY = MouseY;
  // With two choices, up and down both simply switch to the other one.
  if (Pressed(kKeyUp) || Pressed(kKeyDown)) choice = choice != 0 ? 0 : 1;
  if (choice != lastChoice) Sound().StartSound("menu1", ZeroVec3, 1.0f);
  lastChoice = choice;
  if (MouseClicked(kMouseLeft) != 0 || Pressed(kKeyEnter)) {
    if (choice != 0)
      Reload();
    else
      BackToMenu();
  } else if (Pressed('y')) {
    Reload();
  } else if (Pressed('n')) {
    BackToMenu();
  }
  return 1;
}

bool GUI_CmbGameOver::Reload() {
  Sound().StartSound("click", ZeroVec3, 1.0f);
  const std::string slot = ResourcePath(kSaveKind, "battle");
  char level[kTitleLimit + 2] = {};
  // Checked before loading, so a missing or unreadable save leaves the world as it was. It also
  // fills the level name that ChangeLevel needs at the end.
  if (ReadSaveDescription(slot.c_str(), level, sizeof level) == 0) {
    ReportMessage("No battle save to reload (%s)", slot.c_str());
    return false;
  }
  if (!LoadGame(slot.c_str())) {
    // A failure after the save's check has replaced part of the world: nothing of it is kept.
    if (LastLoadReplacedWorld()) {
      FreePicture();
      ResetWorld();
      GameInProgress = 0;
      Gui().OpenMainMenu();
    }
    return false;
  }
  // Freed only after a successful load, so a failure that left the world alone keeps the screen as
  // it was.
  FreePicture();
  FadeLevel = 1.0f;
  // Fades from 1 to 0 in steps of 0.05, twenty in all.
  StartFade(0.0f, -0.05f);
  ChangeLevel(level, 0, 0);
  return true;
}

void GUI_CmbGameOver::BackToMenu() {
  Sound().StartSound("click", ZeroVec3, 1.0f);
  FreePicture();
  CurrentLevel = nullptr;
  // The level and the running-game flag are cleared before the menu opens.
  GameInProgress = 0;
  Gui().OpenMainMenu();
}

void GUI_CmbGameOver::Draw() {
  if (countdown != kFrozen || pixels.empty()) return;
  if (IsSoftwareRenderer() == 0) {
    DrawSpriteFrame(spriteSlot, 0, 0, 0, nullptr);
    return;
  }
  if (Kanwa* screen = GetScreenCanvas())
    screen->CopyRegion(0, 0, canvas, 0, 0, canvas.width, canvas.height);
}

void GUI_CmbGameOver::DrawOverScene() {
  // The caption appears at countdown 1, just before the fade, and stays, since the frozen value is
  // also below 2.
  if (countdown > 1) return;
  DrawCaption3D(kGameOverText, cftGameOver, PulsingAlpha(kGameOverAlpha), 220, kCaptionScale);
}

void GUI_CmbGameOver::DrawFinal() {
  DrawCaption3D(kChooseText, cftGameOverChoose, kChoiceAlpha, 300, 1.0f);
  const bool reload = choice != 0;
  DrawCaption3D(kReloadText, reload ? cftGameOverSelected : cftGameOverChoose, kChoiceAlpha, 330,
                reload ? 0.6f : 0.5f);
  DrawCaption3D(kMenuText, reload ? cftGameOverChoose : cftGameOverSelected, kChoiceAlpha, 355,
                reload ? 0.5f : 0.6f);
}

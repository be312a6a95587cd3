// GUI_CmbVictory: the victory caption over the frozen battle, then the report.
#include "core/input.h"
#include "core/ut/game_log.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/combat_end_screens.h"
#include "main/gui/combat_screens.h"
#include "main/gui/combat_shared.h"
#include "main/gui/gui_system.h"
#include "main/gui/gui_tunables.h"
#include "main/sound/music_player.h"
#include "main/sound/objects/sound.h"
#include "main/weapons/weapon.h"

namespace {

constexpr int32_t kDistractorClass = 18;
// kMusicStarted has to be negative: it then fails both startDelay tests in Update, and the music
// starts once.
constexpr int32_t kStartDelay = 90, kShowTicks = 150, kMusicStarted = -10;
constexpr int32_t kVictoryText = 501;
constexpr int32_t kMusicSlot = 2, kMusicFade = 30;
constexpr float kCaptionScale = 2.25f;
constexpr float kVictoryAlpha = 150.0f;

}  // namespace

void OpenCmbVictory() { Screens().cmbVictory.Open(); }

void GUI_CmbVictory::Open() {
  // This runs before OpenOver, so these weapons are switched on even when the screen does not
  // open.
  ForEachWorldObject([](GameObject& object) {
    auto* weapon = object.IsWeapon() != 0 ? dynamic_cast<Weapon*>(&object) : nullptr;
    if (weapon == nullptr || weapon->classType == nullptr || *weapon->classType != kDistractorClass)
      return;
    weapon->enabled = 1;
    if (weapon->place != nullptr) *weapon->place = 1;
  });
  if (!OpenOver(*this, *this)) return;
  GameLogPrintf("Combat: victory");
  startDelay = kStartDelay;
  showCountdown = kShowTicks;
}

// The first 90 calls count the delay down and return 0; the 91st starts the music. Without a click
// the screen closes at call 241, when showCountdown has gone from 150 to -1.
int32_t GUI_CmbVictory::Update() {
  if (startDelay > 0) {
    --startDelay;
    return 0;
  }
  if (startDelay == 0) {
    Sound().Play(TheMusicPlayer, kMusicSlot, "victory", 1);
    Sound().SelectSlot(TheMusicPlayer, kMusicSlot, kMusicFade);
    startDelay = kMusicStarted;
  }
  CombatGuiStep();
  --showCountdown;
  if (showCountdown < 0 || MouseClicked(kMouseLeft) != 0) {
    // The previous screen is put back before the report opens.
    ReturnToPrevious(*this);
    Screens().combatRaport.Open();
  }
  return 1;
}

void GUI_CmbVictory::DrawOverScene() {
  if (startDelay > 0) return;
  // The alpha runs from 60 at a flash value of 0 up to 150 from 0.3 on.
  DrawCaption3D(kVictoryText, cftVictory, PulsingAlpha(kVictoryAlpha), 240, kCaptionScale);
}

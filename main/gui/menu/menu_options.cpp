/*
 * Carries out menu choices: starts a new game, opens the credits and demo-end screens, and passes
 * sound and video settings on. Each volume handler applies the new level first, then compares it
 * with the last one kept in Previous, so sound is stopped or started only when the value crosses
 * between 0 and above. The new value is stored last, because the comparison still needs the old
 * one.
 */
#include "main/gui/menu/menu_options.h"

#include "core/rdzen/state_reset.h"
#include "core/startup_globals.h"
#include "main/game_modes.h"
#include "main/gameobj/gameobj/level_change.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_system.h"
#include "main/gui/main_menu.h"
#include "main/sound/music_player.h"
#include "main/sound/objects/sound.h"
#include "main/sound/sound_effects.h"
#include "main/sound/sound_task.h"
#include "main/user_settings.h"

// The location a new game enters after the opening movie (the sample data's courtyard).
const char kFirstLocation[] = "01_port";

namespace {

constexpr int32_t kUnset = -2;

// The values the volume handlers last had, kept over menu openings for the whole run.
struct PreviousVolumes {
  int32_t music = -1;
  int32_t sfx = kUnset;
  int32_t voice = kUnset;
};
PreviousVolumes Previous;
const StateReset previousReset(ResetLayer::kInterface, [] { Previous = PreviousVolumes(); });

}  // namespace

void MenuNewGame(int32_t) {
  gui_panorama = 0;
  Sound().PlayMovie("introkon.avi", 0, 0, 0);
  StartNewGame();
  ChangeLevel(kFirstLocation, 0, 0);
  CloseMainMenu();
  PushGameMode(MODE_LEVEL);
}

void MenuOpenCredits(int32_t) { Gui().OpenCredits(); }

void MenuOpenDemoEnd(int32_t) { Screens().demoEnd.Open(1); }

void SetMusicVolumeOption(int32_t v) {
  TheMusicPlayer.SetVolume(v);
  // The values 40, 0, 0, 30 pause once, at the first 0, and resume once, at 30.
  if (v == 0 && Previous.music != 0) TheMusicPlayer.Pause();
  if (v > 0 && Previous.music == 0) TheMusicPlayer.Resume();
  Previous.music = v;
}

void SetSfxVolumeOption(int32_t v) {
  Sound().SetSfxVolume(v * 0.01);
  // The first call takes its starting state from the real switch: -1 counts as on, 0 as off. With
  // effects off, a first value of 50 switches them on; with effects on it changes nothing.
  if (Previous.sfx == kUnset) Previous.sfx = SoundEffectsEnabled != 0 ? -1 : 0;
  if (v == 0 && Previous.sfx != 0) Sound().SetSoundEnabled(0);
  if (v > 0 && Previous.sfx == 0) Sound().SetSoundEnabled(1);
  Previous.sfx = v;
}

void SetVoiceVolumeOption(int32_t v) {
  TheMusicPlayer.SetVoiceVolume(v);
  if (Previous.voice == kUnset) Previous.voice = dialog_sound_control != 0 ? -1 : 0;
  if (v == 0 && Previous.voice != 0) dialog_sound_control = 0;
  if (v > 0 && Previous.voice == 0) dialog_sound_control = SoundAvailable != 0 ? 1 : 0;
  Previous.voice = v;
}

void SetShadowOption(int32_t i) {
  // The choice index is the reverse of the stored flag: choice 0 stores 1.
  if (i == 0) ShadowOption = 1;
  if (i == 1) ShadowOption = 0;
}

void SetVSyncOption(int32_t i) { VsyncSetting = i; }

/*
 * Gives callers one sound interface: the installed one, or gameSound while none is set. The
 * installed pointer is only borrowed, so its owner must outlive its use.
 */
#include "main/sound/sound_services.h"

#include "core/rdzen/state_reset.h"
#include "main/sound/game_sound.h"

constinit MusicPlayer TheMusicPlayer;

namespace {
constinit GameSound gameSound;
constinit SoundServices* installed = nullptr;
const StateReset soundServicesReset(ResetLayer::kSound, [] {
  installed = nullptr;
  TheMusicPlayer = MusicPlayer();
});
}  // namespace

SoundServices& Sound() { return installed != nullptr ? *installed : gameSound; }

void SetSoundServices(SoundServices* services) { installed = services; }

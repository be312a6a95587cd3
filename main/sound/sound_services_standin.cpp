// Stand-in for the sound subsystem: keeps the volumes, plays nothing.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/rdzen/state_reset.h"
#include "core/startup_globals.h"
#include "main/sound/sound_services.h"

constinit MusicPlayer TheMusicPlayer;

namespace {
struct SoundEffects {
  double volume = 1.0;
  int enabled = 0;
};
constinit SoundEffects effects;

const StateReset soundReset(ResetLayer::kSound, [] {
  TheMusicPlayer = MusicPlayer();
  effects = SoundEffects();
});
}  // namespace

int StartSoundTask() { return SoundAvailable ? 1 : 0; }
void StopSoundTask() {}
void SetSoundEnabled(int on) { effects.enabled = (on != 0 && SoundAvailable) ? 1 : 0; }
void SetSfxVolume(double volume) { effects.volume = std::clamp(volume, 0.0, 1.0); }
double GetSfxVolume() { return effects.volume; }
void UpdateSounds() {}
int StartSound(const char*, const Vec3&, float) { return -1; }
int32_t SoundsPlaying() { return 0; }
int PlayMovie(const char*) { return 0; }

void MusicPlayer::Resume() {}
void MusicPlayer::StopAll() {}
void MusicPlayer::SetVolume(int32_t percent) { musicVolume = percent; }

void MusicVolumeCommand(const char* text) {
  int volume = 100;
  if (text != nullptr) sscanf(text, "%d", &volume);
  TheMusicPlayer.SetVolume(volume);
}

void SoundVolumeCommand(const char* text) {
  if (text == nullptr) text = "";
  if (strcasecmp(text, "on") == 0) return SetSoundEnabled(1);
  if (strcasecmp(text, "off") == 0) return SetSoundEnabled(0);
  int percent = 100;
  sscanf(text, "%d", &percent);
  SetSfxVolume(percent * 0.01);
}

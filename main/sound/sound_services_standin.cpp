// Stand-in for the sound subsystem: keeps the volumes, plays nothing.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/startup_globals.h"
#include "main/sound/sound_services.h"

MusicPlayer TheMusicPlayer;

namespace {
double sfxVolume = 1.0;
int sfxEnabled = 0;
}  // namespace

int StartSoundTask() { return SoundAvailable ? 1 : 0; }
void StopSoundTask() {}
void SetSoundEnabled(int on) { sfxEnabled = (on != 0 && SoundAvailable) ? 1 : 0; }
void SetSfxVolume(double volume) { sfxVolume = std::clamp(volume, 0.0, 1.0); }
double GetSfxVolume() { return sfxVolume; }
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

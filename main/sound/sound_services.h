// What the rest of the game calls of the sound, music and movie subsystem.
// Until that subsystem is built, sound_services_standin.cpp backs these calls and plays nothing.
#pragma once

#include <cstdint>

struct Vec3;

int StartSoundTask();
void StopSoundTask();
void SetSoundEnabled(int on);
void SetSfxVolume(double volume);
double GetSfxVolume();
void UpdateSounds();
int StartSound(const char* name, const Vec3& position, float volumeFactor);
int32_t SoundsPlaying();
int PlayMovie(const char* name);

class MusicPlayer {
public:
  void Resume();
  void StopAll();
  void SetVolume(int32_t percent);

  int32_t musicVolume = 100;  // percent
  int32_t voiceVolume = 85;   // percent
};
extern MusicPlayer TheMusicPlayer;

// Console command handlers "mvol" and "svol".
void MusicVolumeCommand(const char* text);
void SoundVolumeCommand(const char* text);

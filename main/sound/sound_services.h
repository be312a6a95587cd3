// What the rest of the game calls of the sound, music and movie subsystem.
// Until that subsystem is built, sound_services_standin.cpp backs these calls and plays nothing
// (tests can let a double watch them, sound_standin_hooks.h).
#pragma once

#include <cstdint>

#include "core/mat3.h"

int StartSoundTask();
void StopSoundTask();
void SetSoundEnabled(int on);
void SetSfxVolume(double volume);
double GetSfxVolume();
// The 16 global channels and the music, once per logic tick.
void UpdateSounds();
// The channel index, or -1 when all 16 global channels are busy.
int StartSound(const char* name, const Vec3& position, float volumeFactor);
// A delayed-sound object in the world that plays the sound when its delay has run out; 1.
int PlaySoundDelayed(const char* name, int32_t delay, const Vec3& position, float volume);
void StopAllSounds();
int32_t SoundsPlaying();
// Plays the movie to its end, stopping music and sounds first; always 0. The three ints are
// the movie player's own options, passed on unchanged.
int PlayMovie(const char* name, int32_t a = 0, int32_t b = 0, int32_t c = 0);

class GameObject;
// A looping ambient sound object named `name` playing `sound` at a floor position; the caller
// adds it to the world. Null while the sound classes are not built.
GameObject* NewLoopingSound(const char* name, const char* sound, const Vec3& position);

class SoundClip;

// A positional sound: the global channel table holds 16, and every game object 16 of its own.
// A channel without a clip is free.
struct SoundChannel {
  // Frees the old clip first; then plays the sound only when the volume computed for the
  // listener exceeds 0.1, else the channel stays free.
  void Start(const char* name, const Vec3& at, float base, int32_t loop);
  // Frees a clip that stopped playing and sets finished; a free channel is left as it is.
  void Update();
  // Frees the clip; finished is set in every case.
  void Stop();
  void Release() { Stop(); }
  // Clip null, finished 0, keep-alive 0, owner null.
  void Reset();

  SoundClip* clip = nullptr;
  Vec3 position = {0.0f, 0.0f, 0.0f};
  float baseVolume = 0.0f;
  int32_t finished = 0;
  int32_t keepAlive = 0;  // 3 for looping sounds, refreshed by their owner
  const void* owner = nullptr;
};

class MusicPlayer {
 public:
  void Resume();
  void StopAll();
  void SetVolume(int32_t percent);
  // The same name already in the slot does nothing.
  void Play(const char* name, int32_t loop);
  // Slot 0, with the "_enemy" companion unless the name begins with "battle".
  void PlayByName(float start, const char* name, int32_t loop);
  void SelectSlot(int32_t slot, int32_t fade);
  float GetPlayPosition();
  void SkipVoice();

  int32_t musicVolume = 100;  // percent
  int32_t voiceVolume = 85;   // percent
};
extern MusicPlayer TheMusicPlayer;
// 1 when the track exists.
int MusicTrackExists(const char* name);

// Console command handlers "mvol" and "svol".
void MusicVolumeCommand(const char* text);
void SoundVolumeCommand(const char* text);

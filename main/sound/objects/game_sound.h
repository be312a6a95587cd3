// The game's own sound, the default of Sound() (sound.h). Its methods hand each call to the
// sound code (game_sound.cpp; two of them make game objects). Only the files that define these
// methods include this header.
#pragma once

#include "main/sound/sound_services.h"

class GameSound final : public SoundServices {
 public:
  int StartSoundTask() override;
  void StopSoundTask() override;
  void SetSoundEnabled(int on) override;
  void SetSfxVolume(double volume) override;
  double GetSfxVolume() override;
  void UpdateSounds() override;
  int StartSound(const char* name, const Vec3& position, float volumeFactor) override;
  int PlaySoundDelayed(const char* name, int32_t delay, const Vec3& position,
                       float volume) override;
  void StopAllSounds() override;
  int32_t SoundsPlaying() override;
  GameObject* NewLoopingSound(const char* name, const char* sound, const Vec3& position) override;
  void Start(SoundChannel& channel, const char* name, const Vec3& at, float base,
             int32_t loop) override;
  void Update(SoundChannel& channel) override;
  void Release(SoundChannel& channel) override;
  void Resume(MusicPlayer& music) override;
  void StopAll(MusicPlayer& music) override;
  void Play(MusicPlayer& music, int32_t slot, const char* name, int32_t once) override;
  void PlayByName(MusicPlayer& music, const char* name, int32_t loop, float position) override;
  void SelectSlot(MusicPlayer& music, int32_t slot, int32_t fade) override;
  void SkipVoice(MusicPlayer& music) override;
  int32_t ActiveMusicSlot(MusicPlayer& music) override;
  int MusicTrackExists(const char* name) override;
  int PlayMovie(const char* name, int32_t a, int32_t b, int32_t c) override;
};

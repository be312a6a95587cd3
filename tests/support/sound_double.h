// Doubles of sound, music and movies (main/sound/sound_services.h). A SoundDouble installs
// itself, and every call it does not override goes on to the sound below it (an older double,
// else the game's own, whose stand-ins play nothing); the destructor takes it out again. Header
// and source here; the programs that use them link the game.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "main/sound/sound_services.h"

class SoundDouble : public SoundServices {
 public:
  SoundDouble();
  ~SoundDouble() override;
  SoundDouble(const SoundDouble&) = delete;
  SoundDouble& operator=(const SoundDouble&) = delete;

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

 protected:
  // The sound below this double.
  SoundServices& Next() const;
};

// Notes, as the sound's stand-ins noted them before the sound was built (core/standin_calls.h),
// the calls the callers' tests watch: StartSound (name), PlaySoundDelayed ("name delay") and the
// music player's Play, PlayByName (name) and SelectSlot (slot); every call then goes on to the
// sound below.
class NotingSound : public SoundDouble {
 public:
  int StartSound(const char* name, const Vec3& position, float volumeFactor) override;
  int PlaySoundDelayed(const char* name, int32_t delay, const Vec3& position,
                       float volume) override;
  void Play(MusicPlayer& music, int32_t slot, const char* name, int32_t once) override;
  void PlayByName(MusicPlayer& music, const char* name, int32_t loop, float position) override;
  void SelectSlot(MusicPlayer& music, int32_t slot, int32_t fade) override;
};

// Sound a test steers, over the sound below (whose clips it uses: as with sound off, a clip it
// lets go is freed by the channel's next update). listenerVolume is the volume every start
// computes for the listener; below 0 it is the base volume, as for a sound at the origin. With
// clipsPlay, started clips play until FinishClip, looping ones for three updates unless their
// owner refreshes them. tracks are the music tracks that exist (case aside).
class TestSound : public SoundDouble {
 public:
  void Start(SoundChannel& channel, const char* name, const Vec3& at, float base,
             int32_t loop) override;
  void Update(SoundChannel& channel) override;
  void Release(SoundChannel& channel) override;
  int MusicTrackExists(const char* name) override;

  // The channel's clip stops playing; the next update frees it.
  void FinishClip(const SoundChannel& channel);
  // Clips started through this double and not yet freed.
  int32_t ClipsHeld() const { return int32_t(playing_.size()); }

  float listenerVolume = -1.0f;
  bool clipsPlay = false;
  std::vector<std::string> tracks;

 private:
  std::map<const SoundClip*, bool> playing_;
};

// What the rest of the game calls of sound, music and movies: one interface, reached through
// Sound(), with the records the game holds (a game object's sound channels, the music player).
// The game's own implementation is GameSound (main/sound/objects/game_sound.h), which hands each
// call to the sound code (sound_channel.h, music_player.h, sound_task.h, movie_player.h). Tests
// install their doubles with SetSoundServices (tests/support/sound_double.h).
//
// A name of the form Class::Method becomes Method taking the object first
// (SoundChannel::Start is Start (channel, ...), MusicPlayer::Play is Play (music, ...)).
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "main/sound/music_player.h"
#include "main/sound/sound_channel.h"

class GameObject;

class SoundServices {
 public:
  virtual ~SoundServices() = default;

  // The sound task: 1 when sound runs.
  virtual int StartSoundTask() = 0;
  virtual void StopSoundTask() = 0;
  virtual void SetSoundEnabled(int on) = 0;
  virtual void SetSfxVolume(double volume) = 0;
  virtual double GetSfxVolume() = 0;

  // The 16 global channels and the music, once per logic tick.
  virtual void UpdateSounds() = 0;
  // The channel index, or -1 when all 16 global channels are busy.
  virtual int StartSound(const char* name, const Vec3& position, float volumeFactor) = 0;
  // A delayed-sound object in the world that plays the sound when its delay has run out; 1.
  virtual int PlaySoundDelayed(const char* name, int32_t delay, const Vec3& position,
                               float volume) = 0;
  virtual void StopAllSounds() = 0;
  virtual int32_t SoundsPlaying() = 0;
  // A looping ambient sound object named `name` playing `sound` at a floor position; the caller
  // adds it to the world.
  virtual GameObject* NewLoopingSound(const char* name, const char* sound,
                                      const Vec3& position) = 0;

  // A channel: Start frees the old clip first, then plays the sound only when the volume
  // computed for the listener exceeds 0.1, else the channel stays free. Update frees a clip
  // that stopped playing and sets finished (a free channel is left as it is); Release frees
  // the clip and sets finished in every case.
  virtual void Start(SoundChannel& channel, const char* name, const Vec3& at, float base,
                     int32_t loop) = 0;
  virtual void Update(SoundChannel& channel) = 0;
  virtual void Release(SoundChannel& channel) = 0;

  // The music player. Play loads a track into a slot without starting it (the same name already
  // there does nothing); PlayByName is a level's music in slot 0, with the "_enemy" companion
  // waiting in slot 1 when the name begins with "battle".
  virtual void Resume(MusicPlayer& music) = 0;
  virtual void StopAll(MusicPlayer& music) = 0;
  virtual void Play(MusicPlayer& music, int32_t slot, const char* name, int32_t once) = 0;
  virtual void PlayByName(MusicPlayer& music, const char* name, int32_t loop, float position) = 0;
  virtual void SelectSlot(MusicPlayer& music, int32_t slot, int32_t fade) = 0;
  virtual void SkipVoice(MusicPlayer& music) = 0;
  // The music player's active slot.
  virtual int32_t ActiveMusicSlot(MusicPlayer& music) = 0;
  // 1 when the track exists.
  virtual int MusicTrackExists(const char* name) = 0;

  // Plays the movie to its end or until the player interrupts it, stopping music and sounds
  // first; always 0. The three ints are passed on and have no effect.
  virtual int PlayMovie(const char* name, int32_t a, int32_t b, int32_t c) = 0;
};

// The game reaches it through Sound() and installs another through SetSoundServices
// (main/sound/objects/sound.h), beside its own implementation.

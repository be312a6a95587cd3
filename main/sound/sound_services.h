// What the rest of the game calls of sound, music and movies: one interface, reached through
// Sound(), with the records the game holds (a game object's sound channels, the music player's
// volumes). The game's own implementation is GameSound (game_sound.h). Until sound is built, its
// methods are stand-ins (sound_services_standin.cpp, each method listed in tools/standins.txt
// with what it waits for): the volumes are kept, nothing plays, and channels behave as with
// sound off (a started clip never loads and the channel's next update frees it). Tests install
// their doubles with SetSoundServices (tests/support/sound_double.h).
//
// When the sound code lands, it defines the GameSound methods it builds (a real file of this
// folder), deletes their stand-ins and their rows, and, once the stand-in file is empty, the
// file. A method defined twice does not link, and tools/check_standins.py fails when a listed
// stand-in's real code exists anywhere else.
//
// A name of the form Class::Method becomes Method taking the object first
// (SoundChannel::Start is Start (channel, ...), MusicPlayer::Play is Play (music, ...)).
#pragma once

#include <cstdint>

#include "core/mat3.h"

class GameObject;
class SoundClip;

// A positional sound: the global channel table holds 16, and every game object 16 of its own.
// A channel without a clip is free.
struct SoundChannel {
  // Clip null, finished 0, keep-alive 0, owner null.
  void Reset() {
    clip = nullptr;
    finished = 0;
    keepAlive = 0;
    owner = nullptr;
  }

  SoundClip* clip = nullptr;
  Vec3 position = {0.0f, 0.0f, 0.0f};
  float baseVolume = 0.0f;
  int32_t finished = 0;
  int32_t keepAlive = 0;  // 3 for looping sounds, refreshed by their owner
  const void* owner = nullptr;
};

// The music player's volumes, the settings' (percent).
struct MusicPlayer {
  int32_t musicVolume = 100;
  int32_t voiceVolume = 85;
};
extern MusicPlayer TheMusicPlayer;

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
  // adds it to the world. Null while the sound classes are not built.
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

  // The music player. Play: the same name already in the slot does nothing. PlayByName: slot 0,
  // with the "_enemy" companion unless the name begins with "battle".
  virtual void Resume(MusicPlayer& music) = 0;
  virtual void StopAll(MusicPlayer& music) = 0;
  virtual void Play(MusicPlayer& music, const char* name, int32_t loop) = 0;
  virtual void PlayByName(MusicPlayer& music, float start, const char* name, int32_t loop) = 0;
  virtual void SelectSlot(MusicPlayer& music, int32_t slot, int32_t fade) = 0;
  virtual void SkipVoice(MusicPlayer& music) = 0;
  // The music player's active slot.
  virtual int32_t ActiveMusicSlot(MusicPlayer& music) = 0;
  // 1 when the track exists.
  virtual int MusicTrackExists(const char* name) = 0;

  // Plays the movie to its end, stopping music and sounds first; always 0. The three ints are
  // the movie player's own options, passed on unchanged.
  virtual int PlayMovie(const char* name, int32_t a, int32_t b, int32_t c) = 0;
};

// The sound in use: the one installed, else the game's own.
SoundServices& Sound();
// Installs another sound (a test's double); null, and the state reset, put the game's own back.
void SetSoundServices(SoundServices* services);

// The music: Ogg Vorbis tracks of the voice data file in five named slots, switched between with
// a timed change-over; and the recorded dialogue lines, one at a time. Music and voices play at
// absolute volumes (the effects volume plays no part).
#pragma once

#include <cstdint>

class SoundClip;

constexpr int32_t kMusicSlots = 5;
constexpr int32_t kMusicSlotNameSize = 32;  // 31 characters are kept

enum MusicFadeState : int32_t {
  kMusicIdle = 0,
  kMusicPlaying = 1,
  kMusicLeaving = 2,   // the active slot's level runs down
  kMusicEntering = 3,  // the new slot plays, the level runs back up
};

struct MusicSlot {
  char name[kMusicSlotNameSize] = {};
  uint8_t once = 0;
  SoundClip* clip = nullptr;  // null when none (also for a missing track)
};

class MusicPlayer {
 public:
  // Loads "NAME.ogg" into the slot without starting it; the same name already there (as the slot
  // stores it, without regard to case) does nothing.
  void Play(int32_t slot, const char* name, int32_t once);
  // Loads the track into the slot and starts it there at once; the same name already there keeps
  // playing.
  void PlaySlotFaded(int32_t slot, const char* name, int32_t loop);
  // A level's music in slot 0; a name beginning with "battle" also loads "NAME_enemy" into slot
  // 1 for the enemy's turn. The position is not used.
  void PlayByName(const char* name, int32_t loop, float position);
  // A change-over to slot 0-3 when it is not the active one; a step <= 0 counts as 1.
  void SelectSlot(int32_t slot, int32_t step);
  // Once per logic tick (UpdateSounds): the change-over and the fade of a skipped voice line.
  void Update();
  void StopSlot(int32_t slot);
  // Every slot and the voice line freed.
  void StopAll();
  void Pause();
  void Resume();
  // 0..100; heard from the active track's next buffer.
  void SetVolume(int32_t volume);
  void SetVoiceVolume(int32_t volume);
  // NAME with its last three characters replaced by "ogg"; a missing line leaves the previous
  // one playing and answers false.
  bool PlayVoice(const char* name);
  void SkipVoice() { skipRequest = 1; }
  // The voice line's length in seconds, 0.0 without one.
  float GetVoiceTime() const;
  double GetPlayPosition() const { return 0.0; }

  int32_t musicVolume = 100;
  int32_t voiceVolume = 100;
  // Runs 100 -> 10 -> 100 during a change-over; kept as state only, never applied to the sound.
  int32_t changeOverLevel = 100;
  int32_t activeSlot = 0;  // callers read it to switch back later
  int32_t targetSlot = 0;  // -1 when none
  int32_t fadeState = kMusicIdle;
  int32_t voiceLevel = 100;
  int32_t skipRequest = 0;
  int32_t paused = 0;
  int32_t changeOverStep = 0;
  MusicSlot slots[kMusicSlots] = {};

 private:
  SoundClip* ActiveClip() const;
  void ApplyMusicVolume();
  void Switch();
};
extern MusicPlayer TheMusicPlayer;
// The voice line now playing; null when none.
extern SoundClip* VoiceClip;

// 1 when the voice data file holds "NAME.ogg".
int MusicTrackExists(const char* name);
// "mvol": a whole number (100 when it is not one) for MusicPlayer::SetVolume.
void MvolCommand(const char* text);

// Positional sound effects: WAV samples of the sound data file played on channels. StartSound
// takes a free channel of a table of 16 and derives volume and pan from where the emitter lies on
// the screen, following the view every tick; every game object carries 16 channels of its own;
// looping sounds live while their owner refreshes them.
#pragma once

#include <cstdint>

#include "core/mat3.h"

class SoundClip;

constexpr int32_t kSoundTableChannels = 16;

// One playing sound, in the table or in a game object. A channel without a clip is free.
struct SoundChannel {
  // Frees an old clip first; then plays the sound only when the volume computed for the
  // listener exceeds 0.1, else the channel stays free. A name without "." gets ".wav".
  void Start(const char* name, const Vec3& at, float base, int32_t loop);
  // Frees a clip that stopped playing (finished then 1); else the volume and pan follow the
  // view, and a looping sound not refreshed for 3 updates is stopped.
  void Update();
  // Frees the clip; finished is set in every case.
  void Stop();
  void Release() { Stop(); }
  // Clip null, finished 0, keep-alive 0, owner null; frees nothing.
  void Reset();

  SoundClip* clip = nullptr;
  Vec3 position = {0.0f, 0.0f, 0.0f};  // copied at the start
  float baseVolume = 0.0f;             // used for sounds at (0, 0, 0)
  int32_t finished = 0;                // 1 once the clip was freed
  int32_t keepAlive = 0;               // 3 for looping sounds, refreshed by their owner
  const void* owner = nullptr;         // keeps a looping sound alive; null for StartSound
};

// Where the listener sees a world position: its point on the 640x480 screen and the background
// view's scroll. The level installs it; without one every sound is at the view's centre.
struct SoundViewPoint {
  float x, y;
  float scrollX, scrollY;
};
using SoundProjection = SoundViewPoint (*)(const Vec3& position);
void SetSoundProjection(SoundProjection projection);

// In: *volume is the base volume. A position of exactly (0, 0, 0) keeps it, centred; any other
// takes its volume from its distance to the view's centre and its pan from the horizontal
// offset, within -0.8..+0.8.
void ComputeSoundVolumePan(const Vec3& position, float* volume, float* pan);

// Plays the sound once on the first free table channel: its index (also when the sound was too
// quiet to start), or -1 when all 16 hold a clip.
int StartSound(const char* name, const Vec3& position, float baseVolume);
// Starts or keeps alive the owner's looping sound on the table: its index, or -1 (tried again
// on the next tick).
int KeepLoopingSound(const char* name, const void* owner, const Vec3& position, float baseVolume);
// Every table channel of that owner that holds a clip.
void StopSoundsOf(const void* owner);
// All 16 table channels, and every looping sound of the objects' own channels (their next update
// frees them), so that nothing loops through a movie or a level change.
void StopAllSounds();
// While the table is in use: all 16 stopped, the table uninitialised (the sound shutdown).
void ShutdownChannels();
// Once per logic tick: the table's channels, SoundPoll, then the music player.
void UpdateSounds();
// The per-frame hook of the main menu and UpdateSounds; does nothing.
void SoundPoll();

// The table's channels (tests).
const SoundChannel& TableChannel(int32_t index);

// What tests set of the sound stand-in, which plays nothing: the volume a start computes and
// whether started clips keep playing. Goes with the stand-in when the sound subsystem is built.
#pragma once

#include <cstdint>

#include "core/mat3.h"

class GameObject;
struct SoundChannel;

// The volume every start computes for the listener; a negative value (the default) takes the
// base volume, as for a sound at the origin.
void SetStandInListenerVolume(float volume);
// 1: started clips play until FinishStandInClip; 0 (the default): sound is off, so a clip never
// loads and the channel's next update frees it.
void SetStandInClipsPlay(int32_t on);
// The channel's clip stops playing; the next update frees it.
void FinishStandInClip(SoundChannel& channel);
// Clips started and not yet freed.
int32_t StandInClipsHeld();
// The music tracks that exist (MusicTrackExists); none by default. The music calls are noted
// as stand-in calls (core/standin_calls.h).
void SetStandInMusicTracks(const char* const* names, int32_t count);

// A double told of the sound, music and movie calls with their arguments, in the order they are
// made; its answers replace the stand-in's. The channels keep the stand-in's bookkeeping.
class SoundDouble {
 public:
  virtual ~SoundDouble() = default;
  virtual int StartSound(const char* name, const Vec3& position, float volume) = 0;
  virtual void StartChannel(const char* name, const Vec3& position, float base, int32_t loop) = 0;
  virtual GameObject* NewLoopingSound(const char* name, const char* sound,
                                      const Vec3& position) = 0;
  virtual int PlayMovie(const char* name, int32_t a, int32_t b, int32_t c) = 0;
  virtual void PlayMusic(const char* name, int32_t loop) = 0;
  virtual void PlayMusicByName(float start, const char* name, int32_t loop) = 0;
  virtual void SelectMusicSlot(int32_t slot, int32_t fade) = 0;
};
// Null (and the state reset) leaves the stand-in alone again.
void SetSoundDouble(SoundDouble* double_);

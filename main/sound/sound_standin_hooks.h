// What tests set of the sound stand-in, which plays nothing: the volume a start computes and
// whether started clips keep playing. Goes with the stand-in when the sound subsystem is built.
#pragma once

#include <cstdint>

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

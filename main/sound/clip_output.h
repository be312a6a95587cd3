// The sound task's side of the clips: the device the clips play on, the playing list and what
// the commands and the service pass do to a clip. Everything here runs on the sound task; tests
// call it directly over a manual device (platform/sound_device.h).
#pragma once

#include <cstdint>

#include "platform/sound_mixer.h"

class SoundClip;

// Opens the sound device for the clips; 0 when open. The wake function signals the task.
int32_t OpenClipOutput(SoundMixer::Wake wake, void* user);
// Stops every clip still playing, then closes the device.
void CloseClipOutput();
bool ClipOutputOpen();
// True while a clip of the playing list is still audible.
bool ClipsPlaying();

// Frees whatever the clip holds and clears it, before a load.
void ClearClipForLoad(SoundClip& clip);
// The two 8192-byte buffers of a stream with requests A and B.
void AttachStreamBuffers(SoundClip& clip);
// Command OpenRawStream: stereo 16-bit at 22050 Hz, fed by the clip's callback.
void OpenRawStream(SoundClip& clip);
// Command Play, and the restart of a clip: from the beginning with these levels. 0 when the
// device is closed or the clip unloaded.
int StartClipOutput(SoundClip& clip, double volume, double pan, int32_t loop);
// Command Stop: the clip's requests aborted, the clip out of the playing list.
void StopClipOutput(SoundClip& clip);
// Command Free: stopped, then buffers, requests and decoder freed.
void FreeClipOutput(SoundClip& clip);
// One clip of the service pass: elapsed time from what the device played, the end of a one-shot
// sound, stream buffers refilled and resubmitted, a looping sample's levels for its next pass.
// 0 for an unloaded clip.
int RefillClip(SoundClip& clip);
// Every clip of the playing list, newest first.
void ServicePlayingClips();

// The device's 16.16 volume and its position (0 left, 0x8000 centre, 0x10000 right) for a clip
// volume and pan; out-of-range values saturate.
int32_t DeviceVolume(double volume);
int32_t DevicePosition(double pan);

// ahi.device stand-in: the one sound output, an SDL audio device (the driver SDL_AUDIODRIVER
// names) playing signed 16-bit stereo, fed by our mixer (sound_mixer.h). Requests are sent,
// checked and aborted as the original's device requests are (SendIO, CheckIO, AbortIO with
// WaitIO); each finished request, and each new pass of a repeating one, calls the wake function.
// Fails on demand as "audio" (fail_on_demand.h). Tests can open a manual device instead, whose
// output they pull themselves, with no SDL behind it.
#pragma once

#include <cstdint>

#include "platform/sound_mixer.h"

// 0 when open (the original's OpenDevice result), -1 when the device cannot be opened or one is
// open already. The wake function runs on the device's thread, with the device locked: it
// must only signal.
int32_t OpenSoundDevice(SoundMixer::Wake wake, void* user);
// Every request still queued is done; safe when closed.
void CloseSoundDevice();
// The output rate in Hz; 0 while closed.
int32_t SoundDeviceRate();
// The name of the SDL driver that plays, "manual" for a test device, "" while closed.
const char* SoundDeviceDriver();

void SendSoundRequest(SoundRequest* request);
// True once the request has played out or was aborted.
bool CheckSoundRequest(const SoundRequest* request);
// The request leaves its queue; it is done on return.
void AbortSoundRequest(SoundRequest* request);
void SetSoundRepeatLevels(SoundRequest* request, int32_t volume, int32_t position);
// Voices with something queued (tests).
int32_t SoundDeviceActiveVoices();

// Tests: the next OpenSoundDevice makes a manual device at that rate (0 goes back to SDL).
void UseManualSoundDevice(int32_t rate);
// Mixes the next `frames` stereo frames of a manual device into out; silence when none is open.
void PullSoundDevice(int16_t* out, int32_t frames);

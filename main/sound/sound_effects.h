// The sound-effect settings of the whole run: the effects volume, the user's switch and the
// console command "svol".
#pragma once

#include <cstdint>

// Multiplies every relative volume (SoundClip::Play); 0.0-1.0, initially 1.0.
extern double SfxVolume;
// Effects switched on by the user; cleared when the sound task cannot start. Initially 1.
extern uint8_t SoundEffectsEnabled;

// SoundEffectsEnabled = on and SoundAvailable.
void SetSoundEnabled(int on);
// SfxVolume = the value held to 0.0..1.0 (a NaN is 0.0).
void SetSfxVolume(double volume);
double GetSfxVolume();
// 1 when the sound data file holds an entry of that name.
int SoundExists(const char* name);
// "svol": "on" (any case) SoundEffectsEnabled = SoundAvailable, "off" clears it, anything else
// is a whole percentage (100 when it is not a number) for the effects volume.
void SvolCommand(const char* text);

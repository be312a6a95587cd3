// The parts of the sound subsystem's reset, run in this order by sound_reset.cpp: what holds
// clips frees them while the task still runs, then the task stops and the device closes.
#pragma once

void ResetMusicPlayer();
void ResetSoundChannels();
void ResetSoundTask();
void ResetSoundEffects();

// The sound subsystem's reset (sound_task.cpp) and its parts, which it runs in this order.
#pragma once

void ResetSound();

void ResetMusicPlayer();
void ResetSoundChannels();
void ResetSoundTask();
void ResetSoundEffects();

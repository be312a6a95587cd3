// The handlers behind the root page's new game and the sound and video pages' items. Each
// volume handler keeps the value it last had for the whole run, so going to 0 and back pauses
// and resumes what it governs.
#pragma once

#include <cstdint>

// The location a new game starts in.
extern const char kFirstLocation[];

void MenuNewGame(int32_t = 0);
void MenuOpenCredits(int32_t = 0);
void MenuOpenDemoEnd(int32_t = 0);
void SetMusicVolumeOption(int32_t v);
void SetSfxVolumeOption(int32_t v);
void SetVoiceVolumeOption(int32_t v);
void SetShadowOption(int32_t i);
void SetVSyncOption(int32_t i);

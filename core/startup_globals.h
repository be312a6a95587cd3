// Start-up globals written by main and the game initialisation.
#pragma once

#include <cstdint>

constexpr int32_t kNoScreenMode = -1;

extern int32_t RendererChoice;  // 0 software, 1 GL
extern int32_t VsyncSetting;
extern uint8_t FullScreenFlag;        // 1 full screen, 0 window
extern int32_t SoftwareScreenModeId;  // -1 for none
extern int32_t HardwareScreenModeId;
extern uint32_t SoundAvailable;
extern uint32_t MoviesEnabled;
extern uint32_t CurrentLanguage;
extern char InstallDirectory[260];

#include "core/startup_globals.h"

constinit int32_t RendererChoice = 0;
constinit int32_t VsyncSetting = 0;
constinit uint8_t FullScreenFlag = 1;
constinit int32_t SoftwareScreenModeId = -1;
constinit int32_t HardwareScreenModeId = -1;
constinit uint32_t SoundAvailable = 1;
constinit uint32_t MoviesEnabled = 1;
constinit uint32_t CurrentLanguage = 0;
constinit char InstallDirectory[260] = ".\\";

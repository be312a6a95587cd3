/*
 * Defines the start-up globals and puts them back to the same values on a state reset. Each
 * default stands twice, in the initialiser and in the reset function, so a change to one needs the
 * same change in the other.
 */
#include "core/startup_globals.h"

#include <cstring>

#include "core/rdzen/state_reset.h"

constinit int32_t RendererChoice = 0;
constinit int32_t VsyncSetting = 0;
constinit uint8_t FullScreenFlag = 1;
constinit int32_t SoftwareScreenModeId = kNoScreenMode;
constinit int32_t HardwareScreenModeId = kNoScreenMode;
constinit uint32_t SoundAvailable = 1;
constinit uint32_t MoviesEnabled = 1;
constinit uint32_t CurrentLanguage = 0;
constinit char InstallDirectory[260] = ".\\";

namespace {
const StateReset startupGlobalsReset(ResetLayer::kProgram, [] {
  RendererChoice = 0;
  VsyncSetting = 0;
  FullScreenFlag = 1;
  SoftwareScreenModeId = kNoScreenMode;
  HardwareScreenModeId = kNoScreenMode;
  SoundAvailable = 1;
  MoviesEnabled = 1;
  CurrentLanguage = 0;
  // Clearing the whole array leaves no tail of a longer path behind the short default.
  memset(InstallDirectory, 0, sizeof InstallDirectory);
  strcpy(InstallDirectory, ".\\");
});
}  // namespace

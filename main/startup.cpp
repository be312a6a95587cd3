// main's steps: settings, command line, system libraries, the tunables probe, languages,
// screen modes, then the language strings, the render system and the game.
#include "main/startup.h"

#include <cstdio>
#include <cstring>

#include "core/input.h"
#include "core/ozz_amiga/port.h"
#include "core/rdzen/exit_report.h"
#include "core/rdzen/log.h"
#include "core/rdzen/message_procs.h"
#include "core/rdzen/state_reset.h"
#include "core/startup_globals.h"
#include "main/config_reader.h"
#include "main/gui/strarray/str_array.h"
#include "main/kernel_messages.h"
#include "main/settings_file.h"
#include "main/startup_data.h"
#include "main/utility/adjust/adjustable.h"
#include "renderapi/render_system.h"

namespace {

constinit StartupObserver startupObserver = nullptr;
const StateReset observerReset(ResetLayer::kProgram, [] { startupObserver = nullptr; });

uint32_t ConfigValue(const char* key, uint32_t fallback) {
  return SettingsGetUInt(kConfigSection, key, fallback);
}

void WriteDisplayConfig(const char* key, uint32_t value) {
  SettingsPutUInt(kConfigSection, key, value);
}

void ReadRendererChoice(int argc, char** argv) {
  RendererChoice = ConfigValue("renderer", 0) > 1 ? 1 : int32_t(ConfigValue("renderer", 0));
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "gl") == 0) RendererChoice = 1;
    if (strcmp(argv[i], "sw") == 0) RendererChoice = 0;
  }
}

bool CanOpen(const char* path) {
  int fd = PortOpenFile(path, PortAccess::kRead, 0);
  if (fd < 0) return false;
  PortClose(fd);
  return true;
}

bool TunablesFilePresent() { return CanOpen("adjust.kdt") || CanOpen("adjust.dat"); }

bool RunProtected(void (*steps)()) {
  try {
    steps();
    return true;
  } catch (const Exception&) {
    return false;
  }
}

constinit bool gameEndedByError = false;
const StateReset gameEndReset(ResetLayer::kProgram, [] { gameEndedByError = false; });

void StartRenderSystemAndGame() {
  ReportStartupStep("LoadLanguageStrings");
  LoadLanguageStrings();
  ReportStartupStep("CreateRenderSystem");
  CreateRenderSystem();
  gameEndedByError = !InitGame();
}

void FreeStringTable() {
  ReportStartupStep("FreeStrArray");
  FreeStrArray();
}

}  // namespace

void SetStartupObserver(StartupObserver observer) { startupObserver = observer; }
void ReportStartupStep(const char* step) {
  if (startupObserver != nullptr) startupObserver(step);
}

void MarkInstalledLanguages() {
  for (LanguageRow& row : LanguageTable) {
    row.installed = 0;
    if (CanOpen(row.textDataFile) && CanOpen(row.voiceDataFile)) row.installed = 1;
  }
}

uint32_t ChooseLanguage(uint32_t wanted) {
  if (wanted > 4) wanted = 0;
  if (LanguageTable[wanted].installed) return wanted;
  for (uint32_t i = 0; i < uint32_t(kLanguageCount); ++i)
    if (LanguageTable[i].installed) return i;
  return wanted;
}

int RunMain(int argc, char** argv) {
  SetArguments(argc, argv);
  MoviesEnabled = 1;
  SoundAvailable = 1;
  KernelReportHook = KernelMessageCallback;
  ReadRendererChoice(argc, argv);
  VsyncSetting = int32_t(ConfigValue("vsync", 0));
  FullScreenFlag = ConfigValue("fullscreen", 1) != 0 ? 1 : 0;
  atexit(CloseSystemLibraries);
  ReportStartupStep("OpenSystemLibraries");
  OpenSystemLibraries();
  if (!TunablesFilePresent()) {
    fputs("ERROR: Unable to find the Quarnel gamedata.\n", stderr);
    return 1;
  }
  // A malformed tunables line met before main ends the run here, through the fatal path.
  if (!RunProtected(ReportDeferredTunableErrors)) return 1;
  SettingsPutUInt(kConfigSection, "fullscreen", FullScreenFlag);
  MarkInstalledLanguages();
  CurrentLanguage = ChooseLanguage(ConfigValue("language", 0));
  SoftwareScreenModeId = int32_t(ConfigValue("swscreenmodeid", uint32_t(-1)));
  HardwareScreenModeId = int32_t(ConfigValue("hwscreenmodeid", uint32_t(-1)));
  ReportStartupStep("ChooseScreenModes");
  ChooseScreenModes();
  SetDisplayConfigWriter(WriteDisplayConfig);
  SetDisplayMissingText(KernelMessageTable.displayMissing);
  // A fatal error is a failed run, exit code 1: before the game's own shutdown, or one that
  // ended the main loop (the shutdown then ran). Closing the window ends it with 0, also while
  // the game is still starting.
  bool started = RunProtected(StartRenderSystemAndGame) || WindowCloseReported();
  RunProtected(FreeStringTable);
  return started && !gameEndedByError ? 0 : 1;
}

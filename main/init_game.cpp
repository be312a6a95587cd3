// The game initialisation: its start-up steps in their fixed order, the protected region with
// the menu and the main loop, and the shutdown half.
#include <cstdio>
#include <cstring>

#include "core/debug_flags.h"
#include "core/input.h"
#include "core/rdzen/exit_report.h"
#include "core/rdzen/log.h"
#include "core/rdzen/message_procs.h"
#include "core/rdzen/state_reset.h"
#include "core/startup_globals.h"
#include "core/ut/game_log.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/bitmapengine/konwgraf/conversion_cache.h"
#include "main/bitmapengine/resource_list.h"
#include "main/bitmapengine/texture_manager.h"
#include "main/config_reader.h"
#include "main/gameobj/gameobj/class_registry.h"
#include "main/gameobj/gameobj/level_change.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/font/gui_fonts.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_system.h"
#include "main/kernel_messages.h"
#include "main/main_loop.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/script/cutscene/cutscene_timeline.h"
#include "main/script/script_services.h"
#include "main/script/scriptlets/scriptlets.h"
#include "main/sound/objects/sound.h"
#include "main/startup.h"
#include "main/startup_data.h"
#include "main/user_settings.h"
#include "main/utility/adjust/adjustable.h"
#include "renderapi/pipeline.h"

namespace {

constexpr char kFirstDebugWord[] = "tolb318459";
constexpr char kSecondDebugWord[] = "318459";

// Whether the sound task was started (so that every path stops it once) and what its start
// answered (music resumes only when it runs).
struct SoundTaskRecord {
  bool running = false;
  int started = 0;
};
constinit SoundTaskRecord soundTask;

const StateReset soundTaskReset(ResetLayer::kProgram, [] {
  if (soundTask.running) Sound().StopSoundTask();
  soundTask = SoundTaskRecord();
});

struct Step {
  const char* name;
  void (*run)();
};

void InstallReportHook() { KernelReportHook = KernelMessageCallback; }

void ReadDebugWords() {
  if (FindArgument(kFirstDebugWord)) DebugMode = DebugMode2 = 1;
  if (FindArgument(kSecondDebugWord)) DebugMode2 = 1;
}

void ReadInstallDirectory() {
  ConfigReader reader(kConfigKeyPath);
  char directory[sizeof InstallDirectory] = ".";
  reader.GetString("src", directory, sizeof directory);
  size_t length = strlen(directory);
  if (length == 0 || directory[length - 1] != '\\')
    snprintf(InstallDirectory, sizeof InstallDirectory, "%.258s\\", directory);
  else
    snprintf(InstallDirectory, sizeof InstallDirectory, "%s", directory);
}

void OpenGlobalLog() { GlobalLog.Open(nullptr, 1); }

void OpenDataFileOrFail(DataFile& file, const char* path, const char* sourceDirectory) {
  if (!file.Open(path, sourceDirectory, 0)) RaiseError("Unable to open the data file %s", path);
}

void OpenSoundData() {
  OpenDataFileOrFail(SoundDataFile, "dat\\common\\sound.dat", "dat\\common\\sounds");
}

void OpenVoiceData() {
  char path[300];
  snprintf(path, sizeof path, "%s%s", InstallDirectory,
           LanguageTable[CurrentLanguage % kLanguageCount].voiceDataFile);
  OpenDataFileOrFail(VoiceDataFile, path, "dat\\common\\voice");
}

void StartPipeline() { InitPipeline(256); }

// A sound task that cannot start leaves sound off for the run: no music at start, no voices.
void StartSoundTaskStep() {
  soundTask.running = true;
  soundTask.started = Sound().StartSoundTask();
  if (soundTask.started) return;
  MusicOffAtStart = 1;
  dialog_sound_control = 0;
}

void ResumeMusic() {
  if (!MusicOffAtStart && soundTask.started) Sound().Resume(TheMusicPlayer);
}

constexpr Step kStartupSteps[] = {
    {"KernelReportHook", InstallReportHook},
    {"DebugWords", ReadDebugWords},
    {"InstallDirectory", ReadInstallDirectory},
    {"CreateGraphicsCacheFiles", CreateGraphicsCacheFiles},
    {"loadSettings", loadSettings},
    {"GameLogCreate", GameLogCreate},
    {"Log::Open", OpenGlobalLog},
    {"InitScriptlets", InitScriptlets},
    {"InitGameState", InitGameState},
    {"SoundDataFile", OpenSoundData},
    {"VoiceDataFile", OpenVoiceData},
    {"InitPipeline", StartPipeline},
    {"BitmapEngine::Init", BackgroundEngineInit},
    {"InitClassRegistry", InitClassRegistry},
    {"MakeGuiSystem", MakeGuiSystem},
    {"StartSoundTask", StartSoundTaskStep},
    {"LoadCommonData", LoadCommonData},
    {"MusicPlayer::Resume", ResumeMusic},
    {"InitQuadBatch", InitQuadBatch},
};

// The movie player answers 0 in every case, so the three play in this order.
void PlayOpeningMovies() {
  SoundServices& sound = Sound();
  if (sound.PlayMovie("logo1.avi", 0, 0, 0) == 0 && sound.PlayMovie("logo.avi", 0, 0, 0) == 0)
    sound.PlayMovie("intro.avi", 0, 0, 0);
}

void PushMenuMode() { PushGameMode(MODE_MENU); }

// The screens and the GUI fonts (which the resources' freeing keeps) go with the program.
void ShutdownGuiSystem() {
  FreeGuiSystem();
  FreeGuiFonts();
}

constexpr Step kProtectedSteps[] = {
    {"RegisterBuiltinFunctions", RegisterBuiltinFunctions},
    {"PlayMovies", PlayOpeningMovies},
    {"OpenMainMenu", [] { Gui().OpenMainMenu(); }},
    {"PushGameMode", PushMenuMode},
    {"MainLoop", MainLoop},
};

void MakeTunablesReadOnly() {
  if (!trybBD) TunablesReadOnly = 1;
}

void StopMusic() { Sound().StopAll(TheMusicPlayer); }

constexpr Step kShutdownSteps[] = {
    {"TunablesReadOnly", MakeTunablesReadOnly},
    {"FreeGuiResources", [] { Gui().FreeGuiResources(); }},
    {"FreeGuiSystem", ShutdownGuiSystem},
    {"LeaveLocation", LeaveLocation},
    {"ResetWorld", ResetWorld},
    // The cutscene devices' events hold uses of models.
    {"CutsceneTimeline::Clear", ShutdownCutsceneTimeline},
    // Models, animations, sprites and animated textures, before the textures they hold.
    {"FreeResourceLists", FreeResourceLists},
    // The textures go while the display is still open, never from a static destructor.
    {"TxtMan::Shutdown", TxtMan::Shutdown},
    {"MusicPlayer::StopAll", StopMusic},
    {"StopSoundTask", StopSoundTaskOnce},
    {"ClearGlobalStrings", ClearGlobalStrings},
    {"SaveRenderMode", SaveRenderMode},
    {"saveSettings", saveSettings},
    {"ClearScriptPaths", ClearScriptPaths},
};

template <size_t N>
void RunSteps(const Step (&steps)[N]) {
  for (const Step& step : steps) {
    ReportStartupStep(step.name);
    step.run();
  }
}

}  // namespace

void StopSoundTaskOnce() {
  if (!soundTask.running) return;
  soundTask.running = false;
  Sound().StopSoundTask();
  ReportStartupStep("SoundTaskStopped");
}

bool InitGame() {
  RunSteps(kStartupSteps);
  bool failed = false;
  try {
    RunSteps(kProtectedSteps);
  } catch (const Exception&) {
    // The main loop's end by an error or by closing the window: shut down normally. Only the
    // close is no failure.
    failed = !WindowCloseReported();
  }
  RunSteps(kShutdownSteps);
  return !failed;
}

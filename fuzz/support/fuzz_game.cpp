#include "fuzz/support/fuzz_game.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/random_source.h"
#include "core/rdzen/clock.h"
#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "core/ut/game_log.h"
#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/game_data.h"
#include "fuzz/support/game_state.h"
#include "fuzz/support/replay.h"
#include "fuzz/support/script_budget.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/bitmapengine/konwgraf/conversion_cache.h"
#include "main/bitmapengine/texture_manager.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/game_tick.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/level_change.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/main_loop.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/other/datafile_amiga/parked_game_state.h"
#include "main/script/cutscene/cutscene_timeline.h"
#include "main/script/script_run_state.h"
#include "main/startup.h"
#include "platform/timer.h"
#include "renderapi/render_system.h"
#include "renderapi/shadow_texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
#ifdef QUARNEL_FUZZ_DRIVER
extern "C" int LLVMFuzzerRunDriver(int* argc, char*** argv,
                                   int (*callback)(const uint8_t* data, size_t size));
#endif

namespace {

namespace fs = std::filesystem;

// Processor time the scripts of one input may take (the frames stop once it is spent): far
// above what the sample's own scripts need, under the fuzzing runs' time-out.
constexpr int kScriptBudgetMilliseconds = 1500;
constexpr int32_t kShadowTextureSize = 256;  // as the main loop makes it
// Inputs kept for a replay of the sequence (QUARNEL_FUZZ_SEQUENCE), the latest ones.
constexpr int64_t kKeptSequenceLength = 2000;
constexpr uint64_t kClockStart = 1000000;  // microseconds
constexpr uint32_t kRandomSeed = 1;

// What the main loop had at the start, which the return puts back.
struct LoopStart {
  MainLoopState loop = {};
  int32_t modeRequest = kNoModeRequest;
  int32_t logicTicks = 0, renderedFrames = 0;
};

struct GameProgram {
  int argc = 0;
  char** argv = nullptr;
  int result = 0;
  bool driven = false;
  LoopStart start;
  std::string sequenceFolder;
  // QUARNEL_FUZZ_VERBOSE: each refusal's text and each input's game.log on standard error.
  bool verbose = false;
  // Each input runs twice and must draw the same frames both times (always in the replay,
  // under libFuzzer with QUARNEL_FUZZ_TWICE).
  bool twice = false;
  uint64_t frameHash = 0;
  uint64_t clockMicros = kClockStart;
  int64_t inputNumber = 0;
};
GameProgram Program;

// Every reading 5 ms later: the level change's timed loops and input flushes end after a few
// readings, and a run does not depend on the machine's speed.
void AdvancingClock(TimeVal* out);

void AdvancingClock(TimeVal* out) {
  Program.clockMicros += 5000;
  out->seconds = uint32_t(Program.clockMicros / 1000000);
  out->micros = uint32_t(Program.clockMicros % 1000000);
}

// Every input starts at the same time of the game clock and the same random numbers, so that
// what it does depends on the input alone.
void RestartTimeAndChance() {
  Program.clockMicros = kClockStart;
  ResetClock();
  SeedGameRandom(kRandomSeed);
}

// FNV-1a over the frame the software renderer drew.
void HashFrame() {
  if (FrameBuffer == nullptr) return;
  const auto* bytes = reinterpret_cast<const uint8_t*>(FrameBuffer);
  uint64_t hash = Program.frameHash ^ 0xcbf29ce484222325ull;
  for (size_t i = 0; i < size_t(kScreenWidth) * size_t(kScreenHeight) * 2; ++i)
    hash = (hash ^ bytes[i]) * 0x100000001b3ull;
  Program.frameHash = hash;
}

// The sample data's copy, with vsync off so that frames do not wait for a display refresh, and
// without the start-up movies: their frame waits sleep in real time while the clock here moves
// only as it is read, so they would take many times their length before the main loop.
void PrepareGameFolder() {
  const fs::path folder = FuzzWorkFolder();
  std::error_code error;
  fs::copy(QUARNEL_SAMPLE_DATA, folder, fs::copy_options::recursive, error);
  if (error) GameFinding("cannot copy the sample data " QUARNEL_SAMPLE_DATA ": " + error.message());
  fs::remove_all(folder / "avi", error);
  const fs::path settings = folder / "settings.ini";
  std::ifstream in(settings);
  std::stringstream text;
  for (std::string line; std::getline(in, line);)
    text << (line.rfind("vsync=", 0) == 0 ? "vsync=0" : line) << "\n";
  in.close();
  std::ofstream(settings, std::ios::trunc) << text.str();
  KeepSampleCommonData();
}

void TakeStart() {
  TakeGameStart();
  Program.start = {LoopState, ModeRequest, GameClock.LogicTickCount, GameClock.RenderedFrameCount};
}

// What the game's shutdown does with the game (the location left, the game lifetime's reset,
// the cutscene timeline cleared), then what a start has not: no combat mode, no location's data
// files, no background, no location name, the common data file and the main loop's modes and
// counters as at start, no unused texture, the clock and the random numbers restarted, and the
// logs begun anew.
void ReturnGameToStart() {
  try {
    LeaveLocation();
  } catch (const Exception&) {
    // A location that cannot be stored is still left: its state goes with the resets.
    ResetLifetimeState(ResetLifetime::kLocation);
  }
  ResetWorld();
  // The last level manager's answer stays until the next one's Init, a new game's included.
  CombatMode = 0;
  ShutdownCutsceneTimeline();
  LevelDataFile.Close();
  LocationDataFile.Close();
  LocationSpriteDataFile.Close();
  TheBitmapEngine.Free();
  BackgroundEngineInit();
  ResetParkedGameState();
  RestoreCommonData();
  TxtMan::Cleanup();
  LoopState = Program.start.loop;
  ModeRequest = Program.start.modeRequest;
  GameClock.LogicTickCount = Program.start.logicTicks;
  GameClock.RenderedFrameCount = Program.start.renderedFrames;
  ClearErrorText();
  RestartTimeAndChance();
  if (Program.verbose) {
    std::ifstream log("game.log");
    std::stringstream text;
    text << log.rdbuf();
    fprintf(stderr, "fuzz: game.log of the input:\n%s", text.str().c_str());
  }
  GameLogReset();
  GameLogCreate();
}

// The latest inputs in order, for a fault that only a sequence shows.
void KeepInSequence(const uint8_t* data, size_t size) {
  if (Program.sequenceFolder.empty()) return;
  char name[32];
  const int64_t number = Program.inputNumber++;
  snprintf(name, sizeof name, "%010lld", static_cast<long long>(number));
  std::ofstream(fs::path(Program.sequenceFolder) / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  snprintf(name, sizeof name, "%010lld", static_cast<long long>(number - kKeptSequenceLength));
  std::error_code ignored;
  fs::remove(fs::path(Program.sequenceFolder) / name, ignored);
}

int RunOneInput(const uint8_t* data, size_t size) {
  KeepInSequence(data, size);
  return LLVMFuzzerTestOneInput(data, size);
}

int DriveInputs() {
#ifdef QUARNEL_FUZZ_DRIVER
  return LLVMFuzzerRunDriver(&Program.argc, &Program.argv, RunOneInput);
#else
  return ReplayFuzzInputs(Program.argc, Program.argv, RunOneInput);
#endif
}

// Called by the start-up before each of its steps: at the main loop, the game is ready.
void OnStartupStep(const char* step) {
  if (strcmp(step, "MainLoop") != 0) return;
  SetStartupObserver(nullptr);
  Program.driven = true;
  // What the main loop's first pass does before any tick.
  ShadowsAvailable = CreateShadowTexture(kShadowTextureSize) ? 1 : 0;
  ApplyVideoMode(1, LoopState.fullScreen);
  ApplyModeRequest();
  RestartTimeAndChance();
  TakeStart();
  Program.result = DriveInputs();
  QuitRequested = 1;  // the main loop ends at once and the game shuts down in order
}

}  // namespace

namespace {

// The game runs in its own folder: the inputs, folders and artifact paths named relative to
// where the program started are made absolute first.
char** AbsoluteArguments(int& argc, char** argv) {
  static std::vector<std::string> texts;
  static std::vector<char*> pointers;
  const fs::path here = fs::current_path();
  auto absolute = [&](const std::string& path) {
    return path.empty() || fs::path(path).is_absolute() ? path : (here / path).string();
  };
  texts.assign(argv, argv + argc);
  for (int i = 1; i < argc; ++i) {
    std::string& text = texts[size_t(i)];
    if (text == "--timeout") {
      ++i;  // the replay's seconds
    } else if (text[0] != '-') {
      text = absolute(text);
    } else {
      for (const char* flag : {"-artifact_prefix=", "-exact_artifact_path=", "-dict="})
        if (text.rfind(flag, 0) == 0) text = flag + absolute(text.substr(strlen(flag)));
    }
  }
#ifdef QUARNEL_FUZZ_DRIVER
  // Crash inputs go where the program started, not into the game folder that goes at exit.
  const bool prefixed = std::any_of(texts.begin(), texts.end(), [](const std::string& text) {
    return text.rfind("-artifact_prefix=", 0) == 0 || text.rfind("-exact_artifact_path=", 0) == 0;
  });
  if (!prefixed) texts.push_back("-artifact_prefix=" + (here / "").string());
#endif
  argc = int(texts.size());
  pointers.clear();
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers.data();
}

}  // namespace

int RunGameFuzzProgram(int argc, char** argv) {
  Program.argv = AbsoluteArguments(argc, argv);
  Program.argc = argc;
  if (const char* folder = getenv("QUARNEL_FUZZ_SEQUENCE"); folder != nullptr && *folder != 0) {
    // One folder per process: parallel runs keep their sequences apart.
    Program.sequenceFolder = (fs::path(folder) / (fs::path(argv[0]).filename().string() + "-" +
                                                  std::to_string(getpid())))
                                 .string();
    fs::create_directories(Program.sequenceFolder);
  }
  Program.verbose = getenv("QUARNEL_FUZZ_VERBOSE") != nullptr;
#ifdef QUARNEL_FUZZ_DRIVER
  Program.twice = getenv("QUARNEL_FUZZ_TWICE") != nullptr;
#else
  Program.twice = true;  // the replay of the seeds and the kept inputs checks it every time
#endif
  PrepareGameFolder();
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  TimerSetSource(AdvancingClock);
  SetStartupObserver(OnStartupStep);
  static char program[] = "quarnel", renderer[] = "sw", debugWord[] = "tolb318459";
  static char* words[] = {program, renderer, debugWord, nullptr};
  const int code = RunMain(3, words);
  if (!Program.driven) {
    fprintf(stderr, "fuzz: the game did not start (exit code %d): %s\n", code, KernelErrorText);
    ProgramExit(1);
  }
  ProgramExit(code != 0 ? code : Program.result);
}

namespace {

// One run of the work and the return to the start; the hash of the frames it drew.
uint64_t RunOnce(const std::function<void()>& work) {
  Program.frameHash = 0;
  {
    ScriptBudget budget(kScriptBudgetMilliseconds);
    try {
      work();
    } catch (const Exception&) {
      // The game's fatal error path: a clean refusal of the input.
      if (Program.verbose) fprintf(stderr, "fuzz: refused: %s\n", KernelErrorText);
    }
  }
  ScriptRun.abandoned = false;  // a budget spent between calls leaves the flag behind
  const uint64_t frames = Program.frameHash;
  ReturnGameToStart();
  CheckGameStart();
  return frames;
}

}  // namespace

void RunGameInput(const std::function<void()>& work) {
  const uint64_t first = RunOnce(work);
  const bool spent = GameInputBudgetSpent();
  if (Program.twice && RunOnce(work) != first && !spent && !GameInputBudgetSpent())
    GameFinding("the input's second run drew other frames than its first: the first left state");
}

bool GameInputBudgetSpent() { return ScriptBudget::Spent(); }

void PlayGameFrames(int32_t count) {
  for (int32_t frame = 0; frame < count && !GameInputBudgetSpent(); ++frame) {
    ApplyVideoMode(1, LoopState.fullScreen);
    ApplyModeRequest();
    GameClock.ScriptCallsThisTick = 0;
    ++GameClock.LogicTickCount;
    LogicStep();
    InterpolationFraction = 0.5f;
    if (IsDisplayOpen()) RenderStep();
    if (Program.twice) HashFrame();
  }
}

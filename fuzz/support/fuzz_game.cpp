#include "fuzz/support/fuzz_game.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "core/random_source.h"
#include "core/rdzen/clock.h"
#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "core/ut/game_log.h"
#include "fuzz/support/replay.h"
#include "fuzz/support/script_budget.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/animation_template.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/bitmapengine/konwgraf/conversion_cache.h"
#include "main/bitmapengine/model_template.h"
#include "main/bitmapengine/sprites.h"
#include "main/bitmapengine/texture_manager.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/level_change.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/main_loop.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/other/datafile_amiga/parked_game_state.h"
#include "main/other/datafile_amiga/resource_path.h"
#include "main/script/cutscene/cutscene_timeline.h"
#include "main/script/script_run_state.h"
#include "main/startup.h"
#include "platform/timer.h"
#include "renderapi/render_system.h"
#include "renderapi/shadow_texture.h"
#include "renderapi/texture_slots.h"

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
constexpr const char* kCommonData = "dat/common/other.dat";
constexpr uint64_t kClockStart = 1000000;  // microseconds
constexpr uint32_t kRandomSeed = 1;

struct StartState {
  std::vector<std::pair<std::string, std::string>> records[3];
  std::string resources;
  std::vector<std::string> openFiles;
  MainLoopState loop = {};
  int32_t modeRequest = kNoModeRequest;
  int32_t logicTicks = 0, renderedFrames = 0;
};

struct GameProgram {
  int argc = 0;
  char** argv = nullptr;
  int result = 0;
  bool driven = false;
  StartState start;
  bool commonReplaced = false;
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

constexpr ResetLifetime kCheckedLifetimes[] = {ResetLifetime::kGame, ResetLifetime::kLocation,
                                               ResetLifetime::kCombatTurn};

// Every reading 5 ms later: the level change's timed loops and input flushes end after a few
// readings, and a run does not depend on the machine's speed.
void AdvancingClock(TimeVal* out);

// The files the process has open, by path (descriptor numbers change when files are reopened).
// Pipes and sockets are the libraries' and the sanitizers' (a leak check makes pipes).
std::vector<std::string> OpenFiles() {
  std::vector<std::string> files;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd", error)) {
    const std::string target = fs::read_symlink(entry.path(), error).string();
    if (!error && target.rfind("/", 0) == 0 && target.rfind("/proc/", 0) != 0)
      files.push_back(target);
  }
  std::sort(files.begin(), files.end());
  return files;
}

template <class T>
void DescribeList(std::string& text, const char* title, const ObjectManager<T>& list) {
  text += title;
  for (const ResourceNode<T>* node = list.head; node != nullptr; node = node->next)
    text += std::string(" ") + node->name + " (" + std::to_string(node->useCount) + ")";
  text += "\n";
}

// The shared resources by name and use count, and the texture slots in use: what the game's
// objects acquire and must give back.
std::string DescribeResources() {
  std::string text;
  DescribeList(text, "models:", ModelManager());
  DescribeList(text, "animations:", AnimationList());
  DescribeList(text, "sprites:", SpriteList());
  DescribeList(text, "animated textures:", AnimatedTextureList());
  // The hint arrow's texture stays once an area took it: every area raises its use and none
  // gives it back, so it stays loaded while any location uses it.
  const int32_t kept = TxtMan::Find(ResourcePath(5, "strzalki.3df")) != nullptr ? 1 : 0;
  text += "texture slots in use, the hint arrow's aside: " +
          std::to_string(kTextureSlotCount - TxtMan::FreeSlotCount() - kept) + "\n";
  return text;
}

std::string Listed(const std::vector<std::string>& files) {
  std::string text;
  for (const std::string& file : files) text += "\n  " + file;
  return text;
}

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

[[noreturn]] void Finding(const std::string& what) {
  fprintf(stderr, "fuzz: %s\n", what.c_str());
  abort();
}

// The sample data's copy, with vsync off so that frames do not wait for a display refresh.
void PrepareGameFolder() {
  const fs::path folder = FuzzWorkFolder();
  std::error_code error;
  fs::copy(QUARNEL_SAMPLE_DATA, folder, fs::copy_options::recursive, error);
  if (error) Finding("cannot copy the sample data " QUARNEL_SAMPLE_DATA ": " + error.message());
  const fs::path settings = folder / "settings.ini";
  std::ifstream in(settings);
  std::stringstream text;
  for (std::string line; std::getline(in, line);)
    text << (line.rfind("vsync=", 0) == 0 ? "vsync=0" : line) << "\n";
  in.close();
  std::ofstream(settings, std::ios::trunc) << text.str();
  fs::copy_file(folder / kCommonData, folder / "sample-common-other.dat", error);
  if (error) Finding("cannot keep the sample's common data: " + error.message());
}

void TakeStartState() {
  StartState& start = Program.start;
  for (int i = 0; i < 3; ++i) start.records[i] = DescribeLifetimeState(kCheckedLifetimes[i]);
  start.openFiles = OpenFiles();
  start.resources = DescribeResources();
  start.loop = LoopState;
  start.modeRequest = ModeRequest;
  start.logicTicks = LogicTickCount;
  start.renderedFrames = RenderedFrameCount;
}

void CheckStartState() {
  const StartState& start = Program.start;
  for (int i = 0; i < 3; ++i) {
    auto now = DescribeLifetimeState(kCheckedLifetimes[i]);
    if (now.size() != start.records[i].size()) Finding("the records of a lifetime changed");
    for (size_t r = 0; r < now.size(); ++r)
      if (now[r] != start.records[i][r])
        Finding("the input's state outlived the return to the start: record \"" + now[r].first +
                "\" is\n" + now[r].second + "\ninstead of\n" + start.records[i][r].second);
  }
  if (const std::string resources = DescribeResources(); resources != start.resources)
    Finding("the resources after the input:\n" + resources + "instead of\n" + start.resources);
  if (const std::vector<std::string> files = OpenFiles(); files != start.openFiles)
    Finding("the files open after the input:" + Listed(files) + "\ninstead of" +
            Listed(start.openFiles));
}

void RestoreCommonData() {
  if (!Program.commonReplaced) return;
  Program.commonReplaced = false;
  CommonDataFile.Close();
  const fs::path folder = FuzzWorkFolder();
  fs::copy_file(folder / "sample-common-other.dat", folder / kCommonData,
                fs::copy_options::overwrite_existing);
  if (!CommonDataFile.Open("dat\\Common\\other.dat", "dat\\Common\\Other", 0))
    Finding("the sample's common data does not open again");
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
  LogicTickCount = Program.start.logicTicks;
  RenderedFrameCount = Program.start.renderedFrames;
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
  TakeStartState();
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
  CheckStartState();
  return frames;
}

}  // namespace

void RunGameInput(const std::function<void()>& work) {
  const uint64_t first = RunOnce(work);
  const bool spent = GameInputBudgetSpent();
  if (Program.twice && RunOnce(work) != first && !spent && !GameInputBudgetSpent())
    Finding("the input's second run drew other frames than its first: the first left state");
}

bool GameInputBudgetSpent() { return ScriptBudget::Spent(); }

void PlayGameFrames(int32_t count) {
  for (int32_t frame = 0; frame < count && !GameInputBudgetSpent(); ++frame) {
    ApplyVideoMode(1, LoopState.fullScreen);
    ApplyModeRequest();
    ScriptCallsThisTick = 0;
    ++LogicTickCount;
    LogicStep();
    InterpolationFraction = 0.5f;
    if (IsDisplayOpen()) RenderStep();
    if (Program.twice) HashFrame();
  }
}

namespace {

void WriteFiles(const fs::path& source, const std::vector<FuzzFile>& files,
                std::string (*folder)(const std::string& name)) {
  for (const FuzzFile& f : files) {
    const std::string name = f.name[0] == '.' ? "f" + f.name : f.name;  // never "." or ".."
    const fs::path at = source / (folder != nullptr ? folder(name) : "") / name;
    fs::create_directories(at.parent_path());
    std::ofstream(at, std::ios::binary | std::ios::trunc)
        .write(f.text.data(), std::streamsize(f.text.size()));
  }
}

// The sample's common sources, unpacked once from its data file.
const fs::path& CommonSources() {
  static const fs::path source = [] {
    const fs::path at = fs::path(FuzzWorkFolder()) / "common_src";
    for (int32_t i = 0; i < CommonDataFile.entryCount; ++i) {
      const DataFileEntry& entry = CommonDataFile.entries[i];
      if (entry.name[0] == '\0') continue;
      uint8_t* block = nullptr;
      int32_t size = 0;
      if (!CommonDataFile.Find(entry.name, &block, &size, 1) || block == nullptr) continue;
      std::string name = entry.name;
      for (char& c : name)
        if (c == '\\') c = '/';
      fs::create_directories((at / name).parent_path());
      std::ofstream(at / name, std::ios::binary).write(reinterpret_cast<char*>(block), size);
    }
    return at;
  }();
  return source;
}

}  // namespace

void WriteLocationData(const std::string& location, const std::vector<FuzzFile>& files) {
  const fs::path source = fs::path(FuzzWorkFolder()) / "location_src";
  std::error_code ignored;
  fs::remove_all(source, ignored);
  fs::create_directories(source);
  WriteFiles(source, files, nullptr);
  const fs::path packed = fs::path(FuzzWorkFolder()) / "dat" / location / "other.dat";
  DataFile::Build(packed.c_str(), source.c_str());
}

void ReplaceCommonData(const std::vector<FuzzFile>& files,
                       std::string (*folder)(const std::string& name)) {
  const fs::path sample = CommonSources();
  const fs::path source = fs::path(FuzzWorkFolder()) / "scene_src";
  std::error_code ignored;
  fs::remove_all(source, ignored);
  fs::copy(sample, source, fs::copy_options::recursive);
  WriteFiles(source, files, folder);
  Program.commonReplaced = true;
  CommonDataFile.Close();
  DataFile::Build((fs::path(FuzzWorkFolder()) / kCommonData).c_str(), source.c_str());
  if (!CommonDataFile.Open("dat\\Common\\other.dat", "dat\\Common\\Other", 0))
    RaiseError("The common data file does not open");
}

const std::string& GameFolder() { return FuzzWorkFolder(); }

/*
 * Runs the program's main in child processes and judges each run by what it leaves behind. RunGame
 * installs a fake clock and a step observer in the child, which writes its steps and notes to
 * report.txt; the parent reads that back into a RunResult with the exit code, output and
 * settings.ini. Once the observer sees "MainLoop", the clock's own readings drive the run: they
 * press a key and finally close the window. The language and kernel message tests at the end call
 * their functions directly in the test process.
 */
#include "main/startup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/rdzen/exit_report.h"
#include "core/rdzen/log.h"
#include "core/startup_globals.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/kernel_messages.h"
#include "main/main_loop.h"
#include "platform/fail_on_demand.h"
#include "platform/input_events.h"
#include "platform/intuition.h"
#include "platform/timer.h"
#include "renderapi/render_system.h"
#include "tests/main/game_folder.h"
#include "tests/support/capture.h"

namespace {

// The child's record of what happened, appended line by line so it survives the exit.
constinit FILE* report = nullptr;
// Works only in the child, after RunGame has opened the report; in the parent the file pointer
// stays null.
void Note(const std::string& line) {
  fprintf(report, "%s\n", line.c_str());
  fflush(report);
}

// The fake clock moves ten milliseconds per reading. From the main loop's start it presses f8
// after half a second and closes the window after two seconds.
constinit uint64_t fakeMicros = 0;
// The script's times count from here, so a start-up that reads the clock more or less often does
// not shift them.
constinit uint64_t loopStart = 0;
constinit bool loopStarted = false;
// 0 waits for the key press, 1 for its release, 2 for the close and 3 is done. The clock is read
// many times past each limit, and the stage keeps each event from being sent twice.
constinit int scriptStage = 0;
// Time passes only when it is read, so a run does not depend on the machine's speed: two seconds
// of main loop are 200 readings.
void FakeTime(TimeVal* out) {
  fakeMicros += 10000;
  out->seconds = uint32_t(fakeMicros / 1000000);
  out->micros = uint32_t(fakeMicros % 1000000);
  if (!loopStarted) return;
  uint64_t since = fakeMicros - loopStart;
  if (scriptStage == 0 && since > 500000) {
    PushSystemKey(0x57, true);
    scriptStage = 1;
  } else if (scriptStage == 1 && since > 600000) {
    // The key is held for about 100 ms, or ten readings, like a real press.
    PushSystemKey(0x57, false);
    scriptStage = 2;
  } else if (scriptStage == 2 && since > 2000000) {
    // Noted before the quit is pushed, so the counts cover the two seconds and nothing of the
    // shutdown.
    Note("ticks " + std::to_string(GameClock.LogicTickCount));
    Note("frames " + std::to_string(GameClock.RenderedFrameCount));
    PushSystemQuit();
    scriptStage = 3;
  }
}

// Names of steps as the observer receives them; null, as in an ordinary run, disables the check.
constinit const char* failingStep = nullptr;
constinit const char* closingStep = nullptr;  // the window's close arrives as it starts

void RecordStep(const char* step) {
  // Written before a failure can be raised, so the failing step itself is still in the report.
  Note(std::string("step ") + step);
  // Raised inside the observer, the error reaches the program as if the step itself had failed.
  // For "MainLoop" the lines below are then not reached and the clock's script never starts.
  if (failingStep != nullptr && strcmp(step, failingStep) == 0) RaiseError("%s failed", step);
  // This only queues the close. The program goes on until it next handles its events.
  if (closingStep != nullptr && strcmp(step, closingStep) == 0) PushSystemQuit();
  // The choice from settings.ini and the words, before the video start may fall back.
  if (strcmp(step, "ChooseScreenModes") == 0) Note("choice " + std::to_string(RendererChoice));
  if (strcmp(step, "TunablesReadOnly") == 0) Note(std::string("errors ") + KernelErrorText);
  // The notes below need the window, which is open by the time the main loop starts.
  if (strcmp(step, "MainLoop") != 0) return;
  loopStart = fakeMicros;
  loopStarted = true;
  Window* window = GameWindow();
  Note(std::string("title ") + WindowTitle(window));
  Note("size " + std::to_string(WindowInnerWidth(window)) + "x" +
       std::to_string(WindowInnerHeight(window)));
  // The renderer in use after the video start, to be compared with the choice noted earlier.
  Note("software " + std::to_string(IsSoftwareRenderer()));
}

struct RunResult {
  int exitCode;
  std::string output;
  std::vector<std::string> lines;
  // The contents of settings.ini after the run, whether the program wrote it or it is still the
  // file of the game folder.
  std::string settings;
  // Compares whole lines, so "size 640x480" does not match a longer line.
  bool Has(const std::string& line) const {
    for (const std::string& l : lines)
      if (l == line) return true;
    return false;
  }
  // The names of the steps in the order they were seen. The prefix "step " has five characters, so
  // "step MainLoop" gives "MainLoop"; rfind from position 0 matches only at the start of a line.
  std::vector<std::string> Steps() const {
    std::vector<std::string> steps;
    for (const std::string& l : lines)
      if (l.rfind("step ", 0) == 0) steps.push_back(l.substr(5));
    return steps;
  }
  // The number after the first line that starts with the key and a blank: "ticks 60" gives 60. It
  // returns -1 when there is no such line, for instance when the main loop never ran.
  int Number(const std::string& key) const {
    for (const std::string& l : lines)
      if (l.rfind(key + " ", 0) == 0) return std::stoi(l.substr(key.size() + 1));
    return -1;
  }
};

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a newline is kept. After a final newline start equals the size and the
    // loop ends, so "a\nb\n" gives two lines and no empty third.
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Works inside a folder for the length of a scope: later cases start where this one did.
class InFolder {
 public:
  explicit InFolder(const std::string& folder) { std::filesystem::current_path(folder); }
  ~InFolder() { std::filesystem::current_path(previous_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  // Initialised before the constructor's body runs, so it holds the folder from before the change.
  std::filesystem::path previous_ = std::filesystem::current_path();
};

// Runs the program's main in a child process inside the folder; its output holds standard
// output and standard error (where a headless requester writes).
RunResult RunGame(const TempDir& folder, std::vector<std::string> words,
                  PlatformCall failing = PlatformCall::kCount, const char* failAtStep = nullptr,
                  const char* videoDriver = "dummy", const char* closeAtStep = nullptr) {
  // Lies inside the game folder and is a full path, so the parent can read it without changing its
  // own folder.
  std::string reportPath = folder.File("report.txt");
  ChildResult child = RunInChild([&]() -> int {
    // Set in the child only, so the parent's environment stays as it was. The video driver is
    // forced, while the sound driver is set to "dummy" only if the environment names none.
    setenv("SDL_VIDEODRIVER", videoDriver, 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    dup2(STDOUT_FILENO, STDERR_FILENO);
    // A code that the tests do not expect from the program, so a bad folder cannot pass for a
    // result of RunMain.
    if (chdir(folder.path().c_str()) != 0) return 99;
    report = fopen(reportPath.c_str(), "w");
    // kCount stands for no failure. The failure, the clock and the observer must all be in place
    // before RunMain, as the libraries open in its first step.
    if (failing != PlatformCall::kCount) SetPlatformFailure(failing, true);
    TimerSetSource(FakeTime);
    SetStartupObserver(RecordStep);
    failingStep = failAtStep;
    closingStep = closeAtStep;
    // The name comes first, then the words and a closing null that the count leaves out: {"sw"}
    // gives a count of 2.
    std::vector<char*> argv{const_cast<char*>("quarnel")};
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    ProgramExit(RunMain(int(argv.size() - 1), argv.data()));
  });
  return {child.exitCode, child.output, SplitLines(ReadWholeFile(reportPath)),
          ReadWholeFile(folder.File("settings.ini"))};
}

TEST(Startup, FullRunOpensTheWindowTicksAt30SavesAScreenshotAndShutsDownInOrder) {
  TempDir folder;
  MakeGameFolder(folder.path());
  RunResult run = RunGame(folder, {"sw"}, PlatformCall::kCount, nullptr, "offscreen");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.Has("title Quarnel"));
  EXPECT_TRUE(run.Has("size 640x480"));
  EXPECT_TRUE(run.Has("software 1"));
  // 2 * 30 is 60; the two ticks of room cover where the start and the close fall between ticks.
  EXPECT_NEAR(run.Number("ticks"), 60, 2);  // two seconds at 30 ticks a second
  EXPECT_GT(run.Number("frames"), 0);
  EXPECT_FALSE(ReadWholeFile(folder.File("scr00001.bmp")).empty());
  // The key is held over many readings of the clock but must give one picture, not a series.
  EXPECT_TRUE(ReadWholeFile(folder.File("scr00002.bmp")).empty());
  // The complete list in order, shutdown included. A step that is added, moved or dropped in the
  // program has to be changed here too.
  const std::vector<std::string> expected = {"OpenSystemLibraries",
                                             "ChooseScreenModes",
                                             "LoadLanguageStrings",
                                             "CreateRenderSystem",
                                             "KernelReportHook",
                                             "DebugWords",
                                             "InstallDirectory",
                                             "CreateGraphicsCacheFiles",
                                             "loadSettings",
                                             "GameLogCreate",
                                             "Log::Open",
                                             "InitScriptlets",
                                             "InitGameState",
                                             "SoundDataFile",
                                             "VoiceDataFile",
                                             "InitPipeline",
                                             "BitmapEngine::Init",
                                             "InitClassRegistry",
                                             "MakeGuiSystem",
                                             "StartSoundTask",
                                             "LoadCommonData",
                                             "MusicPlayer::Resume",
                                             "InitQuadBatch",
                                             "RegisterBuiltinFunctions",
                                             "PlayMovies",
                                             "OpenMainMenu",
                                             "PushGameMode",
                                             "MainLoop",
                                             "TunablesReadOnly",
                                             "FreeGuiResources",
                                             "FreeGuiSystem",
                                             "LeaveLocation",
                                             "ResetWorld",
                                             "CutsceneTimeline::Clear",
                                             "FreeResourceLists",
                                             "TxtMan::Shutdown",
                                             "MusicPlayer::StopAll",
                                             "StopSoundTask",
                                             "SoundTaskStopped",
                                             "ClearGlobalStrings",
                                             "SaveRenderMode",
                                             "saveSettings",
                                             "ClearScriptPaths",
                                             "FreeStrArray",
                                             "CloseSystemLibraries",
                                             "KernelExitReport",
                                             "ShutdownPlatform"};
  EXPECT_EQ(run.Steps(), expected);
  EXPECT_NE(run.settings.find("fullscreen=0"), std::string::npos) << run.settings;
  EXPECT_NE(run.settings.find("vsync=0"), std::string::npos);
  // The game folder's own settings.ini lacks this key, so finding it proves that the program saved
  // its settings. Other tests use its absence as proof that nothing was saved.
  EXPECT_NE(run.settings.find("noshadow="), std::string::npos);
}

TEST(Startup, SettingsAndWordsChooseTheRenderer) {
  // Choice 0 is the software renderer. A setting of 5 still gives 1; of "gl" and "sw" the later
  // word wins; "GL" in capitals is not recognised, so the setting 0 stands; "gl" overrides that
  // setting.
  struct Case {
    std::string renderer;
    std::vector<std::string> words;
    const char* choice;
    const char* software;
  } cases[] = {{"5", {}, "choice 1", "software 0"},
               {"1", {"gl", "sw"}, "choice 0", "software 1"},
               {"0", {"GL"}, "choice 0", "software 1"},
               {"0", {"gl"}, "choice 1", "software 0"}};
  for (const Case& c : cases) {
    TempDir folder;
    GameFolderOptions options;
    options.settings = "[Config]\nfullscreen=0\nrenderer=" + c.renderer + "\n";
    MakeGameFolder(folder.path(), options);
    RunResult run = RunGame(folder, c.words, PlatformCall::kCount, nullptr, "offscreen");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.Has(c.choice)) << c.renderer << " " << c.words.size();
    EXPECT_TRUE(run.Has(c.software)) << c.renderer << " " << c.words.size();
    EXPECT_TRUE(run.Has("title Quarnel"));
  }
}

TEST(Startup, FatalErrorDuringStartUpExitsOneWithTheTextAndSavesNoSettings) {
  TempDir folder;
  GameFolderOptions options;
  // Without the sound data the start fails well after the settings were read but before the main
  // loop.
  options.soundData = false;
  MakeGameFolder(folder.path(), options);
  RunResult run = RunGame(folder, {"sw"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("Unable to open the data file"), std::string::npos) << run.output;
  EXPECT_EQ(run.settings.find("noshadow"), std::string::npos);
  EXPECT_FALSE(run.Has("step MainLoop"));
}

TEST(Startup, AFailureAfterTheSoundTaskStartedStillStopsIt) {
  TempDir folder;
  MakeGameFolder(folder.path());
  // LoadCommonData follows StartSoundTask in the order of steps, so the task is already running
  // when the error is raised.
  RunResult run = RunGame(folder, {"sw"}, PlatformCall::kCount, "LoadCommonData");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("LoadCommonData failed"), std::string::npos);
  std::vector<std::string> steps = run.Steps();
  const std::vector<std::string> tail = {"LoadCommonData",   "FreeStrArray",
                                         "SoundTaskStopped", "CloseSystemLibraries",
                                         "KernelExitReport", "ShutdownPlatform"};
  // Without this, a report shorter than the expected tail would make the iterator below point
  // before the first step.
  ASSERT_GE(steps.size(), tail.size());
  EXPECT_EQ(std::vector<std::string>(steps.end() - tail.size(), steps.end()), tail);
}

// Only the window's close ends a run without a failure: also while the game starts (the
// display's first pump reports it; nothing is saved), while a fatal error in the main loop's
// region ends it with 1 after the whole shutdown.
TEST(Startup, OnlyTheWindowsCloseEndsARunWithoutAFailure) {
  {
    TempDir folder;
    MakeGameFolder(folder.path());
    RunResult run =
        RunGame(folder, {"sw"}, PlatformCall::kCount, nullptr, "offscreen", "InitGameState");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(run.Has("step MainLoop"));
    EXPECT_EQ(run.settings.find("noshadow"), std::string::npos);
  }
  TempDir folder;
  MakeGameFolder(folder.path());
  RunResult run = RunGame(folder, {"sw"}, PlatformCall::kCount, "MainLoop", "offscreen");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("MainLoop failed"), std::string::npos) << run.output;
  // Unlike an error during the start, one raised here still lets the settings be saved.
  EXPECT_TRUE(run.Has("step saveSettings"));
  EXPECT_NE(run.settings.find("noshadow"), std::string::npos);
}

// Until the intuition interface is open the message is printed; from then on it is the body
// of a requester titled "Error" (which the headless platform writes as "Error: " and the body).
TEST(Startup, ASystemLibraryFailureEndsWithCodeOne) {
  struct Case {
    PlatformCall call;
    bool requester;
    const char* message;
  } cases[] = {
      {PlatformCall::kIntuitionLibrary, false, " Error: Can't open intuition.library\n"},
      {PlatformCall::kIntuitionInterface, false, " Error: Can't get Intuition Interface\n"},
      {PlatformCall::kGraphicsLibrary, true,
       "Quarnel requires at least AmigaOS 4.1 Final Edition\n"},
      {PlatformCall::kPicasso96Library, true, "Can't open Picasso96API.library\n"},
      {PlatformCall::kPicasso96Interface, true, "Can't get Picasso96API Interface\n"},
      {PlatformCall::kTimerPort, true, "Can't allocate timer messageport\n"},
      {PlatformCall::kTimerRequest, true, "Can't allocate I/O structures\n"},
      {PlatformCall::kTimerDevice, true, "Can't open Timer.device\n"},
      {PlatformCall::kTimerInterface, true, "Can't get Timer Interface\n"}};
  for (const Case& c : cases) {
    TempDir folder;
    MakeGameFolder(folder.path());
    // The libraries open in the first step, so the run has to end before the second,
    // ChooseScreenModes.
    RunResult run = RunGame(folder, {}, c.call);
    EXPECT_EQ(run.exitCode, 1) << PlatformCallName(c.call);
    // The whole output is compared, so nothing more may be printed. The two plain messages bring
    // their own " Error: " with a leading blank; the others get "Error: " from the requester.
    EXPECT_EQ(run.output, std::string(c.requester ? "Error: " : "") + c.message)
        << PlatformCallName(c.call);
    EXPECT_FALSE(run.Has("step ChooseScreenModes"));
  }
}

TEST(Startup, LanguagesNeedBothFilesAndFallBackInTableOrder) {
  TempDir folder;
  GameFolderOptions options;
  options.germanVoices = true;
  MakeGameFolder(folder.path(), options);
  // The language files are looked up relative to the current folder. Declared after the TempDir,
  // this leaves the folder before it is removed.
  InFolder inFolder(folder.path());
  MarkInstalledLanguages();
  EXPECT_EQ(LanguageTable[0].installed, 1);
  EXPECT_EQ(LanguageTable[1].installed, 1);
  EXPECT_EQ(LanguageTable[2].installed, 0);  // French text file missing
  // An installed language is kept. Row 9 lies outside the table and row 3 is not installed, so
  // both fall back to the first installed row, 0.
  EXPECT_EQ(ChooseLanguage(1), 1u);
  EXPECT_EQ(ChooseLanguage(9), 0u);
  EXPECT_EQ(ChooseLanguage(3), 0u);
  // The German text file is still there, but without its voices the language no longer counts as
  // installed.
  remove("dat/common/voicede.dat");
  MarkInstalledLanguages();
  EXPECT_EQ(ChooseLanguage(1), 0u);
  // With nothing installed there is no row to fall back to, and the wanted index comes back
  // unchanged.
  for (LanguageRow& row : LanguageTable) row.installed = 0;
  EXPECT_EQ(ChooseLanguage(3), 3u);
}

TEST(KernelMessages, CallbackGivesTheCaptionAndDecidesTheReport) {
  // Large enough for a full kernel text, because the callback may write a new one into it.
  char text[kKernelErrorTextCapacity + 1] = "original";
  char caption[kCaptionBufferSize] = {};
  KernelWarning("%s", kLeakWarning);
  EXPECT_EQ(KernelMessageCallback(2, text, caption), 0);  // only the leak: not shown
  // As soon as the error text holds more than the leak warning, the report has to be shown.
  KernelWarning("%s", "a fatal text");
  EXPECT_EQ(KernelMessageCallback(2, text, caption), 1);
  EXPECT_STREQ(caption, "Nimbrel Message");
  EXPECT_EQ(KernelMessageCallback(1, text, caption), 1);
  EXPECT_STREQ(text, "original");
  // Code 3 replaces the text with the out-of-memory message; code 1 above leaves it as it was.
  EXPECT_EQ(KernelMessageCallback(3, text, caption), 1);
  EXPECT_STREQ(text, KernelMessageTable.outOfMemory);
  // Longer than a caption may be, so the callback must cut it to kCaptionMaxLength instead of
  // running over the caller's buffer.
  memset(KernelMessageTable.reportCaption, 'x', 99);
  KernelMessageCallback(1, text, caption);
  EXPECT_EQ(strlen(caption), size_t(kCaptionMaxLength));
}

TEST(KernelMessages, SlotsHaveTheirSizesAndDefaults) {
  // Sizes in bytes with the terminator: a slot of 200 holds 199 characters.
  const int sizes[kKernelMessageSlotCount] = {200, 100, 200, 200, 200, 200, 200,
                                              200, 100, 100, 100, 200, 100};
  for (int slot = 0; slot < kKernelMessageSlotCount; ++slot)
    EXPECT_EQ(KernelMessageSlotSize(slot), sizes[slot]);
  EXPECT_STREQ(KernelMessageSlot(0), "Unable to load/convert sprite data.");
  EXPECT_STREQ(KernelMessageSlot(7), "DirectX not detected. Run install program.");
  EXPECT_STREQ(KernelMessageSlot(12), "Nimbrel");
  // Thirteen slots run from 0 to 12, so 13 is the first index outside and must give null.
  EXPECT_EQ(KernelMessageSlot(13), nullptr);
}

}  // namespace

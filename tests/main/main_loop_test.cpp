/*
 * Drives the main loop, its mode stack, screenshots, console commands and statistics overlay on a
 * fake clock and without a real display. Time comes from fakeMicros, which TickWithKeys moves by
 * hand and CountingTime moves whenever the clock is read. Results are read back from globals such
 * as LoopState, GameClock, LogicRateF and InterpolationFraction, so a test sets the values it
 * depends on or leaves that to its fixture. The fixtures that create a render system hold a
 * DummyVideoDriver member, which is constructed before SetUp runs and so is already in force
 * there.
 */
#include "main/main_loop.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "core/debug_flags.h"
#include "core/input.h"
#include "core/startup_globals.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/stats_overlay.h"
#include "main/main_loop_commands.h"
#include "main/utility/console/console.h"
#include "platform/intuition.h"
#include "platform/timer.h"
#include "renderapi/render_system.h"
#include "tests/main/console_output.h"
#include "tests/support/capture.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/temp_dir.h"

namespace {

// SDL's headless driver for the length of a test; the variable is the process's, so the
// cases after it (and the programs they start) see the value from before.
class DummyVideoDriver {
 public:
  // The old value is copied into a string because setenv may invalidate the pointer that getenv
  // returned. An empty optional means the variable was not set at all, which is not the same as
  // set to nothing, and the destructor then unsets it.
  DummyVideoDriver() {
    if (const char* value = getenv("SDL_VIDEODRIVER")) previous_ = value;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  ~DummyVideoDriver() {
    if (previous_)
      setenv("SDL_VIDEODRIVER", previous_->c_str(), 1);
    else
      unsetenv("SDL_VIDEODRIVER");
  }
  // A copy's destructor would restore the variable while the first object still needs the dummy
  // driver.
  DummyVideoDriver(const DummyVideoDriver&) = delete;
  DummyVideoDriver& operator=(const DummyVideoDriver&) = delete;

 private:
  std::optional<std::string> previous_;
};

// Fake time in microseconds, shared by the tests here and only moved forward, so the clock does
// not run back from one case to the next. FakeTime splits it: 1040000 becomes 1 second and 40000
// micros.
uint64_t fakeMicros = 1000000;
void FakeTime(TimeVal* out) {
  out->seconds = uint32_t(fakeMicros / 1000000);
  out->micros = uint32_t(fakeMicros % 1000000);
}

// A release is the key's raw number with bit 0x80 set: f8 is 0x57 going down and 0xD7 coming up.
IntuiMessage Key(uint16_t raw, bool up) {
  IntuiMessage message = {};
  message.messageClass = IDCMP_RAWKEY;
  message.code = uint16_t(raw | (up ? 0x80 : 0));
  return message;
}

// Presses the keys (raw numbers) and runs one logic tick with them.
void TickWithKeys(std::initializer_list<uint16_t> raws) {
  for (uint16_t raw : raws) PushWindowMessage(Key(raw, false));
  fakeMicros += 40000;
  // A failed ASSERT returns from this helper only; the calling test goes on, without the logic
  // step and without the releases.
  ASSERT_EQ(PollInputFrame(), 0);
  LogicStep();
  // The releases wait in the queue until the next PollInputFrame, so the logic step above saw the
  // keys held, and the next call lets go of them before its own presses.
  for (uint16_t raw : raws) PushWindowMessage(Key(raw, true));
}

// A test window and the fake clock, but no render system: enough for single logic ticks. The clock
// goes in before InitInputTimer, so that the timer starts on fake time, and the game's window
// pointer is cleared before the window it points to is closed.
class MainLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TimerSetSource(FakeTime);
    window = OpenTestWindow();
    SetGameWindow(window);
    InitInputTimer(100, 30.0);
  }
  void TearDown() override {
    SetGameWindow(nullptr);
    CloseWindow(window);
    TimerSetSource(nullptr);
  }
  Window* window = nullptr;
};

// Requests take effect only in ApplyModeRequest, which also empties the slot. A push made before
// that overwrites the waiting one, so of MODE_MENU and MODE_INVENTORY only the second arrives and
// one mode is saved, not two.
TEST(ModeStack, OneRequestSlotAndThirtyOneSavedModes) {
  PushGameMode(MODE_MENU);
  PushGameMode(MODE_INVENTORY);  // replaces the first request
  ApplyModeRequest();
  EXPECT_EQ(LoopState.currentMode, MODE_INVENTORY);
  EXPECT_EQ(LoopState.stackCount, 1);
  EXPECT_EQ(ModeRequest, kNoModeRequest);
  PopGameMode();
  ApplyModeRequest();
  EXPECT_EQ(LoopState.currentMode, MODE_NONE);
  PopGameMode();  // empty stack: consumed, mode stays
  ApplyModeRequest();
  EXPECT_EQ(LoopState.currentMode, MODE_NONE);
  EXPECT_EQ(ModeRequest, kNoModeRequest);
  // The stack is empty again here, so 31 pushes fill it. The last has i = 30 and leaves
  // MODE_CREDITS current; one more push then changes neither the count nor the mode.
  for (int i = 0; i < 31; ++i) {
    PushGameMode(i % 2 ? MODE_LEVEL : MODE_CREDITS);
    ApplyModeRequest();
  }
  int32_t mode = LoopState.currentMode;
  PushGameMode(MODE_MENU);
  ApplyModeRequest();
  EXPECT_EQ(LoopState.stackCount, 31);
  EXPECT_EQ(LoopState.currentMode, mode);
}

TEST_F(MainLoopTest, ScreenshotKeysAndRecordingStoppedByF7InEveryMode) {
  DebugMode = 0;
  TickWithKeys({0x57});  // f8
  EXPECT_EQ(LoopState.screenshotRequest, 1);
  EXPECT_EQ(LoopState.recording, 0);
  // The tick only files the request. Nothing in this test takes the picture, so the flag has to be
  // cleared by hand before the next check.
  LoopState.screenshotRequest = 0;
  TickWithKeys({0x66, 0x6d});  // ctrl + printscreen
  EXPECT_EQ(LoopState.recording, 1);
  // Recording sets the logic rate to 0, at which ticks and frames alternate (see
  // RateZeroAlternatesTicksAndFrames), and stopping it brings back 30. Both changes ask for a
  // clock restart.
  EXPECT_EQ(LogicRateF, 0.0f);
  EXPECT_EQ(GameClock.ClockRestartRequested, 1);
  GameClock.ClockRestartRequested = 0;
  TickWithKeys({0x56});  // f7, without debug mode
  EXPECT_EQ(LoopState.recording, 0);
  EXPECT_EQ(LoopState.screenshotRequest, 0);
  EXPECT_EQ(LogicRateF, 30.0f);
  EXPECT_EQ(GameClock.ClockRestartRequested, 1);
}

TEST_F(MainLoopTest, F12InDebugModeTogglesFullScreenAndNothingElse) {
  DebugMode = 1;
  LoopState.fullScreen = 0;
  // A marker that is not null and must not be dereferenced; the test only shows that the toggle
  // resets it to null.
  ActiveDisplayMode = reinterpret_cast<RendererDescriptor*>(uintptr_t(8));
  TickWithKeys({0x6f, 0x57});  // f12 and f8 in one tick
  EXPECT_EQ(LoopState.fullScreen, 1);
  EXPECT_EQ(ActiveDisplayMode, nullptr);
  EXPECT_EQ(LoopState.screenshotRequest, 0);
  DebugMode = 0;
}

// The f8 key is still handled in the logic step while the console is visible. The flag is on a
// global console, so it is put back at the end.
TEST_F(MainLoopTest, ConsoleShownStopsTheModeButNotTheKeys) {
  TheConsole->visible = 1;
  TickWithKeys({0x57});
  EXPECT_EQ(LoopState.screenshotRequest, 1);
  TheConsole->visible = 0;
}

class ScreenshotTest : public InTempDirTest {
 protected:
  void SetUp() override {
    InTempDirTest::SetUp();
    RendererChoice = 0;
    CreateRenderSystem();
    initVideo(0);
  }
  // As a member it is built before SetUp and destroyed after TearDown, so initVideo sees the dummy
  // driver.
  DummyVideoDriver video;
  const TempDir& folder = dir_;
};

// The next number is the highest found plus one: with 1 and 3 present the picture becomes 4, the
// gap at 2 stays open, and ScreenshotNumber is left at 5 for the picture after it.
TEST_F(ScreenshotTest, NumberingGoesOnAfterTheHighestExistingPicture) {
  std::ofstream(folder.File("scr00001.bmp")) << "keep";
  std::ofstream(folder.File("scr00003.bmp")) << "keep";
  LoopState.screenshotRequest = 1;
  TakeScreenshotIfRequested();
  EXPECT_EQ(ReadWholeFile(folder.File("scr00001.bmp")), "keep");
  EXPECT_EQ(ReadWholeFile(folder.File("scr00003.bmp")), "keep");
  std::string picture = ReadWholeFile(folder.File("scr00004.bmp"));
  // 54 bytes are the two headers of a plain BMP file, 14 and 40 bytes; a shorter file could not
  // hold any pixels.
  ASSERT_GE(picture.size(), 54u);
  EXPECT_EQ(picture.substr(0, 2), "BM");
  EXPECT_EQ(LoopState.screenshotRequest, 0);
  EXPECT_EQ(ScreenshotNumber, 5);
}

// Only "scr", five digits or more and ".bmp" are pictures of ours (the file layer writes lower
// case).
TEST_F(ScreenshotTest, NumberingSkipsOtherNamesAndGoesPastFiveDigits) {
  // Only scr00002 and scr100000 count, hence 100001 for the new picture. The others fail by four
  // digits, a suffix, a prefix, a letter among the digits or upper case, and the ten-digit number
  // is passed over as well.
  for (const char* name : {"scr00002.bmp", "scr100000.bmp", "scr0009.bmp", "scr00500.bmp.bak",
                           "xscr00700.bmp", "scr0080a.bmp", "SCR00900.BMP", "scr1234567890.bmp"})
    std::ofstream(folder.File(name)) << "keep";
  LoopState.screenshotRequest = 1;
  TakeScreenshotIfRequested();
  EXPECT_EQ(ReadWholeFile(folder.File("scr100000.bmp")), "keep");
  EXPECT_EQ(ReadWholeFile(folder.File("scr100001.bmp")).substr(0, 2), "BM");
  EXPECT_EQ(ScreenshotNumber, 100002);
}

// A folder of a picture's name could not be written over either.
TEST_F(ScreenshotTest, AFolderOfAPicturesNameCounts) {
  std::filesystem::create_directory(folder.File("scr00600.bmp"));
  std::ofstream(folder.File("scr00007.bmp")) << "keep";
  LoopState.screenshotRequest = 1;
  TakeScreenshotIfRequested();
  EXPECT_EQ(ReadWholeFile(folder.File("scr00601.bmp")).substr(0, 2), "BM");
  EXPECT_EQ(ScreenshotNumber, 602);
}

TEST_F(ScreenshotTest, RecordingSavesEverySecondFrame) {
  LoopState.screenshotRequest = 1;
  LoopState.recording = 1;
  // The loop counts with the game's own frame counter, so the four calls run as frames 0 to 3. Two
  // pictures come of them; the third file is missing, which reads as empty. While recording, the
  // request stays set instead of being used up by one picture.
  for (GameClock.RenderedFrameCount = 0; GameClock.RenderedFrameCount < 4;
       ++GameClock.RenderedFrameCount)
    TakeScreenshotIfRequested();
  EXPECT_FALSE(ReadWholeFile(folder.File("scr00001.bmp")).empty());
  EXPECT_FALSE(ReadWholeFile(folder.File("scr00002.bmp")).empty());
  EXPECT_TRUE(ReadWholeFile(folder.File("scr00003.bmp")).empty());
  EXPECT_EQ(LoopState.screenshotRequest, 1);
}

// Every entry of the table has its node, found by name with the entry's handler.
TEST(LoopCommands, EveryTableEntryIsRegistered) {
  ASSERT_EQ(std::size(kLoopCommands), size_t(kLoopCommandCount));
  for (const LoopCommand& entry : kLoopCommands) {
    const ConsoleCommand* node = FindConsoleCommand(entry.name);
    ASSERT_NE(node, nullptr) << entry.name;
    EXPECT_EQ(node->handler, entry.handler) << entry.name;
  }
}

TEST(LoopCommands, DisplayModesGammaAndRate) {
  DummyVideoDriver video;
  RendererChoice = 0;
  CreateRenderSystem();
  ClearConsoleOutput();
  ASSERT_TRUE(RunConsoleCommand("vid_describemodes", ""));
  // rfind with position 0 can match only at the start, so this checks the first line and allows
  // further modes after it.
  EXPECT_EQ(ConsoleOutput().rfind("0  Software Renderer  640x480x16  w\n", 0), 0u);
  ClearConsoleOutput();
  CurrentDescriptor = DisplayModeList();
  RunConsoleCommand("vid_mode", "");
  EXPECT_EQ(ConsoleOutput(), "0  Software Renderer  640x480x16  w\n");
  ClearConsoleOutput();
  RunConsoleCommand("GAMMA", "");
  EXPECT_EQ(ConsoleOutput(), "gamma=1.000000\n");
  // Values below the lower limit are raised to it: 0.05 becomes 0.1.
  RunConsoleCommand("gamma", "0.05");
  EXPECT_FLOAT_EQ(GetGamma(), 0.1f);
  GameClock.ClockRestartRequested = 0;
  RunConsoleCommand("LogicRateF", "60");
  EXPECT_EQ(LogicRateF, 60.0f);
  EXPECT_EQ(GameClock.ClockRestartRequested, 1);
  // Without an argument the command leaves the rate alone; an empty word is not taken as 0.
  RunConsoleCommand("LogicRateF", "");
  EXPECT_EQ(LogicRateF, 60.0f);
  std::string longWord(5000, 'x');
  // The word is read bounded, and a location name that long is no location: it is named (as
  // far as a console line goes).
  ClearConsoleOutput();
  EXPECT_TRUE(RunConsoleCommand("level", longWord.c_str()));
  // The text before the word has 21 characters, so kConsoleLineChars - 21 of the x's fill the line
  // and the closing quote is cut off. The call still returns true, since that says only that the
  // command exists.
  EXPECT_EQ(ConsoleOutput(),
            "Location not found: '" + std::string(kConsoleLineChars - 21, 'x') + "\n");
  EXPECT_TRUE(RunConsoleCommand("heal", ""));
  EXPECT_FALSE(RunConsoleCommand("nosuchcommand", ""));
}

}  // namespace

namespace {

// Each clock reading moves 5 ms; after `quitAfterReadings` readings the loop is asked to end.
int readings = 0;
int quitAfterReadings = 0;
// Reading the clock is what makes time pass, so the loop moves on without real waiting and ends
// after a known span. The test is for equality, so QuitRequested is set once per run;
// quitAfterReadings must be set before MainLoop starts.
void CountingTime(TimeVal* out) {
  fakeMicros += 5000;
  if (++readings == quitAfterReadings) QuitRequested = 1;
  FakeTime(out);
}

// In a folder of its own with the common sprite data, which the first display start converts.
class MainLoopRunTest : public InTempDirTest {
 protected:
  void SetUp() override {
    InTempDirTest::SetUp();
    std::filesystem::create_directories("dat/common");
    WriteFixtureFile("dat/common/sprite.dat", DataFileImage({{"1.bin", std::string(160, '\0')}}));
    readings = 0;
    TimerSetSource(CountingTime);
    RendererChoice = 0;
    FullScreenFlag = 0;
    CreateRenderSystem();
    InitGameState();
  }
  void TearDown() override {
    TimerSetSource(nullptr);
    InTempDirTest::TearDown();
  }
  DummyVideoDriver video;
};

// 2000 readings of 5 ms are 10 seconds, and 30 ticks a second make 300; the margin of 3 allows for
// the start and the end. The fraction stays below 1 because a whole tick's worth of time is spent
// on a tick.
TEST_F(MainLoopRunTest, TicksRunAtTheLogicRateAndFramesFillTheGaps) {
  quitAfterReadings = 2000;  // ten fake seconds
  MainLoop();
  EXPECT_NEAR(GameClock.LogicTickCount, 300, 3);
  EXPECT_GT(GameClock.RenderedFrameCount, 0);
  EXPECT_GE(InterpolationFraction, 0.0f);
  EXPECT_LT(InterpolationFraction, 1.0f);
}

// With no rate there is no time between ticks to interpolate over, so the fraction is 0, and the
// two counts may differ by one at most, depending on where the quit falls.
TEST_F(MainLoopRunTest, RateZeroAlternatesTicksAndFrames) {
  LogicRateF = 0.0f;
  quitAfterReadings = 1000;
  MainLoop();
  EXPECT_GT(GameClock.LogicTickCount, 10);
  EXPECT_NEAR(GameClock.RenderedFrameCount, GameClock.LogicTickCount, 1);
  EXPECT_EQ(InterpolationFraction, 0.0f);
}

TEST_F(MainLoopRunTest, WhileTheConsoleIsShownFramesAreWhole) {
  TheConsole->visible = 1;
  quitAfterReadings = 400;
  MainLoop();
  EXPECT_EQ(InterpolationFraction, 1.0f);
  TheConsole->visible = 0;
}

}  // namespace

namespace {

TEST(StatsOverlay, PrintsIntoTheTopRowsOfTheFrame) {
  DummyVideoDriver video;
  RendererChoice = 0;
  CreateRenderSystem();
  initVideo(0);
  ClearScreen(0);
  // The overlay writes into FrameBuffer, so the buffer is locked before it is drawn and stays so
  // while the pixels are counted. The screen was cleared to 0, so a pixel that is not 0 is ink.
  FrameBufferLock lock;
  int32_t pitch = 0;
  ASSERT_EQ(LockFrameBuffer(&lock, &pitch, 1, 0), 1);
  DrawStatsOverlay();
  int inked = 0, inkedBelow = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      (y < 16 ? inked : inkedBelow) += FrameBuffer[y * 640 + x] != 0 ? 1 : 0;
  EXPECT_GT(inked, 50);
  EXPECT_EQ(inkedBelow, 0);
}

}  // namespace

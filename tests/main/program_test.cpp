// The game as a user runs it: the executable in a folder, closed by the window manager's
// close (SIGTERM becomes the window's close message), on SDL's offscreen driver, on an X
// server of the test's own or with no display at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "main/kernel_messages.h"
#include "tests/main/game_folder.h"
#include "tests/support/capture.h"
#include "tests/support/x_display.h"

namespace {

const std::string kGame = std::string(QUARNEL_TEST_BINARY_DIR) + "/../main/quarnel";

struct Finished {
  int exitCode;
  std::string errorOutput;
  std::string output;
};

bool Exists(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0;
}

bool LogSays(const TempDir& folder, const std::string& text) {
  return ReadWholeFile(folder.File("game.log")).find(text) != std::string::npos;
}

// Where the game shows itself: SDL's offscreen driver, an X display, or no display at all
// (neither a windowing system nor a video driver named).
struct Screen {
  std::string display;  // an X display such as ":3"; empty for the offscreen driver
  bool none = false;
};

// Starts the game in the folder, standard output and error going to files there; `fail` is
// given to QUARNEL_FAIL.
pid_t StartGameProgram(const TempDir& folder, std::vector<std::string> words,
                       const Screen& screen = {}, const std::string& fail = "") {
  std::string errors = folder.File("stderr.txt");
  std::string output = folder.File("stdout.txt");
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.path().c_str()) != 0) _exit(99);
    if (freopen(errors.c_str(), "w", stderr) == nullptr) _exit(98);
    if (freopen(output.c_str(), "w", stdout) == nullptr) _exit(98);
    if (screen.none || !screen.display.empty()) {
      unsetenv("SDL_VIDEODRIVER");
      unsetenv("WAYLAND_DISPLAY");
      unsetenv("DISPLAY");
      if (!screen.none) setenv("DISPLAY", screen.display.c_str(), 1);
    } else {
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!fail.empty()) setenv("QUARNEL_FAIL", fail.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(kGame.c_str())};
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(kGame.c_str(), argv.data());
    _exit(97);
  }
  return pid;
}

Finished WaitForGameProgram(const TempDir& folder, pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadWholeFile(folder.File("stderr.txt")),
          ReadWholeFile(folder.File("stdout.txt"))};
}

// Starts the game in the folder; when `waitForLoop`, sends SIGTERM once game.log (debug mode)
// says the main loop runs and a few frames passed.
Finished RunGameProgram(const TempDir& folder, std::vector<std::string> words, bool waitForLoop,
                        const Screen& screen = {}) {
  pid_t pid = StartGameProgram(folder, std::move(words), screen);
  if (waitForLoop) {
    for (int i = 0; i < 1200 && !LogSays(folder, "Main loop started"); ++i) usleep(50000);
    usleep(500000);
    kill(pid, SIGTERM);
  }
  return WaitForGameProgram(folder, pid);
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Exists(kGame)) GTEST_SKIP() << "the game is not built: " << kGame;
  }
};

TEST_F(ProgramTest, AnEmptyFolderHasNoGameData) {
  TempDir folder;
  Finished run = RunGameProgram(folder, {}, false);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.errorOutput, "ERROR: Unable to find the Quarnel gamedata.\n");
}

TEST_F(ProgramTest, AMalformedTunablesLineEndsTheRunWithItsAssertion) {
  TempDir folder;
  MakeGameFolder(folder.path());
  FILE* adjust = fopen(folder.File("adjust.dat").c_str(), "w");
  ASSERT_NE(adjust, nullptr);
  fputs("int no_sound 0;\n", adjust);  // no "=": read by a tunable built before main
  fclose(adjust);
  Finished run = RunGameProgram(folder, {"sw"}, false);
  EXPECT_EQ(run.exitCode, 1);
  // A fatal text goes to standard error.
  EXPECT_NE(run.errorOutput.find("Assertion failed:\n\n("), std::string::npos) << run.errorOutput;
  EXPECT_NE(run.errorOutput.find("File 'main/utility/adjust'."), std::string::npos)
      << run.errorOutput;
  EXPECT_EQ(run.output, "");
}

TEST_F(ProgramTest, ClosingTheWindowShutsDownAndSavesTheSettings) {
  struct Case {
    std::vector<std::string> words;
    const char* renderer;
  } cases[] = {{{"sw", "tolb318459"}, "renderer=0"}, {{"gl", "tolb318459"}, "renderer=1"}};
  for (const Case& c : cases) {
    TempDir folder;
    GameFolderOptions options;
    options.settings = "[Config]\nfullscreen=0\n";
    MakeGameFolder(folder.path(), options);
    Finished run = RunGameProgram(folder, c.words, true);
    EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
    std::string settings = ReadWholeFile(folder.File("settings.ini"));
    // Written back by the shutdown: the renderer in use (GL on the offscreen driver), the
    // display's flags and the user settings.
    EXPECT_NE(settings.find(c.renderer), std::string::npos) << settings;
    EXPECT_NE(settings.find("fullscreen=0"), std::string::npos);
    EXPECT_NE(settings.find("vsync=0"), std::string::npos);
    EXPECT_NE(settings.find("music_volume=100"), std::string::npos);
  }
}

// With the sample settings' fullscreen=0 each renderer opens the 640x480 window, as X reports
// it: a display mode that fills the monitor is not taken for a window.
TEST_F(ProgramTest, EachRendererOpensA640x480WindowOnAnXDisplay) {
  XvfbDisplay x;
  ASSERT_FALSE(x.name().empty()) << "Xvfb did not start";
  for (const char* renderer : {"sw", "gl"}) {
    TempDir folder;
    GameFolderOptions options;
    options.settings = "[Config]\nfullscreen=0\nvsync=1\n";
    MakeGameFolder(folder.path(), options);
    pid_t pid = StartGameProgram(folder, {renderer}, Screen{x.name()});
    XWindow window = WaitForWindow(x.name(), "Quarnel");
    kill(pid, SIGTERM);  // the window's close
    Finished run = WaitForGameProgram(folder, pid);
    EXPECT_EQ(window.width, 640) << renderer;
    EXPECT_EQ(window.height, 480) << renderer;
    EXPECT_EQ(run.exitCode, 0) << renderer << ": " << run.errorOutput;
  }
}

// No windowing system and no video driver asked for: the display cannot open, and the run ends
// through the display's failure path with its text on standard error and code 1, on either
// renderer (GL falls back to software first).
TEST_F(ProgramTest, WithoutADisplayTheRunEndsThroughTheDisplaysFailure) {
  for (const char* renderer : {"sw", "gl"}) {
    TempDir folder;
    MakeGameFolder(folder.path());
    Finished run = RunGameProgram(folder, {renderer}, false, Screen{"", true});
    EXPECT_EQ(run.exitCode, 1) << renderer;
    EXPECT_NE(run.errorOutput.find(KernelMessageSlot(7)), std::string::npos)
        << renderer << ": " << run.errorOutput;
    EXPECT_EQ(run.output, "") << renderer;
  }
}

// A failure before any window: without a display the text goes to standard error and the run
// ends at once; with one the requester shows too, and SIGTERM or SIGINT end the run (code 1)
// and take the box away.
TEST_F(ProgramTest, TheFatalRequesterShowsOnlyOnADisplayAndSignalsEndIt) {
  {
    TempDir folder;
    MakeGameFolder(folder.path());
    pid_t pid = StartGameProgram(folder, {"sw"}, Screen{"", true}, "timer_device");
    Finished run = WaitForGameProgram(folder, pid);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errorOutput, "Error: Can't open Timer.device\n");
  }
  XvfbDisplay x;
  ASSERT_FALSE(x.name().empty()) << "Xvfb did not start";
  for (int signal : {SIGTERM, SIGINT}) {
    TempDir folder;
    MakeGameFolder(folder.path());
    pid_t pid = StartGameProgram(folder, {"sw"}, Screen{x.name()}, "timer_device");
    XWindow box = WaitForWindow(x.name(), "Error");
    EXPECT_GT(box.width, 0) << "no requester shown";
    kill(pid, signal);
    Finished run = WaitForGameProgram(folder, pid);
    EXPECT_EQ(run.exitCode, 1) << signal;
    EXPECT_NE(run.errorOutput.find("Error: Can't open Timer.device\n"), std::string::npos)
        << run.errorOutput;
    EXPECT_TRUE(WaitForNoWindow(x.name(), "Error")) << "the requester stayed";
  }
}

}  // namespace

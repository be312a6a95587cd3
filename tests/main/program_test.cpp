// The game as a user runs it: the executable in a folder, closed by the window manager's
// close (SIGTERM becomes the window's close message).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/main/game_folder.h"
#include "tests/support/capture.h"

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

// Starts the game in the folder; when `waitForLoop`, sends SIGTERM once game.log (debug mode)
// says the main loop runs and a few frames passed. Standard output and error go to files.
Finished RunGameProgram(const TempDir& folder, std::vector<std::string> words, bool waitForLoop) {
  std::string errors = folder.File("stderr.txt");
  std::string output = folder.File("stdout.txt");
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.path().c_str()) != 0) _exit(99);
    if (freopen(errors.c_str(), "w", stderr) == nullptr) _exit(98);
    if (freopen(output.c_str(), "w", stdout) == nullptr) _exit(98);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::vector<char*> argv{const_cast<char*>(kGame.c_str())};
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(kGame.c_str(), argv.data());
    _exit(97);
  }
  int status = 0;
  if (waitForLoop) {
    for (int i = 0; i < 1200 && !LogSays(folder, "Main loop started"); ++i) usleep(50000);
    usleep(500000);
    kill(pid, SIGTERM);
  }
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadWholeFile(errors),
          ReadWholeFile(output)};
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

}  // namespace

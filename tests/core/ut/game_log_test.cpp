#include "core/ut/game_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/debug_flags.h"
#include "core/rdzen/state_reset.h"
#include "tests/support/capture.h"

namespace {

// game.log goes to the current folder, so each test runs in a fresh one.
class GameLog : public InTempDirTest {
 protected:
  void TearDown() override {
    GameLogReset();
    InTempDirTest::TearDown();
  }
  std::string LogText() { return ReadWholeFile(dir_.File("game.log")); }
  bool LogExists() { return std::filesystem::exists(dir_.File("game.log")); }
};

}  // namespace

TEST_F(GameLog, SilentOutsideDebugMode) {
  GameLogCreate();
  GameLogPrintf("hello\n");
  EXPECT_FALSE(LogExists());
}

TEST_F(GameLog, FirstLineIsLogfileCreated) {
  DebugMode = 1;
  GameLogPrintf("Initializing VFS...\n");
  GameLogPrintf("value %d\n", 7);
  EXPECT_EQ(LogText(), "Logfile created.\nInitializing VFS...\nvalue 7\n");
}

TEST_F(GameLog, IndentationAndItsAssertions) {
  DebugMode = 1;
  GameLogIndent();
  GameLogPrintf("inner\n");
  GameLogUnindent();
  EXPECT_THROW(GameLogUnindent(), Exception);
  EXPECT_NE(std::string(KernelErrorText).find("(indentation_level >= 1)\n\nFile 'core/ut'."),
            std::string::npos);
  for (int i = 0; i < 40; ++i) GameLogIndent();
  EXPECT_THROW(GameLogIndent(), Exception);
  EXPECT_NE(std::string(KernelErrorText).find("Assertion failed:\n\n(indentation_level < 40)"),
            std::string::npos);
  EXPECT_NE(LogText().find("  inner\n"), std::string::npos);
}

TEST_F(GameLog, RaiseLoggedErrorDoesNotFormatTwice) {
  DebugMode = 1;
  EXPECT_THROW(RaiseLoggedError("%s", "50%d done"), Exception);
  EXPECT_STREQ(KernelErrorText, "50%d done\n");
  EXPECT_NE(LogText().find("50%d done"), std::string::npos);
}

TEST_F(GameLog, RaiseLoggedErrorCutsAt255Characters) {
  std::string longText(400, 'q');
  EXPECT_THROW(RaiseLoggedError("%s", longText.c_str()), Exception);
  EXPECT_EQ(KernelErrorTextLength, 255 + 1);
}

// After a reset game.log is closed, its creation is tried again and the indentation is gone.
TEST_F(GameLog, ResetClosesTheLogAndForgetsTheIndentation) {
  DebugMode = 1;
  GameLogIndent();
  GameLogPrintf("before\n");
  ResetAllSubsystemState();
  DebugMode = 1;
  GameLogPrintf("after\n");
  EXPECT_EQ(LogText(), "Logfile created.\nafter\n");
  EXPECT_THROW(GameLogUnindent(), Exception);
}

// Every text is a line of its own on disk as soon as the call returns: a newline is added where
// the text has none, and a long line arrives whole.
TEST_F(GameLog, EachTextIsAWholeLineOnDiskAtOnce) {
  DebugMode = 1;
  GameLogCreate();
  struct Case {
    std::string text;
    std::string line;
  } cases[] = {{"Main loop started", "Main loop started\n"},
               {"ended\n", "ended\n"},
               {"", "\n"},
               {std::string(9000, 'w'), std::string(9000, 'w') + "\n"}};
  std::string expected = "Logfile created.\n";
  for (const Case& c : cases) {
    GameLogPrintf("%s", c.text.c_str());
    expected += c.line;
    EXPECT_EQ(LogText(), expected) << c.text.substr(0, 20);
  }
  GameLogIndent();
  GameLogPrintf("inner %d", 2);
  EXPECT_EQ(LogText(), expected + "  inner 2\n");
}

// The console's registry and text stand on the utility library alone, so that the render system
// can register commands and print answers.
#include "main/utility/console/console.h"

#include <gtest/gtest.h>

#include <string>

#include "core/rdzen/state_reset.h"
#include "main/utility/adjust/adjustable.h"

namespace {

void EchoCommand(const char* text) { TheConsole->Printf("<%s>\n", text); }

TEST(ConsoleBelowTheGame, RunsCommandsAndTunablesAndListsTheBuiltIns) {
  for (const char* name : {"showVals", "list", "help", "index"})
    EXPECT_NE(FindConsoleCommand(name), nullptr) << name;
  EXPECT_EQ(FindConsoleCommand("help")->handler, FindConsoleCommand("index")->handler);
  // Registered in one initialiser, in this order: newest first in the list.
  const ConsoleCommand* index = FindConsoleCommand("index");
  ASSERT_NE(index->older, nullptr);
  EXPECT_STREQ(index->older->name, "help");

  ConsoleCommand echo("zq_low_echo", EchoCommand);
  int32_t value = 0;
  IntAdjustable tunable("zq_low_value", &value);
  TheConsole->Execute("zq_low_echo hello");
  TheConsole->Execute("zq_low_value 5");
  TheConsole->Execute("zq_low_value");
  const int32_t line = TheConsole->currentLine;
  EXPECT_STREQ(TheConsole->lines[line - 3], "<hello>");
  EXPECT_STREQ(TheConsole->lines[line - 2], "zq_low_value = 5");  // the value set, echoed
  EXPECT_STREQ(TheConsole->lines[line - 1], "zq_low_value = 5");
  EXPECT_STREQ(TheConsole->lines[line], "#_");
  EXPECT_EQ(value, 5);
  EXPECT_STREQ(TheConsole->history[0], "zq_low_value");
}

// The reset brings back a new console and the commands of the static initialisers.
TEST(ConsoleBelowTheGame, ResetGivesANewConsoleAndTheStaticCommands) {
  TheConsole->Printf("old\n");
  TheConsole->visible = 1;
  TheConsole->TypeCharacter('x');
  ConsoleCommand extra("zq_low_extra", EchoCommand);
  ResetAllSubsystemState();
  EXPECT_EQ(TheConsole->visible, 0);
  EXPECT_EQ(TheConsole->currentLine, kConsoleScrollBack);
  EXPECT_STREQ(TheConsole->lines[kConsoleScrollBack], "#_");
  EXPECT_STREQ(TheConsole->lines[kConsoleScrollBack - 1], "");
  EXPECT_EQ(FindConsoleCommand("zq_low_extra"), nullptr);
  EXPECT_NE(FindConsoleCommand("showVals"), nullptr);
}

}  // namespace

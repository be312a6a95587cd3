// The line syntax: the argument scanner, command matching and the reported errors.
#include <gtest/gtest.h>

#include <string>

#include "main/script/global_strings.h"
#include "main/script/scriptlets/scriptlet_internal.h"
#include "tests/main/script/scriptlets/scriptlet_fixture.h"

namespace scriptlet_test {
namespace {

// Writes strings as "s:" and numbers as "i:" with a blank between, so an empty string shows as
// "s:" while a line without arguments gives an empty text.
std::string Scanned(const std::string& line) {
  char buffer[kScriptletLineSize];
  CopyScriptletName(buffer, line.c_str(), kScriptletLineSize);
  ScriptletArguments arguments;
  ScanScriptletArguments(buffer, arguments);
  std::string text;
  for (int32_t i = 0; i < arguments.count; ++i) {
    const ScriptletArgument& a = arguments.items[i];
    text += (text.empty() ? "" : " ") +
            (a.isString ? "s:" + std::string(a.text) : "i:" + std::to_string(a.number));
  }
  return text;
}

TEST(ScriptletArguments, TheScannerGivesTheArgumentsScriptsRelyOn) {
  // Gives #HERO_SELECTED a value to resolve to; the name that was never put comes out as the
  // string N/A.
  PutGlobalString("HERO_SELECTED", "lamia");
  struct Case {
    const char* line;
    const char* expected;
  };
  // Between commas only the first value counts: "a" "b" gives a, a1b2 gives 1, and 1.5 gives 1. A
  // minus counts only directly before a digit, so "- 7" is 7 and "-x" gives nothing. Numbers clamp
  // to the int32 range, and of 18 arguments the first 16 are kept.
  const Case cases[] = {
      {"WALKTO(\"hero1\", \"gate\")", "s:hero1 s:gate"},
      {"WALKTO(hero1, gate)", "i:1"},  // bare words: only the digit counts
      {"DELAY(1.5)", "i:1"},
      {"DELAY(-7)", "i:-7"},
      {"DELAY(- 7)", "i:7"},
      {"DELAY(99999999999)", "i:2147483647"},
      {"X(#HERO_SELECTED, #NO_SUCH_STRING)", "s:lamia s:N/A"},
      {"X(\"open, 5)", "i:5"},  // an unclosed string gives nothing; scanning goes on
      {"X(\"a\" \"b\", 3)", "s:a i:3"},
      {"X(a1b2, -x, 7)", "i:1 i:7"},
      {"X(\"\")", "s:"},
      {"NO_SKIP", ""},
      {"X()", ""},
      {"X(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18)",
       "i:1 i:2 i:3 i:4 i:5 i:6 i:7 i:8 i:9 i:10 i:11 i:12 i:13 i:14 i:15 i:16"},
  };
  for (const Case& c : cases) EXPECT_EQ(Scanned(c.line), c.expected) << c.line;
}

using ScriptletSyntax = ScriptletTest;

// Each line is followed by a sound, which runs in the same tick: errors are skipped.
TEST_F(ScriptletSyntax, ErrorsAreReportedInTheirWordsAndTheNextLineRunsAtOnce) {
  struct Case {
    const char* line;
    const char* message;
  };
  // Arguments of the wrong type or number are syntax errors, reported with the whole line. Points
  // and actors that do not exist get messages of their own. The empty line's message includes its
  // line end, because without it the text would also match the report of any other unknown
  // command.
  const Case cases[] = {
      {"WALKTO(hero1, gate)", "Message: Syntax error: WALKTO(hero1, gate)"},
      {"DELAY()", "Message: Syntax error: DELAY()"},
      {"LOADLEVEL(\"a\", \"b\")", "Message: Syntax error: LOADLEVEL(\"a\", \"b\")"},
      {"PLACE(\"walker\", 3)", "Message: Syntax error: PLACE(\"walker\", 3)"},
      {"WALKTO(\"walker\", \"nowhere\")", "Message: Point nowhere not found"},
      {"DOLLY(\"nowhere\")", "Message: Point nowhere not found"},
      {"ACTORSETSTATE(\"ghost\", 1)", "Message: Actor ghost not found"},
      {"WEAPON(\"ghost\")", "Message: Actor ghost not found"},
      {"ACTOR_GOINDOWN(\"ghost\", 1, 1)", "Message: ERROR ACTOR_GOINDOWN: actor not found ghost"},
      {"delay(1)", "Unknown scriptlet command: delay(1)"},
      {"", "Unknown scriptlet command: \n"},
  };
  for (const Case& c : cases) {
    recorder->Clear();
    Begin("errors",
          {"// a comment first", "   // and an indented one", c.line, "SOUND(\"after.wav\")"});
    // One step has to cover both comment lines, the faulty line and the sound, so neither comments
    // nor errors may cost a tick.
    Steps(1);
    EXPECT_NE(GameLog().find(c.message), std::string::npos) << c.line;
    EXPECT_EQ(Calls("StartSound"), "StartSound(after.wav, 0 0 0, 1)") << c.line;
    EXPECT_EQ(ScriptletRunning(), 0) << c.line;
  }
}

TEST_F(ScriptletSyntax, TheFirstCommandWhoseNameIsAPrefixOfTheLineIsTaken) {
  // DELAYED is DELAY; SYSTEMANIMATION is known by its first nine letters; PLACEHEROES comes
  // before PLACE; letter case counts.
  Begin("prefix", {"DELAYED(2)", "SYSTEMANIxyz(\"runner\", \"walk\", 3)",
                   "PLACEHEROES_NOW(\"court\", 0)", "Sound(\"no.wav\")", "SOUND(\"yes.wav\")"});
  // DELAYED(2) waits as DELAY(2) does, which keeps the first two steps silent; the third runs all
  // the remaining lines.
  Steps(2);
  EXPECT_EQ(Calls("StartSound"), "");
  Steps(1);
  EXPECT_TRUE(Queued(*runner, kCmdAnimation));
  // No game tick has run, so the command is still in the ring at its output end. The loop count of
  // 3 is the line's third argument.
  EXPECT_EQ(runner->queue.commands[runner->queue.cmdOut].animation.loopCount, 3);
  EXPECT_EQ(Calls("FocusCameraOn"), "FocusCameraOn(vuzoz)");
  EXPECT_NE(GameLog().find("Unknown scriptlet command: Sound(\"no.wav\")"), std::string::npos);
  EXPECT_EQ(Calls("StartSound"), "StartSound(yes.wav, 0 0 0, 1)");
}

TEST_F(ScriptletSyntax, MissingCommentOnlyAndDamagedFilesEndCleanly) {
  // Longer than a line may be, so the cut takes away its closing quote and bracket.
  std::string longLine = "SOUND(\"" + std::string(600, 'x') + "\")";
  // The length is given so that the NUL and the bytes after it get into the string; 11 takes in
  // the literal's own terminator as well.
  std::string binary("DELAY(\0\xff\x01\"", 11);
  const std::vector<std::vector<std::string>> files = {
      {"// only", "// comments"},
      {longLine, "SOUND(\"next.wav\")"},
      {binary, "WALKTO(\"runner", "\"\"\"\"\"(", "(((((((", "#", "-", "WALKTO(\"runner\",\"far\""},
  };
  for (const auto& lines : files) {
    Begin("damaged", lines);
    Steps(3);
    // Whole ticks follow the steps so that the actors also act on whatever commands the damaged
    // lines left them.
    Ticks(2);
    EXPECT_EQ(ScriptletRunning(), 0);
  }
  // A scriptlet without a file still counts as running after it is begun; its first step finds no
  // line and ends it.
  BeginScriptlet("no_such_scriptlet");
  EXPECT_EQ(ScriptletRunning(), 1);
  Steps(1);
  EXPECT_EQ(ScriptletRunning(), 0);
  // A line past 254 characters is cut; the rest of it is not a line of its own.
  EXPECT_EQ(Calls("StartSound(next.wav"), "StartSound(next.wav, 0 0 0, 1)");
}

}  // namespace
}  // namespace scriptlet_test

// The debug console driven as a person drives it: keys and typed characters go through the input
// layer as window messages, and each step is one logic tick of the main loop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/debug_flags.h"
#include "core/gr2d/kanwa/font.h"
#include "core/gr2d/kanwa/kanwa.h"
#include "core/input.h"
#include "core/rdzen/message_procs.h"
#include "core/startup_globals.h"
#include "core/ut/game_log.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/report_message.h"
#include "main/main_loop.h"
#include "main/utility/adjust/adjustable.h"
#include "main/utility/console/console.h"
#include "platform/intuition.h"
#include "platform/screen_readback.h"
#include "platform/timer.h"
#include "renderapi/render_system.h"
#include "tests/support/capture.h"
#include "tests/support/gl_display.h"
#include "tests/support/test_pictures.h"

namespace {

uint64_t fakeMicros = 1000000;
void FakeTime(TimeVal* out) {
  out->seconds = uint32_t(fakeMicros / 1000000);
  out->micros = uint32_t(fakeMicros % 1000000);
}

// Raw key numbers of this keyboard.
constexpr uint16_t kRawGrave = 0x00;
constexpr uint16_t kRawBackspace = 0x41;
constexpr uint16_t kRawTab = 0x42;
constexpr uint16_t kRawReturn = 0x44;
constexpr uint16_t kRawPageUp = 0x48;
constexpr uint16_t kRawPageDown = 0x49;
constexpr uint16_t kRawF11 = 0x4B;
constexpr uint16_t kRawUp = 0x4C;
constexpr uint16_t kRawDown = 0x4D;
constexpr int kCharsPerTick = 60;  // the input layer keeps 64 typed characters a tick

// A key message as the platform layer makes it: Backspace, Tab and Enter carry their character.
IntuiMessage KeyMessage(uint16_t raw, bool up, char typed = 0) {
  IntuiMessage message = {};
  message.messageClass = IDCMP_RAWKEY;
  message.code = uint16_t(raw | (up ? IECODE_UP_PREFIX : 0));
  if (!up) message.typed[0] = typed;
  return message;
}

// Typed text without a key of its own, up to four characters a message.
void PushText(const std::string& text) {
  for (size_t at = 0; at < text.size(); at += 4) {
    IntuiMessage message = {};
    message.messageClass = IDCMP_RAWKEY;
    message.code = kTypedTextRawKey;
    text.copy(message.typed, 4, at);
    PushWindowMessage(message);
  }
}

void PushKey(uint16_t raw, char typed = 0, int downs = 1) {
  for (int i = 0; i < downs; ++i) PushWindowMessage(KeyMessage(raw, false, typed));
  PushWindowMessage(KeyMessage(raw, true));
}

std::string Repeat(char c, size_t n) { return std::string(n, c); }

int walkMode = 0;
float zqRate = 0.0f;
uint8_t zqColour[3] = {};

void EchoCommand(const char* text) { TheConsole->Printf("[%s]\n", text); }
void BareCommand(const char*) { TheConsole->Printf("bare"); }
void Unused(const char*) {}

class ConsoleSession : public ::testing::Test {
 protected:
  void SetUp() override {
    TimerSetSource(FakeTime);
    window_ = OpenTestWindow();
    SetGameWindow(window_);
    InitInputTimer(1000, 30.0);
    DebugMode = 1;
  }
  void TearDown() override {
    SetGameWindow(nullptr);
    CloseWindow(window_);
    TimerSetSource(nullptr);
  }

  // One logic tick of the main loop with the messages queued so far.
  void Tick() {
    fakeMicros += 40000;
    ASSERT_EQ(PollInputFrame(), 0);
    LogicStep();
  }
  // A key pressed (with auto-repeats: `downs` key-down messages) and released within a tick.
  void Press(uint16_t raw, int downs = 1) {
    PushKey(raw, 0, downs);
    Tick();
  }
  void Open() {
    Press(kRawF11);
    ASSERT_EQ(TheConsole->visible, 1);
  }
  // "\t", "\r" and "\b" are typed with their keys, the rest as text; one tick per 60 characters.
  void Type(const std::string& text) {
    for (size_t at = 0; at < text.size(); at += kCharsPerTick) {
      std::string plain;
      for (char c : text.substr(at, kCharsPerTick)) {
        uint16_t raw = c == '\t' ? kRawTab : c == '\r' ? kRawReturn : c == '\b' ? kRawBackspace : 0;
        if (raw == 0) {
          plain += c;
          continue;
        }
        PushText(plain);
        plain.clear();
        PushKey(raw, c);
      }
      PushText(plain);
      Tick();
    }
  }
  // Types the line and Enter; returns the lines printed between the executed line and the new
  // prompt, each with its "\n".
  std::string Run(const std::string& line) {
    Type(line + "\r");
    const DebugConsole& console = *TheConsole;
    EXPECT_STREQ(console.lines[console.currentLine], "#_");
    int32_t executed = console.currentLine - 1;
    while (executed >= 0 && std::string(console.lines[executed]) != "#" + line) --executed;
    EXPECT_GE(executed, 0) << line;
    std::string text;
    for (int32_t i = executed + 1; i < console.currentLine; ++i)
      text += std::string(console.lines[i]) + "\n";
    return text;
  }
  std::string InputLine() const { return TheConsole->lines[TheConsole->currentLine]; }
  // The game registers more tunables than the 200 lines of scroll-back hold, so a full listing
  // that must be read back lists the oldest ones only: the head moves down the intact chain (the
  // state reset puts it back).
  static void ListOnlyWhatFits() {
    int32_t lines = 4;  // the command line, two headings and the hint
    for (ConsoleCommand* c = ConsoleCommandList; c != nullptr; c = c->older) ++lines;
    for (Adjustable* t = TunableList; t != nullptr; t = t->older) ++lines;
    for (; lines > kConsoleScrollBack && TunableList != nullptr; --lines)
      TunableList = TunableList->older;
  }

  Window* window_ = nullptr;
};

TEST_F(ConsoleSession, OpensOnItsKeyInDebugModeOnly) {
  struct Case {
    uint8_t debugMode;
    uint16_t raw;
    uint8_t visible;
  };
  for (const Case& c :
       {Case{0, kRawF11, 0}, Case{1, kRawF11, 1}, Case{1, kRawGrave, 1}, Case{1, kRawTab, 0}}) {
    TheConsole->Init();
    DebugMode = c.debugMode;
    PushKey(c.raw);
    PushText("ab");  // typed in the opening tick: not taken
    Tick();
    EXPECT_EQ(TheConsole->visible, c.visible) << int(c.raw) << " debug " << int(c.debugMode);
    EXPECT_EQ(InputLine(), "#_");
  }
  DebugMode = 1;
  Open();
  Type("xy");  // shown: taken
  EXPECT_EQ(InputLine(), "#xy_");
  Press(kRawF11);
  EXPECT_EQ(TheConsole->visible, 0);
  Type("z");  // hidden: nothing
  Press(kRawF11);
  EXPECT_EQ(InputLine(), "#xy_");  // closing only hid it
}

TEST_F(ConsoleSession, ShowsAndSetsTunablesIgnoringTheCaseOfTheirNames) {
  IntAdjustable walkModeTunable("walkMode", &walkMode);
  FloatAdjustable rateTunable("zq_rate", &zqRate);
  RGBAdjustable colourTunable("zq_colour", zqColour);
  walkMode = 0;
  Open();
  struct Case {
    const char* line;
    const char* printed;
    int walkMode;
  };
  const Case cases[] = {
      // A value taken is echoed as the tunable now holds it.
      {"walkmode 2", "walkMode = 2\n", 2},
      {"WALKMODE", "walkMode = 2\n", 2},
      {"walkMode=0x10", "walkMode = 16\n", 16},
      {"walkMode = 010", "walkMode = 8\n", 8},
      {"walkMode 12abc", "Error!\n", 8},
      {"zq_rate 2.5", "zq_rate = 2.500000\n", 8},
      {"Zq_Rate", "zq_rate = 2.500000\n", 8},
      {"zq_colour 255,0,128", "zq_colour = -1,0,-128\n", 8},
      {"zq_colour", "zq_colour = -1,0,-128\n", 8},
      {"zq_colour 1,2", "Error!\n", 8},
      {"SHOWVALS zq_", "    zq_colour = -1,0,-128\n    zq_rate = 2.500000\n", 8},
      {"showVals ZQ_", "", 8},  // the pattern is case-sensitive
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.line), c.printed) << c.line;
    EXPECT_EQ(walkMode, c.walkMode) << c.line;
  }
  EXPECT_FLOAT_EQ(zqRate, 2.5f);
  EXPECT_EQ(zqColour[0], 255);
  EXPECT_EQ(zqColour[2], 128);
}

TEST_F(ConsoleSession, KeywordsAndValuesEndAtTheirDelimiters) {
  ConsoleCommand echo("zq_echo", EchoCommand);
  Open();
  struct Case {
    const char* line;
    const char* printed;
  };
  const Case cases[] = {
      {"zq_echo", "[]\n"},
      {"ZQ_ECHO x", "[x]\n"},
      {"zq_echo  ==  abc def", "[abc]\n"},
      {"zq_echo=1,2,3", "[1,2,3]\n"},
      {" ,;:/zq_echo:a", "[a]\n"},
      {"zq_echo,,a", "[,a]\n"},
      {"nosuch 5", "Keyword not found: 'nosuch'\n"},
      {"no/such", "Keyword not found: 'no'\n"},
      {"= ,", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.line), c.printed) << c.line;
  EXPECT_STREQ(TheConsole->history[0], "");  // the bare prompt still counts as a line
  EXPECT_STREQ(TheConsole->history[1], "= ,");
}

TEST_F(ConsoleSession, TabStepsThroughTunablesThenCommandsAndStartsOver) {
  float intensity = 0.0f, displacement = 0.0f;
  FloatAdjustable older("zq_fake_shadow_intensity", &intensity);
  FloatAdjustable newer("zq_fake_shadow_displacement", &displacement);
  ConsoleCommand command("zq_fake_command", Unused);
  Open();
  Type("zq_fake");
  TheConsole->viewTop = 150;
  const char* expected[] = {"#zq_fake_shadow_displacement_", "#zq_fake_shadow_intensity_",
                            "#zq_fake_command_", "#zq_fake_shadow_displacement_",
                            "#zq_fake_shadow_intensity_"};
  for (const char* line : expected) {
    Type("\t");
    EXPECT_EQ(InputLine(), line);
  }
  EXPECT_EQ(TheConsole->viewTop, kConsoleScrollBack);
  Type("x\t");  // typing ends the series; the new text matches nothing
  EXPECT_EQ(InputLine(), "#zq_fake_shadow_intensityx_");
  Type("\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\t");
  EXPECT_EQ(InputLine(), "#zq_fake_shadow_displacement_");  // "zq_fake_s": tunables only
  Type("\t\t");
  EXPECT_EQ(InputLine(), "#zq_fake_shadow_displacement_");
}

TEST_F(ConsoleSession, CompletionHoldsLongNamesAndFullLines) {
  const std::string longTunable = "zq_long_" + Repeat('t', 52);  // 60 characters
  const std::string overLine = "zq_over_" + Repeat('c', 142);    // longer than a line
  int value = 0;
  IntAdjustable tunable(longTunable.c_str(), &value);
  ConsoleCommand command(overLine.c_str(), Unused);
  Open();
  Type("zq_lo\t");
  EXPECT_EQ(InputLine(), "#" + longTunable + "_");
  Type("\t");
  EXPECT_EQ(InputLine(), "#" + longTunable + "_");
  Type("\r");
  Type("zq_ov\t");
  EXPECT_EQ(InputLine(), "#" + overLine.substr(0, 119));  // full: no cursor
  Type("\t");  // takes the last character for the cursor, then completes the name again
  EXPECT_EQ(InputLine(), "#" + overLine.substr(0, 119));
  Type("\r");
  Type(Repeat('q', 119));
  Type("\t\t");
  EXPECT_EQ(InputLine(), "#" + Repeat('q', 118) + "_");
  EXPECT_EQ(std::strlen(TheConsole->completionPrefix), 118u);
  EXPECT_EQ(std::strlen(TheConsole->lastCompletion), 118u);
}

TEST_F(ConsoleSession, AFullLineKeepsItsFirst118CharactersAndTheLastTyped) {
  Open();
  std::string typed;
  for (int i = 0; i < 125; ++i) typed += char('A' + i % 26);
  Type(typed.substr(0, 119));
  EXPECT_EQ(InputLine(), "#" + typed.substr(0, 119));
  Type(typed.substr(119));
  EXPECT_EQ(InputLine(), "#" + typed.substr(0, 118) + typed[124]);
}

TEST_F(ConsoleSession, ListingsNumberTunablesThenCommands) {
  int a = 0, b = 0;
  IntAdjustable olderTunable("zq_a", &a);
  IntAdjustable newerTunable("zq_b", &b);
  ConsoleCommand command("zq_c", Unused);
  Open();
  const std::string zq =
      "List of adjustables matching pattern 'zq_'\n    1. zq_b\n    2. zq_a\n"
      "List of commands matching pattern 'zq_'\n    3. zq_c\n";
  EXPECT_EQ(Run("list zq_"), zq);
  EXPECT_EQ(Run("HELP zq_"), zq);
  EXPECT_EQ(Run("index zq_"), zq);
  EXPECT_EQ(Run("list qqqqq"),
            "List of adjustables matching pattern 'qqqqq'\nList of commands matching pattern "
            "'qqqqq'\n");

  std::vector<std::string> names;
  for (int i = 1; i <= 16; ++i) names.push_back("zq_n" + std::to_string(100 + i));
  std::vector<ConsoleCommand> many;
  many.reserve(names.size());
  for (const std::string& name : names) many.emplace_back(name.c_str(), Unused);
  const std::string hint =
      "You can narrow down your query by typing: list (substring of command)\n";
  std::string nine = Run("list zq_n10");  // 101 to 109
  EXPECT_EQ(nine.find(hint), std::string::npos);
  EXPECT_NE(nine.find("    1. zq_n109\n"), std::string::npos);
  EXPECT_NE(nine.find("    9. zq_n101\n"), std::string::npos);
  std::string sixteen = Run("list zq_n1");
  ASSERT_GE(sixteen.size(), hint.size());
  EXPECT_EQ(sixteen.substr(sixteen.size() - hint.size()), hint);
  EXPECT_NE(sixteen.find("    1. zq_n116\n"), std::string::npos);
  EXPECT_NE(sixteen.find("    16. zq_n101\n"), std::string::npos);

  // Everything: both headings, numbers running on from 1 without a gap, and the hint.
  ListOnlyWhatFits();
  std::string all = Run("list");
  ASSERT_EQ(all.rfind("List of adjustables\n", 0), 0u);
  EXPECT_NE(all.find("List of commands\n"), std::string::npos);
  EXPECT_NE(all.find(". heal\n"), std::string::npos);
  EXPECT_NE(all.find(". showVals\n"), std::string::npos);
  int expected = 1;
  for (size_t at = all.find("    "); at != std::string::npos; at = all.find("\n    ", at + 1)) {
    size_t start = all[at] == '\n' ? at + 5 : at + 4;
    EXPECT_EQ(std::atoi(all.c_str() + start), expected) << all.substr(start, 20);
    ++expected;
  }
  EXPECT_GT(expected, 16);
}

TEST_F(ConsoleSession, UpAndDownWalkTheHistory) {
  Open();
  for (const char* line : {"a1", "a2", "a3"}) Run(line);
  struct Step {
    uint16_t raw;
    int downs;
    const char* line;
    int32_t cursor;
  };
  // Down at the newest entry leaves the line as it is.
  const Step steps[] = {{kRawUp, 1, "#a3_", 0},   {kRawUp, 1, "#a2_", 1},   {kRawUp, 1, "#a1_", 2},
                        {kRawDown, 1, "#a2_", 1}, {kRawDown, 2, "#a3_", 0}, {kRawUp, 2, "#a1_", 2},
                        {kRawDown, 3, "#a3_", 0}};
  for (const Step& step : steps) {
    Press(step.raw, step.downs);
    EXPECT_EQ(InputLine(), step.line);
    EXPECT_EQ(TheConsole->historyCursor, step.cursor);
  }
  Type("\r");  // runs the entry shown
  EXPECT_STREQ(TheConsole->lines[TheConsole->currentLine - 1], "Keyword not found: 'a3'");
  EXPECT_STREQ(TheConsole->history[0], "a3");
  EXPECT_STREQ(TheConsole->history[1], "a3");
  Press(kRawUp);
  Type("x");  // an edited entry is a new line
  EXPECT_EQ(InputLine(), "#a3x_");
  EXPECT_EQ(TheConsole->historyCursor, -1);
  Press(kRawUp);
  EXPECT_EQ(InputLine(), "#a3_");

  // Thirty entries: the oldest is lost, and one Up past the last gives a fresh line.
  Type("\b\b\b");
  for (int i = 0; i <= 30; ++i) Run("h" + std::to_string(i));
  EXPECT_STREQ(TheConsole->history[0], "h30");
  EXPECT_STREQ(TheConsole->history[29], "h1");
  Press(kRawUp, 30);
  EXPECT_EQ(InputLine(), "#h1_");
  EXPECT_EQ(TheConsole->historyCursor, 29);
  Press(kRawUp);
  EXPECT_EQ(InputLine(), "#_");
  EXPECT_EQ(TheConsole->historyCursor, -1);
}

// A key scrolls by the 20 lines shown, so each one shows lines not seen before; the view stops
// at the first line and at the input line.
TEST_F(ConsoleSession, PageUpAndPageDownScrollAPageAKey) {
  Open();
  ListOnlyWhatFits();
  Run("list");
  TheConsole->viewTop = kConsoleScrollBack;
  Press(kRawPageUp, 3);  // auto-repeat scrolls on
  EXPECT_EQ(TheConsole->viewTop, kConsoleScrollBack - 3 * kConsoleShownLines);
  Type("k");  // typing keeps the view
  EXPECT_EQ(TheConsole->viewTop, kConsoleScrollBack - 3 * kConsoleShownLines);
  Press(kRawPageDown);
  EXPECT_EQ(TheConsole->viewTop, kConsoleScrollBack - 2 * kConsoleShownLines);
  Type("\b");  // editing brings the input line back into view
  EXPECT_EQ(TheConsole->viewTop, kConsoleScrollBack);
  Press(kRawPageUp, 20);
  EXPECT_EQ(TheConsole->viewTop, 0);
  Press(kRawPageDown, 2);
  EXPECT_EQ(TheConsole->viewTop, 2 * kConsoleShownLines);
  Press(kRawPageDown, 20);
  EXPECT_EQ(TheConsole->viewTop, kConsoleScrollBack);
  // Part of a page left: the view stops at either end.
  TheConsole->viewTop = 7;
  Press(kRawPageUp);
  EXPECT_EQ(TheConsole->viewTop, 0);
  TheConsole->viewTop = kConsoleScrollBack - 7;
  Press(kRawPageDown);
  EXPECT_EQ(TheConsole->viewTop, kConsoleScrollBack);
  Press(kRawPageUp);
  Press(kRawUp);  // the history shows the input line
  EXPECT_EQ(TheConsole->viewTop, kConsoleScrollBack);
}

TEST_F(ConsoleSession, OutputStandsAboveTheInputLineAndAnswersBelowTheCommand) {
  ConsoleCommand echo("zq_echo", EchoCommand);
  ConsoleCommand bare("zq_bare", BareCommand);
  Open();
  Type("abc");
  TheConsole->Printf("note %d\n", 1);
  TheConsole->Printf("cut");  // the text after the last newline gives way to the input line
  const int32_t line = TheConsole->currentLine;
  EXPECT_STREQ(TheConsole->lines[line - 1], "note 1");
  EXPECT_EQ(InputLine(), "#abc_");
  Type("\b\b\bzq_echo 7\r");
  EXPECT_STREQ(TheConsole->lines[line], "#zq_echo 7");
  EXPECT_STREQ(TheConsole->lines[line + 1], "[7]");
  EXPECT_EQ(InputLine(), "#_");
  EXPECT_EQ(TheConsole->currentLine, line + 2);
  // An answer without a last newline still leaves the prompt on a line of its own.
  EXPECT_EQ(Run("zq_bare"), "bare\n");
  EXPECT_EQ(Run("zq_echo 8"), "[8]\n");
}

TEST_F(ConsoleSession, PrintfIsBoundedAndTheScrollBackKeepsTheNewestLines) {
  Open();
  Type("in");
  std::string forty = Repeat('w', 39) + "\n";
  std::string text;
  while (text.size() < 2000) text += forty;
  TheConsole->Printf("%s", text.c_str());  // 799 characters: 19 whole lines and a cut one
  EXPECT_EQ(TheConsole->currentLine, kConsoleScrollBack + 19);
  EXPECT_STREQ(TheConsole->lines[kConsoleScrollBack + 18], Repeat('w', 39).c_str());
  EXPECT_EQ(InputLine(), "#in_");
  TheConsole->Printf("%s\n", Repeat('v', 300).c_str());  // beyond 120 characters: dropped
  EXPECT_STREQ(TheConsole->lines[kConsoleLastLine - 1], Repeat('v', 120).c_str());

  for (int i = 0; i < 300; ++i) TheConsole->Printf("line %d\n", i);
  EXPECT_EQ(TheConsole->currentLine, kConsoleLastLine);
  EXPECT_STREQ(TheConsole->lines[0], "line 81");
  EXPECT_STREQ(TheConsole->lines[kConsoleLastLine - 1], "line 299");
  EXPECT_EQ(InputLine(), "#in_");
}

TEST_F(ConsoleSession, LogicRateTakesOnlyRatesThatLeaveTicksDue) {
  Open();
  struct Case {
    const char* line;
    float rate;
  };
  for (const Case& c :
       {Case{"LogicRateF 60", 60.0f}, Case{"LogicRateF -5", 60.0f}, Case{"logicratef nan", 60.0f},
        Case{"LogicRateF inf", 60.0f}, Case{"LogicRateF", 60.0f}, Case{"LogicRateF 0", 0.0f}}) {
    GameClock.ClockRestartRequested = 0;
    InitInputTimer(1000, 30.0);  // the loop would restart its clock at the new rate
    EXPECT_EQ(Run(c.line), "") << c.line;
    EXPECT_EQ(LogicRateF, c.rate) << c.line;
    EXPECT_EQ(GameClock.ClockRestartRequested, 1) << c.line;
  }
}

void FailingCommand(const char*) { RaiseError("zq failure"); }

// A handler's fatal error leaves through the loop (the game then shuts down); the console is
// not left executing.
TEST_F(ConsoleSession, AFatalErrorOfAHandlerLeavesTheConsoleNotExecuting) {
  ConsoleCommand failing("zq_fail", FailingCommand);
  Open();
  EXPECT_THROW(Type("zq_fail\r"), Exception);
  EXPECT_EQ(TheConsole->executing, 0);
  EXPECT_STREQ(TheConsole->history[0], "zq_fail");
}

class ReportMessageTest : public InTempDirTest {
 protected:
  void TearDown() override {
    GameLogReset();
    InTempDirTest::TearDown();
  }
};

TEST_F(ReportMessageTest, LogsInDebugModeRestartsTheClockAndLeavesTheConsole) {
  DebugMode = 1;
  GameClock.ClockRestartRequested = 0;
  ReportMessage("Point %s not found", "p1");
  ReportMessage("%s", Repeat('m', 1000).c_str());
  EXPECT_EQ(GameClock.ClockRestartRequested, 1);
  EXPECT_EQ(ReadWholeFile(dir_.File("game.log")),
            "Logfile created.\nMessage: Point p1 not found\nMessage: " + Repeat('m', 255) + "\n");
  EXPECT_EQ(TheConsole->currentLine, kConsoleScrollBack);
  EXPECT_STREQ(TheConsole->lines[kConsoleScrollBack], "#_");
}

TEST_F(ReportMessageTest, OutsideDebugModeOnlyTheClockRestarts) {
  GameClock.ClockRestartRequested = 0;
  ReportMessage("quiet");
  EXPECT_EQ(GameClock.ClockRestartRequested, 1);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("game.log")));
}

// The open console over a black frame, drawn by the main loop's render step and read back from
// the window, on each path; the pictures go to the build's test-pictures/.
class ConsolePicture : public ::testing::Test {
 protected:
  void SetUp() override { UseTestWindow(); }
  void TearDown() override { CallMessageProcsReverse(MSG_SHUTDOWN, 0); }

  void StartDisplay(int32_t renderer) {
    OfferOneDisplayMode();
    OpenDisplay(renderer);
  }

  // A few commands and their answers, and a line being typed.
  static void FillConsole() {
    TheConsole->visible = 1;
    for (const char* line :
         {"list zq_pic", "gamma", "nosuch 1", "zq_picture_value 3", "zq_picture_value", "vid_mo"}) {
      for (const char* p = line; *p != '\0'; ++p) TheConsole->TypeCharacter(uint8_t(*p));
      if (strcmp(line, "vid_mo") != 0) TheConsole->TypeCharacter(13);
    }
  }

  // The frame the console should give: its shown lines in the builtin font, yellow, at x 0 and
  // y 16, 32, ... on black. The GL compositor sets its texts one pixel up and left and one
  // pixel tighter between characters.
  static std::vector<uint16_t> ExpectedFrame(bool gl = false) {
    const int32_t shift = gl ? 1 : 0;
    std::vector<uint16_t> pixels(size_t(kScreenWidth) * kScreenHeight, 0);
    Kanwa canvas{};
    canvas.Reset();
    canvas.Attach(pixels.data(), kScreenWidth, kScreenHeight, kScreenWidth * 2, ScreenPixelFormat);
    canvas.textColour = ScreenPixelFormat.namedColours[14];
    canvas.charSpacing = gl ? -1 : 0;
    for (int32_t i = 0; i < kConsoleShownLines; ++i)
      canvas.DrawText(BuiltinFont(), -shift, 16 * (i + 1) - shift,
                      TheConsole->lines[TheConsole->viewTop + i]);
    return pixels;
  }

  static std::vector<uint16_t> DrawAndReadBack() {
    ClearScreen(0);
    RenderStep();
    std::vector<uint16_t> shown(size_t(kScreenWidth) * kScreenHeight);
    EXPECT_TRUE(ReadShownPixels(GameWindow(), shown.data(), kScreenWidth, kScreenHeight));
    return shown;
  }

  // Pixels that differ by more than one step in a 5-6-5 channel.
  static int32_t CountDifferent(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
    int32_t count = 0;
    for (size_t i = 0; i < a.size(); ++i) {
      auto step = [&](int shift, int mask) {
        return std::abs(int(a[i] >> shift & mask) - int(b[i] >> shift & mask));
      };
      if (step(11, 31) > 1 || step(5, 63) > 1 || step(0, 31) > 1) ++count;
    }
    return count;
  }

  // Before any level (the menu's mode, which draws nothing yet): typed letter by letter, a
  // completion, then closed, each frame drawn by the render step alone. Every frame shows what
  // the console holds now, nothing of the frames before, and once closed the screen is black.
  static void TypeCompleteAndCloseBeforeAnyLevel(bool gl, const char* name) {
    LoopState.currentMode = MODE_MENU;
    TheConsole->visible = 1;
    std::vector<uint16_t> shown;
    for (char c : std::string("leve\t")) {
      TheConsole->TypeCharacter(c == '\t' ? 9 : uint8_t(c));
      RenderStep();
      RenderStep();  // on GL the frame before last is the one drawn over
      shown = ReadBack();
      EXPECT_EQ(CountDifferent(shown, ExpectedFrame(gl)), 0) << "after " << c;
    }
    EXPECT_STREQ(TheConsole->lines[TheConsole->currentLine], "#level_");
    WriteTestPicture(std::string(name) + "_completed", shown);
    TheConsole->visible = 0;
    RenderStep();
    RenderStep();
    shown = ReadBack();
    WriteTestPicture(std::string(name) + "_closed", shown);
    EXPECT_EQ(CountDifferent(shown, std::vector<uint16_t>(shown.size(), 0)), 0);
  }

  static std::vector<uint16_t> ReadBack() {
    std::vector<uint16_t> shown(size_t(kScreenWidth) * kScreenHeight);
    EXPECT_TRUE(ReadShownPixels(GameWindow(), shown.data(), kScreenWidth, kScreenHeight));
    return shown;
  }

  int32_t value_ = 0;
  IntAdjustable tunable_{"zq_picture_value", &value_};
};

TEST_F(ConsolePicture, SoftwarePathShowsTheLinesInYellowWithoutBackground) {
  StartDisplay(0);
  FillConsole();
  std::vector<uint16_t> expected = ExpectedFrame();
  std::vector<uint16_t> shown = DrawAndReadBack();
  WriteTestPicture("debug_console_software", shown);
  EXPECT_EQ(CountDifferent(shown, expected), 0);
  int32_t yellow = 0;
  for (uint16_t pixel : shown) {
    EXPECT_TRUE(pixel == 0 || pixel == 0xFFEA) << pixel;  // 255, 255, 84 in 5-6-5
    yellow += pixel != 0;
  }
  EXPECT_GT(yellow, 1000);
  for (int32_t x = 0; x < kScreenWidth; ++x) EXPECT_EQ(shown[size_t(15) * kScreenWidth + x], 0);

  TheConsole->visible = 0;  // hidden: nothing drawn
  std::vector<uint16_t> hidden = DrawAndReadBack();
  EXPECT_EQ(CountDifferent(hidden, std::vector<uint16_t>(hidden.size(), 0)), 0);
}

// The GL path hands the same texts to the compositor's text hook; the picture is the expected one
// within a step of each channel (the read-back truncates 8-bit channels).
TEST_F(ConsolePicture, GLPathShowsWhatTheSoftwarePathShows) {
  StartDisplay(1);
  REQUIRE_GL_PATH();
  ASSERT_NE(KanwaGlTextHook, nullptr);
  FillConsole();
  std::vector<uint16_t> expected = ExpectedFrame(true);
  std::vector<uint16_t> shown = DrawAndReadBack();
  WriteTestPicture("debug_console_gl", shown);
  EXPECT_EQ(CountDifferent(shown, expected), 0);
}

TEST_F(ConsolePicture, SoftwareFramesBeforeAnyLevelStartCleared) {
  StartDisplay(0);
  TypeCompleteAndCloseBeforeAnyLevel(false, "debug_console_before_level_software");
}

TEST_F(ConsolePicture, GLFramesBeforeAnyLevelStartCleared) {
  StartDisplay(1);
  REQUIRE_GL_PATH();
  TypeCompleteAndCloseBeforeAnyLevel(true, "debug_console_before_level_gl");
}

}  // namespace

// The debug console: the registry of console commands and the console's text (scroll-back,
// input line, history, completion and execution), with its keys and its drawing on the screen
// canvas (console_screen.cpp). It sits beside the tunables, below the render system and the
// game, so that any subsystem can register commands and print answers.
#pragma once

#include <cstdint>

#include "core/rdzen/log.h"

struct Kanwa;

using ConsoleHandler = void (*)(const char* text);

// A static record per command, registered by its constructor before main and never removed.
struct ConsoleCommand {
  // Links the command at the head of ConsoleCommandList; the name is not copied.
  ConsoleCommand(const char* commandName, ConsoleHandler commandHandler);
  const char* name;
  ConsoleHandler handler;
  ConsoleCommand* newer;
  ConsoleCommand* older;
};
// Newest first; null at start.
extern ConsoleCommand* ConsoleCommandList;
// The newest command of that name, ignoring case; null when none.
ConsoleCommand* FindConsoleCommand(const char* name);
// Runs the command with the text after its keyword; false when no command has that name.
bool RunConsoleCommand(const char* name, const char* text);

constexpr int32_t kConsoleLineCount = 220;
constexpr int32_t kConsoleScrollBack = 200;  // lines 0 to 199; the input line starts at 200
constexpr int32_t kConsoleLastLine = kConsoleLineCount - 1;
constexpr int32_t kConsoleShownLines = 20;
constexpr int32_t kConsoleLineChars = 120;  // characters of a line, the NUL not counted
constexpr int32_t kConsoleHistoryCount = 30;
constexpr int32_t kConsolePrintfCapacity = 800;
constexpr char kConsolePrompt = '#';
constexpr char kConsoleCursor = '_';

class DebugConsole {
 public:
  // A new console: hidden, the input line "#_" at index 200, everything else empty.
  constexpr DebugConsole() {
    lines[kConsoleScrollBack][0] = kConsolePrompt;
    lines[kConsoleScrollBack][1] = kConsoleCursor;
  }

  // Back to a new console; TheConsole then points here.
  void Init();
  // Once per logic tick: the opening key (debug mode only) and this tick's typed characters
  // (console_screen.cpp, with the drawing).
  void HandleInput();
  // The lines from viewTop on, in yellow, while the console is shown.
  void Draw(Kanwa* canvas);
  // One typed character code: 32-255 edits, 8 deletes, 9 completes, 13 executes, the four
  // navigation codes walk the history and scroll by a page; others are ignored.
  void TypeCharacter(int32_t code);
  // Prints into the console; outside execution the input line stays below the text. At most
  // 799 characters of one call are printed.
  void Printf(const char* format, ...) QUARNEL_PRINTF(2, 3);
  // Starts a new current line; past the last line everything moves up by one.
  void NewLine();
  // Runs a line: a command, else a tunable shown or set, else "Keyword not found".
  void Execute(const char* text);
  // TAB: the input line (cursor removed) becomes "#" and the next matching name.
  void Complete();

  // The text after the prompt of the current line, into out (kConsoleLineChars + 1 bytes).
  void TypedText(char* out) const;

  uint8_t cycling = 0;
  // Both hold a whole typed line; a name longer than a line is compared as the line shows it.
  char completionPrefix[kConsoleLineChars + 1] = {};
  char lastCompletion[kConsoleLineChars + 1] = {};
  int32_t viewTop = kConsoleScrollBack;
  int32_t currentLine = kConsoleScrollBack;
  char lines[kConsoleLineCount][kConsoleLineChars + 1] = {};
  char history[kConsoleHistoryCount][kConsoleLineChars + 1] = {};
  int32_t historyCursor = -1;
  uint8_t visible = 0;
  uint8_t executing = 0;

 private:
  char* Current() { return lines[currentLine]; }
  void Append(char c);
  void RemoveCursor();
  void FinishLine();
  void DeleteCharacter();
  void Navigate(int32_t code);
  void ShowHistoryEntry(int32_t index);
  void ReplaceInputLine(const char* text);
};

// The loop's console, set up before main; handlers print through it.
extern DebugConsole* TheConsole;

// The debug console's registry of commands and the console object the main loop holds.
// This is the least of it that the program needs before the console itself is built: commands
// register and run, and answers are kept as lines; nothing is drawn and no key opens it.
#pragma once

#include <cstdint>

struct Kanwa;

using ConsoleHandler = void (*)(const char* text);

// A static record per command, registered by its constructor before main.
struct ConsoleCommand {
  ConsoleCommand(const char* commandName, ConsoleHandler commandHandler);
  const char* name;
  ConsoleHandler handler;
  ConsoleCommand* newer;
  ConsoleCommand* older;
};
// Newest first; null at start.
extern ConsoleCommand* ConsoleCommandList;
ConsoleCommand* FindConsoleCommand(const char* name);
// Runs the command with the text after its keyword; false when no command has that name.
bool RunConsoleCommand(const char* name, const char* text);

class DebugConsole {
 public:
  // Handles the console's keys in a tick; nothing unless debug mode is on.
  void HandleInput();
  void Draw(Kanwa* canvas);
  void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // The answers printed since the last call, for tests.
  const char* Output() const { return output; }
  void ClearOutput();

  uint8_t visible = 0;
  char output[4096] = {};
};
extern DebugConsole* TheConsole;

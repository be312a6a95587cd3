// What the console printed since it was last set back to a new console, as one text.
#pragma once

#include <cstring>
#include <string>

#include "main/utility/console/console.h"

// The finished lines above the current one, from the first that is not empty, each with its
// "\n" (blank lines printed before any text do not show).
inline std::string ConsoleOutput(const DebugConsole& console = *TheConsole) {
  std::string text;
  int32_t first = 0;
  while (first < console.currentLine && console.lines[first][0] == '\0') ++first;
  for (int32_t i = first; i < console.currentLine; ++i)
    text += std::string(console.lines[i]) + "\n";
  return text;
}

inline void ClearConsoleOutput() { TheConsole->Init(); }

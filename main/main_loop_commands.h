// The main loop's console commands.
#pragma once

using LoopCommandHandler = void (*)(const char* text);
struct LoopCommand {
  const char* name;
  LoopCommandHandler handler;
};
// The main loop registers one console node per entry; the table's definition checks the count.
constexpr int kLoopCommandCount = 6;
extern const LoopCommand kLoopCommands[kLoopCommandCount];

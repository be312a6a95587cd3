#include "main/debug_console.h"

#include <strings.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/rdzen/state_reset.h"

constinit ConsoleCommand* ConsoleCommandList = nullptr;
namespace {
constinit DebugConsole loopConsole;
}
constinit DebugConsole* TheConsole = &loopConsole;

namespace {

// Commands register only in static initialisers, and the first reset runs after all of them
// (a test program resets before its first case; the game registers nothing later). The list
// that reset finds is the one every later reset brings back, whatever was linked meanwhile.
struct CommandRegistry {
  bool sealed = false;
  ConsoleCommand* staticHead = nullptr;
};
constinit CommandRegistry registry;

void ResetConsole() {
  if (!registry.sealed) {
    registry.sealed = true;
    registry.staticHead = ConsoleCommandList;
  }
  ConsoleCommandList = registry.staticHead;
  if (ConsoleCommandList != nullptr) ConsoleCommandList->newer = nullptr;
  loopConsole = DebugConsole();
  TheConsole = &loopConsole;
}
const StateReset consoleReset(ResetLayer::kProgram, ResetConsole);

}  // namespace

ConsoleCommand::ConsoleCommand(const char* commandName, ConsoleHandler commandHandler)
    : name(commandName), handler(commandHandler), newer(nullptr), older(ConsoleCommandList) {
  if (ConsoleCommandList != nullptr) ConsoleCommandList->newer = this;
  ConsoleCommandList = this;
}

ConsoleCommand* FindConsoleCommand(const char* name) {
  for (ConsoleCommand* command = ConsoleCommandList; command != nullptr; command = command->older)
    if (strcasecmp(command->name, name) == 0) return command;
  return nullptr;
}

bool RunConsoleCommand(const char* name, const char* text) {
  ConsoleCommand* command = FindConsoleCommand(name);
  if (command == nullptr) return false;
  command->handler(text != nullptr ? text : "");
  return true;
}

void DebugConsole::HandleInput() {}
void DebugConsole::Draw(Kanwa*) {}

void DebugConsole::Printf(const char* format, ...) {
  size_t used = strlen(output);
  if (used + 1 >= sizeof output) return;
  va_list args;
  va_start(args, format);
  vsnprintf(output + used, sizeof output - used, format, args);
  va_end(args);
}

void DebugConsole::ClearOutput() { output[0] = '\0'; }

#include "main/utility/console/console.h"

#include <strings.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/input.h"
#include "core/rdzen/state_reset.h"
#include "main/utility/adjust/adjustable.h"

constinit ConsoleCommand* ConsoleCommandList = nullptr;
namespace {
constinit DebugConsole loopConsole;
}
constinit DebugConsole* TheConsole = &loopConsole;

namespace {

constexpr int32_t kLineBytes = kConsoleLineChars + 1;
// The most a line holds after its prompt.
constexpr size_t kTypedChars = kConsoleLineChars - 1;
constexpr int32_t kShowValueCapacity = 120;
constexpr int32_t kListHintAbove = 15;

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
  loopConsole.Init();
}
const StateReset consoleReset(ResetLayer::kData, ResetConsole);

void CopyLine(char* out, const char* text) { snprintf(out, kLineBytes, "%s", text); }

bool IsKeywordEnd(char c) {
  return c == ' ' || c == '=' || c == ',' || c == ';' || c == ':' || c == '/';
}
bool IsValueEnd(char c) { return c == ' ' || c == '='; }

bool StartsWith(const char* name, const char* text) {
  return strncmp(name, text, strlen(text)) == 0;
}

// Whether the input line showed this name: a name longer than a line is shown cut.
bool ShownAs(const char* name, const char* shown) {
  size_t length = strnlen(name, kTypedChars);
  return strlen(shown) == length && strncmp(name, shown, length) == 0;
}

// One step of a completion walk; true when the name is the match.
bool TakesName(const char* name, const char* text, const char* last, uint8_t& cycling) {
  if (cycling) {
    if (ShownAs(name, last)) cycling = 0;
    return false;
  }
  return StartsWith(name, text);
}

// Tunables first, then commands, newest first in each list.
const char* FindCompletion(const char* text, const char* last, uint8_t& cycling) {
  for (Adjustable* tunable = TunableList; tunable != nullptr; tunable = tunable->older)
    if (tunable->name != nullptr && TakesName(tunable->name, text, last, cycling))
      return tunable->name;
  for (ConsoleCommand* command = ConsoleCommandList; command != nullptr; command = command->older)
    if (TakesName(command->name, text, last, cycling)) return command->name;
  return nullptr;
}

Adjustable* FindTunableIgnoringCase(const char* name) {
  for (Adjustable* tunable = TunableList; tunable != nullptr; tunable = tunable->older)
    if (tunable->name != nullptr && strcasecmp(tunable->name, name) == 0) return tunable;
  return nullptr;
}

void ShowValuesCommand(const char* pattern) {
  for (Adjustable* tunable = TunableList; tunable != nullptr; tunable = tunable->older) {
    if (tunable->name == nullptr || strstr(tunable->name, pattern) == nullptr) continue;
    char text[kShowValueCapacity];
    tunable->Print(text, sizeof text);
    // A text cut to the buffer lost its newline; the next value still starts a line.
    size_t length = strlen(text);
    bool ended = length > 0 && text[length - 1] == '\n';
    TheConsole->Printf("    %s%s", text, ended ? "" : "\n");
  }
}

void ListCommand(const char* pattern) {
  bool all = pattern[0] == '\0';
  int32_t number = 0;
  if (all)
    TheConsole->Printf("List of adjustables\n");
  else
    TheConsole->Printf("List of adjustables matching pattern '%s'\n", pattern);
  for (Adjustable* tunable = TunableList; tunable != nullptr; tunable = tunable->older)
    if (tunable->name != nullptr && strstr(tunable->name, pattern) != nullptr)
      TheConsole->Printf("    %d. %s\n", ++number, tunable->name);
  if (all)
    TheConsole->Printf("List of commands\n");
  else
    TheConsole->Printf("List of commands matching pattern '%s'\n", pattern);
  for (ConsoleCommand* command = ConsoleCommandList; command != nullptr; command = command->older)
    if (strstr(command->name, pattern) != nullptr)
      TheConsole->Printf("    %d. %s\n", ++number, command->name);
  if (number > kListHintAbove)
    TheConsole->Printf("You can narrow down your query by typing: list (substring of command)\n");
}

// Registered together, in this order; "list", "help" and "index" share the handler.
ConsoleCommand builtinCommands[] = {{"showVals", ShowValuesCommand},
                                    {"list", ListCommand},
                                    {"help", ListCommand},
                                    {"index", ListCommand}};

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

void DebugConsole::Init() {
  *this = DebugConsole();
  TheConsole = this;
}

void DebugConsole::Append(char c) {
  char* line = Current();
  size_t length = strlen(line);
  if (length >= size_t(kConsoleLineChars)) return;
  line[length] = c;
  line[length + 1] = '\0';
}

void DebugConsole::RemoveCursor() {
  char* line = Current();
  size_t length = strlen(line);
  if (length > 1) line[length - 1] = '\0';
}

void DebugConsole::TypedText(char* out) const {
  const char* line = lines[currentLine];
  CopyLine(out, line[0] == kConsolePrompt ? line + 1 : line);
}

// The prompt and the text, without the cursor.
void DebugConsole::ReplaceInputLine(const char* text) {
  Current()[0] = '\0';
  Append(kConsolePrompt);
  for (const char* p = text; *p != '\0'; ++p) Append(*p);
}

void DebugConsole::ShowHistoryEntry(int32_t index) {
  if (index < 0 || index >= kConsoleHistoryCount) {
    ReplaceInputLine("");
    historyCursor = -1;
  } else {
    ReplaceInputLine(history[index]);
    historyCursor = index;
  }
  Append(kConsoleCursor);
}

void DebugConsole::TypeCharacter(int32_t code) {
  if (code >= 32 && code <= 255) {
    RemoveCursor();
    Append(char(code));
    Append(kConsoleCursor);
    historyCursor = -1;
    completionPrefix[0] = '\0';
    return;
  }
  if (code == 9) {
    viewTop = kConsoleScrollBack;
    RemoveCursor();
    Complete();  // the series goes on while completionPrefix is kept
    Append(kConsoleCursor);
    return;
  }
  completionPrefix[0] = '\0';
  if (code == 13)
    FinishLine();
  else if (code == 8)
    DeleteCharacter();
  else if (code > 255)
    Navigate(code);
}

void DebugConsole::FinishLine() {
  viewTop = kConsoleScrollBack;
  RemoveCursor();
  char finished[kLineBytes];
  TypedText(finished);
  NewLine();
  {
    // A handler's fatal error leaves through here; the console is not left executing.
    struct ExecutingScope {
      uint8_t& flag;
      ~ExecutingScope() { flag = 0; }
    } scope{executing};
    executing = 1;
    Execute(finished);
  }
  // An answer without its last newline would otherwise become part of the next command.
  if (Current()[0] != '\0') NewLine();
  Append(kConsolePrompt);
  Append(kConsoleCursor);
}

// The prompt stays.
void DebugConsole::DeleteCharacter() {
  viewTop = kConsoleScrollBack;
  RemoveCursor();
  RemoveCursor();
  Append(kConsoleCursor);
  historyCursor = -1;
}

void DebugConsole::Navigate(int32_t code) {
  switch (code & 0xFF00) {
    case kTypedHistoryOlder:
      viewTop = kConsoleScrollBack;
      ShowHistoryEntry(historyCursor == -1 ? 0 : historyCursor + 1);
      break;
    case kTypedHistoryNewer:
      viewTop = kConsoleScrollBack;
      if (historyCursor > 0) ShowHistoryEntry(historyCursor - 1);
      break;
    // A page is the lines shown, so each key shows lines not seen before.
    case kTypedScrollUp:
      viewTop = viewTop > kConsoleShownLines ? viewTop - kConsoleShownLines : 0;
      break;
    case kTypedScrollDown:
      viewTop = viewTop < kConsoleScrollBack - kConsoleShownLines ? viewTop + kConsoleShownLines
                                                                  : kConsoleScrollBack;
      break;
    default:
      break;
  }
}

void DebugConsole::NewLine() {
  if (currentLine < kConsoleLastLine)
    ++currentLine;
  else
    memmove(lines[0], lines[1], sizeof lines[0] * kConsoleLastLine);
  memset(Current(), 0, kLineBytes);
}

void DebugConsole::Printf(const char* format, ...) {
  char input[kLineBytes];
  const bool keepInput = !executing;
  if (keepInput) {
    memcpy(input, Current(), kLineBytes);
    Current()[0] = '\0';
  }
  char text[kConsolePrintfCapacity];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '\n')
      NewLine();
    else
      Append(*p);
  }
  if (keepInput) memcpy(Current(), input, kLineBytes);
}

void DebugConsole::Execute(const char* text) {
  char line[kLineBytes];
  CopyLine(line, text);
  memmove(history[1], history[0], sizeof history[0] * (kConsoleHistoryCount - 1));
  memcpy(history[0], line, kLineBytes);
  historyCursor = -1;

  // The keyword ends at the first of " =,;:/"; the value follows further blanks and "=" and
  // runs to the next blank or "=".
  char* p = line;
  while (*p != '\0' && IsKeywordEnd(*p)) ++p;
  if (*p == '\0') return;
  const char* keyword = p;
  while (*p != '\0' && !IsKeywordEnd(*p)) ++p;
  if (*p != '\0') *p++ = '\0';
  while (*p != '\0' && IsValueEnd(*p)) ++p;
  const char* value = p;
  while (*p != '\0' && !IsValueEnd(*p)) ++p;
  *p = '\0';

  if (RunConsoleCommand(keyword, value)) return;
  if (Adjustable* tunable = FindTunableIgnoringCase(keyword)) {
    char error[16] = {};
    if (value[0] != '\0') tunable->SetFromText(value, error);
    // A value taken is shown as the tunable now holds it (a number of another base, a colour
    // part out of range), so the person sees what was set.
    if (error[0] != '\0') {
      Printf("%s", error);
    } else {
      char shown[kShowValueCapacity];
      tunable->Print(shown, sizeof shown);
      Printf("%s", shown);
    }
    return;
  }
  Printf("Keyword not found: '%s'\n", keyword);
}

void DebugConsole::Complete() {
  char typed[kLineBytes];
  TypedText(typed);
  if (completionPrefix[0] != '\0') {
    cycling = 1;
    CopyLine(lastCompletion, typed);
  } else {
    CopyLine(completionPrefix, typed);
    cycling = 0;
  }
  const char* match = FindCompletion(completionPrefix, lastCompletion, cycling);
  if (match == nullptr) {
    cycling = 0;
    match = FindCompletion(completionPrefix, lastCompletion, cycling);
  }
  if (match != nullptr) ReplaceInputLine(match);
}

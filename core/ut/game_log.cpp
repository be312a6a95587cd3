#include "core/ut/game_log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/debug_flags.h"
#include "core/ozz_amiga/port.h"
#include "core/rdzen/state_reset.h"

namespace {

struct GameLogState {
  FILE* file;
  bool creationTried;
  int indentationLevel;
};
constinit GameLogState gameLog = {};

StateReset gameLogReset(ResetLayer::kCore, GameLogReset);

// One line, indented and ended by its newline (added when the text has none), goes to the file
// in one write and is flushed: a reader of the file never sees half a line or lines run
// together.
void WriteLine(const char* format, va_list args) {
  va_list measured;
  va_copy(measured, args);
  int length = vsnprintf(nullptr, 0, format, measured);
  va_end(measured);
  if (length < 0) return;
  std::string line(size_t(gameLog.indentationLevel) * 2, ' ');
  size_t start = line.size();
  line.resize(start + size_t(length) + 1);
  vsnprintf(line.data() + start, size_t(length) + 1, format, args);
  line.resize(start + size_t(length));
  if (line.empty() || line.back() != '\n') line += '\n';
  fwrite(line.data(), 1, line.size(), gameLog.file);
  fflush(gameLog.file);
}

}  // namespace

void GameLogCreate() {
  if (!DebugMode || gameLog.creationTried) return;
  gameLog.creationTried = true;
  if (gameLog.file == nullptr) gameLog.file = PortFopen("game.log", "wt");
  if (gameLog.file != nullptr) GameLogPrintf("Logfile created.\n");
}

void GameLogPrintf(const char* format, ...) {
  if (!DebugMode || format == nullptr) return;
  if (!gameLog.creationTried) GameLogCreate();
  if (gameLog.file == nullptr) return;
  va_list args;
  va_start(args, format);
  WriteLine(format, args);
  va_end(args);
}

// The assertions name the level as their texts show it.
void GameLogIndent() {
  const int indentation_level = gameLog.indentationLevel;
  UT_ASSERT(indentation_level < 40, "core/ut");
  ++gameLog.indentationLevel;
}

void GameLogUnindent() {
  const int indentation_level = gameLog.indentationLevel;
  UT_ASSERT(indentation_level >= 1, "core/ut");
  --gameLog.indentationLevel;
}

void GameLogReset() {
  if (gameLog.file != nullptr) fclose(gameLog.file);
  gameLog.file = nullptr;
  gameLog.creationTried = false;
  gameLog.indentationLevel = 0;
}

void RaiseLoggedError(const char* format, ...) {
  char message[256];
  va_list args;
  va_start(args, format);
  vsnprintf(message, sizeof message, format, args);
  va_end(args);
  GameLogPrintf("%s", message);
  RaiseError("%s", message);
}

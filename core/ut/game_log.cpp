#include "core/ut/game_log.h"

#include <cstdio>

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

void WriteIndented(const char* format, va_list args) {
  for (int i = 0; i < gameLog.indentationLevel; ++i) fputs("  ", gameLog.file);
  vfprintf(gameLog.file, format, args);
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
  WriteIndented(format, args);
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

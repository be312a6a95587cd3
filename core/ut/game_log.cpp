#include "core/ut/game_log.h"

#include <cstdio>

#include "core/debug_flags.h"
#include "core/ozz_amiga/port.h"

namespace {


constinit FILE* gameLogFile = nullptr;
constinit bool creationTried = false;
constinit int indentation_level = 0;  // named as the assertion texts show it

void WriteIndented(const char* format, va_list args) {
  for (int i = 0; i < indentation_level; ++i) fputs("  ", gameLogFile);
  vfprintf(gameLogFile, format, args);
  fflush(gameLogFile);
}

}  // namespace

void GameLogCreate() {
  if (!DebugMode || creationTried) return;
  creationTried = true;
  if (gameLogFile == nullptr) gameLogFile = PortFopen("game.log", "wt");
  if (gameLogFile != nullptr) GameLogPrintf("Logfile created.\n");
}

void GameLogPrintf(const char* format, ...) {
  if (!DebugMode || format == nullptr) return;
  if (!creationTried) GameLogCreate();
  if (gameLogFile == nullptr) return;
  va_list args;
  va_start(args, format);
  WriteIndented(format, args);
  va_end(args);
}

void GameLogIndent() {
  UT_ASSERT(indentation_level < 40, "core/ut");
  ++indentation_level;
}

void GameLogUnindent() {
  UT_ASSERT(indentation_level >= 1, "core/ut");
  --indentation_level;
}

void GameLogReset() {
  if (gameLogFile != nullptr) fclose(gameLogFile);
  gameLogFile = nullptr;
  creationTried = false;
  indentation_level = 0;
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

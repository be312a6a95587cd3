/*
 * Binds named program variables to the lines of a text file. The first tunable built prepares the
 * name pool and has the lines loaded; each kind's constructor then finds its own line with
 * FindValue, and its destructor passes a finished line to WriteBack. They share TunableStore and
 * TunableList and run before main, so a format error is stored and raised later by
 * ReportDeferredTunableErrors. A reset puts the list, values and lines back to what the static
 * initialisers left.
 */
#include "main/utility/adjust/adjustable.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/ozz_amiga/port.h"
#include "core/rdzen/state_reset.h"
#include "core/ut/game_log.h"

constinit TunableStoreRecord TunableStore{};
constinit Adjustable* TunableList = nullptr;
constinit int32_t TunablesReadOnly = 1;

namespace {

constexpr const char kAdjustSource[] = "main/utility/adjust";

bool EndsWord(char c) { return c == '\0' || c == ' ' || c == '\t' || c == '\n' || c == ';'; }

// Kept, not raised: an exception cannot leave a static initialiser, and nothing could catch it.
void KeepFormatError(int assertionLine) {
  // The first error wins; later ones are dropped so that its text is not overwritten.
  if (TunableStore.errorPending) return;
  snprintf(TunableStore.pendingError, sizeof TunableStore.pendingError,
           "Assertion failed:\n\n(%s)\n\nFile '%s'.\nLine %d\n", "*p == '='", kAdjustSource,
           assertionLine);
  TunableStore.errorPending = 1;
}

void ReleaseLoadedLines() {
  for (int32_t i = 0; i < TunableStore.lineCount; ++i) {
    TunableLine& line = TunableStore.lines[i];
    // Each text must go back where it came from, the heap or the pool.
    if (line.ownBlock)
      free(line.text);
    else
      TunableStore.pool.Release(line.text);
  }
  free(TunableStore.lines);
  TunableStore.lines = nullptr;
  TunableStore.lineCapacity = 0;
  TunableStore.lineCount = 0;
}

// What the static initialisers left. Tunables are built only by static initialisers, and the
// first reset runs after all of them (a test program resets before its first case; the game
// builds no tunable later), so that reset takes the record that every later one restores.
struct StaticTunables {
  bool taken = false;
  Adjustable* head = nullptr;
  uint8_t loaded = 0;
  std::vector<std::string> lines;
  char pendingError[sizeof TunableStore.pendingError] = {};
  uint8_t errorPending = 0;
};
constinit StaticTunables staticTunables;

void TakeStaticTunables() {
  staticTunables.taken = true;
  staticTunables.head = TunableList;
  staticTunables.loaded = TunableStore.loaded;
  for (int32_t i = 0; i < TunableStore.lineCount; ++i)
    staticTunables.lines.emplace_back(TunableStore.lines[i].text);
  memcpy(staticTunables.pendingError, TunableStore.pendingError, sizeof TunableStore.pendingError);
  staticTunables.errorPending = TunableStore.errorPending;
}

// The list, each listed tunable's value and the loaded lines go back to what the static
// initialisers made; tunables built since are dropped from the list, and a write-back file
// opened since is closed. The pool keeps the static tunables' names.
void ResetTunables() {
  // Has to come before any change below, since the first call records the state it finds.
  if (!staticTunables.taken) TakeStaticTunables();
  if (TunableStore.writeBack != nullptr) fclose(TunableStore.writeBack);
  TunableStore.writeBack = nullptr;
  TunablesReadOnly = 1;
  ReleaseLoadedLines();
  TunableList = staticTunables.head;
  // Cuts the link to a tunable built after the static ones, which may no longer exist.
  if (TunableList != nullptr) TunableList->newer = nullptr;
  for (Adjustable* tunable = TunableList; tunable != nullptr; tunable = tunable->older)
    tunable->RestoreInitialValue();
  // Without static tunables no name in the pool has to survive, so it is freed whole and the next
  // constructor initialises it again. The lines were released first because they may lie in it.
  if (TunableList == nullptr && TunableStore.poolReady) {
    TunableStore.pool.FreeAll();
    TunableStore.poolReady = 0;
  }
  TunableStore.loaded = staticTunables.loaded;
  for (const std::string& line : staticTunables.lines) StoreTunableLine(line.data(), line.size());
  // The lines are loaded again, so the next destruction must release them again.
  TunableStore.linesReleased = 0;
  memcpy(TunableStore.pendingError, staticTunables.pendingError, sizeof TunableStore.pendingError);
  TunableStore.errorPending = staticTunables.errorPending;
}
const StateReset tunablesReset(ResetLayer::kData, ResetTunables);

}  // namespace

Adjustable::Adjustable(const char* tunableName, void* tunableVariable) {
  if (!TunableStore.poolReady) {
    TunableStore.pool.Init(kTunablePoolBlockSize);
    TunableStore.poolReady = 1;
  }
  size_t length = strlen(tunableName) + 1;
  // The length includes the NUL, so the longest name that fits has 3999 characters.
  char* copy = length <= size_t(kTunablePoolBlockSize)
                   ? static_cast<char*>(TunableStore.pool.Alloc(int32_t(length)))
                   : nullptr;
  if (copy == nullptr) {
    fputs("D'OH!\n", stdout);
    // Leaves name and variable null, which FindValue, RememberInitialValue and WriteBack test
    // before doing anything.
    return;
  }
  memcpy(copy, tunableName, length);
  name = copy;
  older = TunableList;
  if (TunableList != nullptr) TunableList->newer = this;
  TunableList = this;
  variable = tunableVariable;
  if (!TunableStore.loaded) {
    // Set before the load, so the file is tried once even when it yields no line.
    TunableStore.loaded = 1;
    LoadTunablesFile();
  }
}

Adjustable::~Adjustable() {
  if (!TunableStore.linesReleased) {
    TunableStore.linesReleased = 1;
    // The line count is 0 afterwards, so a later FindValue finds nothing.
    ReleaseLoadedLines();
  }
  if (name != nullptr) TunableStore.pool.Release(const_cast<char*>(name));
  name = nullptr;
}

void Adjustable::RememberInitialValue(size_t size) {
  // On this return initialSize stays 0, and RestoreInitialValue then copies nothing.
  if (variable == nullptr || size > sizeof initialValue) return;
  memcpy(initialValue, variable, size);
  initialSize = uint8_t(size);
}

void Adjustable::RestoreInitialValue() {
  if (variable != nullptr) memcpy(variable, initialValue, initialSize);
}

const char* Adjustable::FindValue(const char* keyword, int assertionLine) const {
  if (name == nullptr) return nullptr;
  size_t keywordLength = strlen(keyword);
  size_t nameLength = strlen(name);
  int32_t count = TunableStore.lineCount;
  for (int32_t i = 0; i < count; ++i) {
    const char* line = TunableStore.lines[i].text;
    if (strncmp(line, keyword, keywordLength) != 0) continue;
    const char* word = line + keywordLength;
    // The end-of-word test keeps "speed" from matching a line for "speedMax". It also makes
    // "speed=12", with no blank before the "=", a non-match and not a format error.
    if (strncmp(word, name, nameLength) != 0 || !EndsWord(word[nameLength])) continue;
    const char* p = strchr(word, ' ');
    if (p == nullptr) return KeepFormatError(assertionLine), nullptr;
    while (*p == ' ') ++p;
    if (*p != '=') return KeepFormatError(assertionLine), nullptr;
    ++p;
    while (*p == ' ') ++p;
    // For "int speed = 12;" this points at "12;". It points into the stored line, so it must be
    // used before the lines are released.
    return p;
  }
  return nullptr;
}

void Adjustable::WriteBack(const char* line) const {
  if (name == nullptr) return;
  // Opened by the first tunable that writes and kept open for the rest, because opening with "wt"
  // again would empty the file.
  if (TunablesReadOnly == 0 && TunableStore.writeBack == nullptr) OpenTunablesForWriting();
  if (TunableStore.writeBack != nullptr) fputs(line, TunableStore.writeBack);
}

void OpenTunablesForWriting() { TunableStore.writeBack = PortFopen("adjust.dat", "wt"); }

void ReportDeferredTunableErrors() {
  if (!TunableStore.errorPending) return;
  // Cleared before raising, since the raise may not return here and the same error must not be
  // reported twice.
  TunableStore.errorPending = 0;
  RaiseLoggedError("%s", TunableStore.pendingError);
}

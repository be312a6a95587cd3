#include "main/utility/adjust/adjustable.h"

#include <cstdlib>
#include <cstring>

#include "core/ozz_amiga/port.h"
#include "core/ut/game_log.h"

constinit TunableStoreRecord TunableStore{};
constinit Adjustable* TunableList = nullptr;
constinit int32_t TunablesReadOnly = 1;

namespace {

constexpr const char kAdjustSource[] = "main/utility/adjust";

bool EndsWord(char c) { return c == '\0' || c == ' ' || c == '\t' || c == '\n' || c == ';'; }

// Kept, not raised: an exception cannot leave a static initialiser, and nothing could catch it.
void KeepFormatError(int assertionLine) {
  if (TunableStore.errorPending) return;
  snprintf(TunableStore.pendingError, sizeof TunableStore.pendingError,
           "Assertion failed:\n\n(%s)\n\nFile '%s'.\nLine %d\n", "*p == '='", kAdjustSource,
           assertionLine);
  TunableStore.errorPending = 1;
}

void ReleaseLoadedLines() {
  for (int32_t i = 0; i < TunableStore.lineCount; ++i) {
    TunableLine& line = TunableStore.lines[i];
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

}  // namespace

Adjustable::Adjustable(const char* tunableName, void* tunableVariable) {
  if (!TunableStore.poolReady) {
    TunableStore.pool.Init(kTunablePoolBlockSize);
    TunableStore.poolReady = 1;
  }
  size_t length = strlen(tunableName) + 1;
  char* copy = length <= size_t(kTunablePoolBlockSize)
                   ? static_cast<char*>(TunableStore.pool.Alloc(int32_t(length)))
                   : nullptr;
  if (copy == nullptr) {
    fputs("D'OH!\n", stdout);
    return;
  }
  memcpy(copy, tunableName, length);
  name = copy;
  older = TunableList;
  if (TunableList != nullptr) TunableList->newer = this;
  TunableList = this;
  variable = tunableVariable;
  if (!TunableStore.loaded) {
    TunableStore.loaded = 1;
    LoadTunablesFile();
  }
}

Adjustable::~Adjustable() {
  if (!TunableStore.linesReleased) {
    TunableStore.linesReleased = 1;
    ReleaseLoadedLines();
  }
  if (name != nullptr) TunableStore.pool.Release(const_cast<char*>(name));
  name = nullptr;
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
    if (strncmp(word, name, nameLength) != 0 || !EndsWord(word[nameLength])) continue;
    const char* p = strchr(word, ' ');
    if (p == nullptr) return KeepFormatError(assertionLine), nullptr;
    while (*p == ' ') ++p;
    if (*p != '=') return KeepFormatError(assertionLine), nullptr;
    ++p;
    while (*p == ' ') ++p;
    return p;
  }
  return nullptr;
}

void Adjustable::WriteBack(const char* line) const {
  if (name == nullptr) return;
  if (TunablesReadOnly == 0 && TunableStore.writeBack == nullptr) OpenTunablesForWriting();
  if (TunableStore.writeBack != nullptr) fputs(line, TunableStore.writeBack);
}

void OpenTunablesForWriting() { TunableStore.writeBack = PortFopen("adjust.dat", "wt"); }

void ReportDeferredTunableErrors() {
  if (!TunableStore.errorPending) return;
  TunableStore.errorPending = 0;
  RaiseLoggedError("%s", TunableStore.pendingError);
}

// Loading the tunables file into the store's lines, before main.
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/byte_order.h"
#include "core/ozz_amiga/port.h"
#include "core/ut/text_line.h"
#include "main/utility/adjust/adjustable.h"
#include "main/utility/adjust/tunables_scramble.h"

namespace {

constexpr int32_t kFirstLineCapacity = 1024;
constexpr uint32_t kRecordLimit = 1998;
constexpr uint32_t kRecordCut = 1999;
constexpr size_t kRecordBufferSize = 2000;

// Doubles the table when it is full: 1024 lines at first, then 2048, then 4096. The result goes
// through a local, so a failed growth leaves the old table and its capacity valid.
bool GrowLineTable() {
  int32_t capacity =
      TunableStore.lineCapacity == 0 ? kFirstLineCapacity : TunableStore.lineCapacity * 2;
  void* grown = realloc(TunableStore.lines, sizeof(TunableLine) * size_t(capacity));
  if (grown == nullptr) return false;
  TunableStore.lines = static_cast<TunableLine*>(grown);
  TunableStore.lineCapacity = capacity;
  return true;
}

}  // namespace

// Drops the line when it is empty or when memory for the table or the copy runs out. The count
// rises only once the copy is complete.
void StoreTunableLine(const char* text, size_t length) {
  if (length == 0) return;
  if (TunableStore.lineCount == TunableStore.lineCapacity && !GrowLineTable()) return;
  bool fitsPool = length + 1 <= size_t(kTunablePoolBlockSize);
  char* copy = fitsPool ? static_cast<char*>(TunableStore.pool.Alloc(int32_t(length + 1)))
                        : static_cast<char*>(malloc(length + 1));
  if (copy == nullptr) return;
  memcpy(copy, text, length);
  copy[length] = '\0';
  // The second member records where the text came from, 0 for the pool and 1 for malloc, because
  // only a malloc block may go to free.
  TunableStore.lines[TunableStore.lineCount++] = TunableLine{copy, uint8_t(fitsPool ? 0 : 1)};
}

namespace {

void LoadTextLines(FILE* in) {
  std::string line;
  while (ReadTextLine(in, &line)) {
    size_t start = line.find_first_not_of("\r\n");
    if (start == std::string::npos) continue;
    size_t end = line.find_first_of("\r\n", start);
    // For "\r\nabc\r\n", start is 2 and end is 5, so "abc" is stored.
    StoreTunableLine(line.c_str() + start, (end == std::string::npos ? line.size() : end) - start);
  }
}

// Records of a 32-bit length and that many scrambled bytes. A length above 1998 reads 1999
// bytes, and what is left of that record is then read as the next length.
void LoadScrambledLines(FILE* in) {
  uint8_t lengthBytes[4];
  while (fread(lengthBytes, 1, 4, in) == 4) {
    uint32_t length = LoadLE32(lengthBytes);
    if (length == 0) continue;
    if (length > kRecordLimit) length = kRecordCut;
    // At most 1999 bytes are read, so at least one zero stays behind them and strcspn below stops
    // inside the buffer.
    uint8_t record[kRecordBufferSize] = {};
    size_t got = fread(record, 1, length, in);
    UnscrambleTunableRecord(record, got);
    const char* text = reinterpret_cast<const char*>(record);
    StoreTunableLine(text, strcspn(text, "\r\n"));
    // A short read still stores what arrived, then ends the load.
    if (got < length) return;
  }
}

}  // namespace

void LoadTunablesFile() {
  TunableStore.lineCount = 0;
  // The scrambled file is tried only when this one cannot be opened; an empty "adjust.dat" still
  // takes its place.
  if (FILE* text = PortFopen("adjust.dat", "r")) {
    LoadTextLines(text);
    fclose(text);
    return;
  }
  if (FILE* scrambled = PortFopen("adjust.kdt", "rb")) {
    LoadScrambledLines(scrambled);
    fclose(scrambled);
  }
}

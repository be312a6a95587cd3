#include "renderapi/software_texture_table.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/ozz_amiga/port.h"
#include "core/rdzen/stream.h"
#include "main/other/datafile_amiga/open_script.h"
#include "renderapi/vertex_emitters.h"

constinit SoftwareTextureTable SoftwareTextures = {};

namespace {

constexpr int32_t kLineBuffer = 120;
constexpr size_t kFieldChars = kSoftwareTextureField - 1;

bool IsBlank(char c) { return isspace(static_cast<unsigned char>(c)) != 0; }

// The next blank-separated word of the line, cut to the field; false when there is none.
// A long word is skipped whole, so its tail never becomes the next word.
bool NextWord(const char*& at, char field[kSoftwareTextureField]) {
  while (*at != '\0' && IsBlank(*at)) ++at;
  if (*at == '\0') return false;
  size_t length = 0;
  for (; *at != '\0' && !IsBlank(*at); ++at)
    if (length < kFieldChars) field[length++] = *at;
  field[length] = '\0';
  return true;
}

bool ParseEntry(const char* line, SoftwareTextureEntry& entry) {
  entry = {};
  const char* at = line;
  if (!NextWord(at, entry.name) || !NextWord(at, entry.value)) return false;
  StrToUpper(entry.name);
  StrToUpper(entry.value);
  return true;
}

// Through the render interface's one comparator of names behind pointers.
bool NameBefore(const SoftwareTextureEntry* a, const SoftwareTextureEntry* b) {
  const char* first = a->name;
  const char* second = b->name;
  return CompareNamePointers(&first, &second) < 0;
}

}  // namespace

void ClearSoftwareTextureTableAt(SoftwareTextureTable& table) { table.count = 0; }

void ResetSoftwareTextureTable() { ClearSoftwareTextureTableAt(SoftwareTextures); }

void ReadSoftwareTextureTable(SoftwareTextureTable& table, const char* path) {
  SoftwareTextureEntry read[kSoftwareTextureEntries];
  int32_t count = 0;
  DStream stream;
  OpenDataStream(stream, path);
  char line[kLineBuffer];
  while (stream.kodw == kStreamOk && count < kSoftwareTextureEntries &&
         stream.ReadLine(line, kLineBuffer) != nullptr) {
    if (line[0] == '\n') continue;
    if (ParseEntry(line, read[count])) ++count;
  }
  stream.Close();
  // Stable, so of two equal names the lookup finds the one that came first in the file.
  const SoftwareTextureEntry* order[kSoftwareTextureEntries];
  for (int32_t i = 0; i < count; ++i) order[i] = &read[i];
  std::stable_sort(order, order + count, NameBefore);
  for (int32_t i = 0; i < count; ++i) {
    table.entries[i] = *order[i];
    table.sorted[i] = &table.entries[i];
  }
  table.count = count;
}

void LoadSoftwareTextureTable(const char* path) {
  ReadSoftwareTextureTable(SoftwareTextures, path);
}

const char* LookupSoftwareTexture(const SoftwareTextureTable& table, const char* name) {
  if (table.count <= 0 || name == nullptr) return nullptr;
  SoftwareTextureEntry key = {};
  strncpy(key.name, name, kFieldChars);
  StrToUpper(key.name);
  const SoftwareTextureEntry* const* end = table.sorted + table.count;
  const SoftwareTextureEntry* const* found = std::lower_bound(table.sorted, end, &key, NameBefore);
  if (found == end || strcmp((*found)->name, key.name) != 0) return nullptr;
  return (*found)->value;
}

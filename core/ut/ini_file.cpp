/*
 * Loads one section of an INI file at a time into a flat store of NUL-terminated strings laid end
 * to end, then answers lookups from it. LoadSection has to run before a getter can find a key; it
 * rewinds the file and refills the store from the start. The getters share FindLine, which scans
 * in file order, so the first matching line wins. The number writers work apart from this store:
 * they format the value and pass it to IniWriteString.
 */
#include "core/ut/ini_file.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/ut/game_log.h"

namespace {

constexpr int32_t kLineBufferSize = 1024;
constexpr int32_t kStoreStopAt = 49052;  // a section stops loading once this much is stored

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The text between the opening character and `close`, compared with the name in any case.
bool HeaderNames(const char* line, char close, const char* name) {
  const char* end = strchr(line + 1, close);
  if (end == nullptr) return false;
  size_t length = size_t(end - (line + 1));
  return strlen(name) == length && strncasecmp(line + 1, name, length) == 0;
}

}  // namespace

IniFile::IniFile(const char* path) {
  GameLogPrintf("Opening INI File %s\n", path);
  // Opening comes before the allocation, so a failed open leaves no store behind.
  if (file.Open(path, "rt") == 0) RaiseLoggedError("Unable to open INI file: '%s'\n", path);
  store = new char[kStoreSize];
  lineCount = 0;
}

IniFile::~IniFile() {
  delete[] store;
  file.Close();
}

void IniFile::StoreLine(const char* line, int32_t* used) {
  size_t length = strlen(line);
  // The sum counts the NUL: with 49051 bytes used, a line of 100 characters fills the store
  // exactly and one of 101 is dropped.
  if (int64_t(*used) + int64_t(length) + 1 > kStoreSize) return;  // full: the rest is dropped
  memcpy(store + *used, line, length + 1);
  *used += int32_t(length) + 1;
  ++lineCount;
}

void IniFile::StoreItems(char* items, int32_t* used) {
  char* rest = nullptr;  // strtok_r: no hidden state left between calls
  for (char* item = strtok_r(items, ";", &rest); item != nullptr;
       item = strtok_r(nullptr, ";", &rest)) {
    char* trimmed = TrimLine(item);
    if (*trimmed != '\0') StoreLine(trimmed, used);
  }
}

void IniFile::LoadSection(const char* name) {
  file.Seek(0, 0);
  lineCount = 0;
  int32_t used = 0;
  char buffer[kLineBufferSize];
  while (file.GetLine(buffer, kLineBufferSize) != nullptr) {
    char* line = TrimLine(buffer);
    if (*line == '[' && HeaderNames(line, ']', name)) {
      while (file.GetLine(buffer, kLineBufferSize) != nullptr) {
        line = TrimLine(buffer);
        // Only a "[" line ends this kind of section; an "@" line inside it is stored like the
        // others.
        if (*line == '[' || used >= kStoreStopAt) break;
        if (*line != '\0') StoreLine(line, &used);
      }
      return;
    }
    if (*line == '@' && HeaderNames(line, ':', name)) {
      StoreItems(strchr(line, ':') + 1, &used);
      return;
    }
  }
}

const char* IniFile::FindLine(const char* key, const char** value) {
  size_t keyLength = strlen(key);
  const char* line = store;
  for (int32_t i = 0; i < lineCount; ++i, line += strlen(line) + 1) {
    if (strncasecmp(line, key, keyLength) != 0) continue;
    // The prefix matched, so this index is at most the line's NUL. For the key "Width", "Width =
    // 640" passes, while "WidthMax=1" is skipped.
    char next = line[keyLength];
    if (!IsBlank(next) && next != '=') continue;
    const char* equals = strchr(line + keyLength, '=');
    *value = nullptr;
    if (equals != nullptr) {
      *value = equals + 1;
      while (IsBlank(**value)) ++*value;
    }
    return line;
  }
  return nullptr;
}

void IniFile::GetString(const char* key, char* out, int32_t capacity, const char* fallback) {
  if (out == nullptr || capacity <= 0) return;
  // The fallback goes in first and stays when the key is absent or its line has no "="; an empty
  // value after "=" replaces it with "".
  snprintf(out, size_t(capacity), "%s", fallback != nullptr ? fallback : "");
  const char* value = nullptr;
  if (FindLine(key, &value) != nullptr && value != nullptr)
    snprintf(out, size_t(capacity), "%s", value);
}

// The result points into the store, so the next LoadSection may overwrite it and the destructor
// frees it.
const char* IniFile::GetValue(const char* key) {
  const char* value = nullptr;
  return FindLine(key, &value) != nullptr ? value : nullptr;
}

int32_t IniFile::GetInt(const char* key, int32_t fallback) {
  char text[kLineBufferSize];
  GetString(key, text, kLineBufferSize, "");
  int32_t result = fallback;
  // sscanf leaves the result alone when it finds no number, so the fallback stands; "640x480"
  // gives 640.
  if (text[0] != '\0') sscanf(text, "%d", &result);
  return result;
}

float IniFile::GetFloat(const char* key, float fallback) {
  char text[kLineBufferSize];
  GetString(key, text, kLineBufferSize, "");
  return text[0] != '\0' ? strtof(text, nullptr) : fallback;
}

void IniFile::Dump() {
  GameLogPrintf("*** INI section dump ***\n");
  const char* line = store;
  for (int32_t i = 0; i < lineCount; ++i, line += strlen(line) + 1) GameLogPrintf("%s\n", line);
  GameLogPrintf("*** End of INI dump ***\n");
}

void IniWriteInt(const char* path, const char* section, const char* key, int32_t value) {
  char text[16];
  snprintf(text, sizeof text, "%d", value);
  IniWriteString(path, section, key, text);
}

void IniWriteFloat(const char* path, const char* section, const char* key, float value) {
  char text[64];
  // The largest float takes 39 digits, a point and 6 decimals here, so 64 bytes are enough.
  snprintf(text, sizeof text, "%f", double(value));
  IniWriteString(path, section, key, text);
}

/*
 * Looks up values by key in a text block that is either lent by the caller or loaded from a file
 * and owned. Attach and LoadFile both let go of the previous block first, and the getters scan the
 * text from its start through Find, so the first matching line wins. Because the text has no
 * terminating NUL, scans are bounded by length and values are copied out before use.
 */
#include "core/ut/key_value_text.h"

#include <cstdio>
#include <cstring>

#include "core/rdzen/sterta.h"
#include "core/rdzen/stream.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsWhite(char c) { return IsBlank(c) || c == '\r' || c == '\n'; }

}  // namespace

KeyValueText::~KeyValueText() { Free(); }

void KeyValueText::Attach(const char* block, int32_t blockLength) {
  Free();
  text = block;
  length = block != nullptr && blockLength > 0 ? blockLength : 0;
}

void KeyValueText::LoadFile(const char* path) {
  Free();
  DStream stream("text");
  stream.Open(path, 'r', 1);
  int32_t size = stream.Size();
  void* block = Sterta::Alloc(size_t(size));  // an empty file is a zero-length request: fatal
  stream.Read(block, size);
  stream.Close();
  owned = block;
  text = static_cast<const char*>(block);
  length = size;
}

void KeyValueText::Free() {
  // Only a loaded block is released; an attached one is just forgotten.
  if (owned != nullptr) Sterta::Free(owned);
  owned = nullptr;
  text = nullptr;
  length = 0;
}

bool KeyValueText::Find(const char* key, int32_t* valueStart, int32_t* valueLength) const {
  int32_t keyLength = key != nullptr ? int32_t(strlen(key)) : 0;
  if (keyLength == 0 || text == nullptr) return false;
  int32_t at = 0;
  while (at < length) {
    while (at < length && IsWhite(text[at])) ++at;
    // One byte must remain after the key for its blank, which also keeps the tests below inside
    // the block. Later positions have even less room, so the search ends here.
    if (int64_t(at) + keyLength >= length) return false;
    if (memcmp(text + at, key, size_t(keyLength)) == 0 && IsBlank(text[at + keyLength])) {
      // With "fov  45" and a CR at the start of the text, the value starts at 5 and has length 2;
      // blanks before the CR stay part of it.
      int32_t start = at + keyLength;
      while (start < length && IsBlank(text[start])) ++start;
      int32_t end = start;
      while (end < length && text[end] != '\r') ++end;
      *valueStart = start;
      *valueLength = end - start;
      return true;
    }
    while (at < length && text[at] != '\r') ++at;
    if (at < length) ++at;  // the CR
    if (at < length && text[at] == '\n') ++at;
  }
  return false;
}

void KeyValueText::GetString(const char* key, char* out, int32_t capacity) const {
  if (out == nullptr || capacity <= 0) return;
  int32_t start = 0;
  int32_t count = 0;
  if (!Find(key, &start, &count)) count = 0;
  // One byte is kept for the NUL: with capacity 4, "45.50" is cut to "45.".
  if (count > capacity - 1) count = capacity - 1;
  if (count > 0) memcpy(out, text + start, size_t(count));
  out[count] = '\0';
}

bool KeyValueText::ValueForScan(const char* key, char (&out)[60]) const {
  int32_t start = 0;
  int32_t count = 0;
  if (!Find(key, &start, &count)) return false;
  if (count > 59) count = 59;
  memcpy(out, text + start, size_t(count));
  out[count] = '\0';
  return true;
}

int32_t KeyValueText::GetInt(const char* key, int32_t fallback) const {
  char value[60];
  int scanned = 0;
  // An empty or non-numeric value does not scan as 1 item, so it gives the fallback just as an
  // absent key does; "12.7" gives 12.
  if (!ValueForScan(key, value) || sscanf(value, "%d", &scanned) != 1) return fallback;
  return scanned;
}

float KeyValueText::GetFloat(const char* key, float fallback) const {
  char value[60];
  float scanned = 0.0f;
  if (!ValueForScan(key, value) || sscanf(value, "%f", &scanned) != 1) return fallback;
  return scanned;
}

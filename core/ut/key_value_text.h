// Lines of "key<blanks>value" in a text block, as the backgrounds' camera files hold them.
#pragma once

#include <cstdint>

// The text is not NUL-terminated and its lines end with CR LF. Keys match case-sensitively and
// only when a space or tab follows them; the value runs to the line's CR.
class KeyValueText {
 public:
  KeyValueText() = default;
  ~KeyValueText();
  KeyValueText(const KeyValueText&) = delete;
  KeyValueText& operator=(const KeyValueText&) = delete;

  // Reads that block from now on; the caller keeps owning it.
  void Attach(const char* block, int32_t blockLength);
  // Reads the whole file into a block of its own; a missing or empty file is fatal.
  void LoadFile(const char* path);
  void Free();

  // Copies the value (cut to capacity - 1 characters) or stores "" when the key is absent.
  void GetString(const char* key, char* out, int32_t capacity) const;
  int32_t GetInt(const char* key, int32_t fallback) const;
  float GetFloat(const char* key, float fallback) const;

  void* owned = nullptr;
  const char* text = nullptr;
  int32_t length = 0;

 private:
  // The value's start and length; false when the key is absent.
  bool Find(const char* key, int32_t* valueStart, int32_t* valueLength) const;
  // The value cut to 59 characters, for the numeric getters.
  bool ValueForScan(const char* key, char (&out)[60]) const;
};

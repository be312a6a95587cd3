// The kernel's general INI reader (one section at a time) and its writer.
#pragma once

#include <cstdint>

#include "core/ozz_amiga/vfs.h"

// Holds the trimmed, non-empty lines of the one loaded section. Sections start at "[name]"
// lines or are one-line "@name:item;item" sections; names and keys match in any case.
class IniFile {
 public:
  static constexpr int32_t kStoreSize = 49152;

  // A file that opens neither as a pak entry nor as a plain file is fatal.
  explicit IniFile(const char* path);
  ~IniFile();
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  // Replaces the store with the named section's lines; none when it is absent.
  void LoadSection(const char* name);
  // `out` gets the fallback (or ""), then the value of the first line holding the key.
  void GetString(const char* key, char* out, int32_t capacity, const char* fallback);
  // The value inside the store, or null.
  const char* GetValue(const char* key);
  int32_t GetInt(const char* key, int32_t fallback);
  float GetFloat(const char* key, float fallback);
  void Dump();

  char* store = nullptr;
  int32_t lineCount = 0;
  VfsFile file;

 private:
  void StoreLine(const char* line, int32_t* used);
  void StoreItems(char* items, int32_t* used);
  // The line for the key, with *value at its text after "=" (null when it has none).
  const char* FindLine(const char* key, const char** value);
};

// Sets the key in the section, keeping every other line and the old line's "#" comment. The
// file is written to a new file beside it and renamed over it; nothing changes when that fails.
void IniWriteString(const char* path, const char* section, const char* key, const char* value);
void IniWriteInt(const char* path, const char* section, const char* key, int32_t value);
void IniWriteFloat(const char* path, const char* section, const char* key, float value);

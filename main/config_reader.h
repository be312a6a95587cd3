// The start-up configuration: section "Config" of settings.ini behind a registry-style reader.
#pragma once

#include <cstdint>

class ConfigReader {
 public:
  // The key path names a registry location on other platforms; here it is ignored.
  explicit ConfigReader(const char* keyPath) : open(1) {}

  // Copies the value cut to size - 1 characters; a missing key leaves the buffer as it was.
  // "src" (any case) always gives ".": the install directory is the current one.
  char* GetString(const char* key, char* buffer, uint32_t size);
  uint32_t GetUInt(const char* key, uint32_t fallback);
  void PutUInt(const char* key, uint32_t value);
  void PutString(const char* key, const char* text);
  // No binary record is stored on this platform: the buffer is left as it is.
  void* GetBinary(const char* key, void* buffer, uint32_t size) { return buffer; }
  void PutBinary(const char* key, const void* buffer, uint32_t size) {}

  uint8_t open = 0;
};

extern const char kConfigSection[];

/*
 * Reads and writes start-up options by key, passing each request to the settings functions under
 * one fixed section name, with a special case for the install directory.
 */
#include "main/config_reader.h"

#include <strings.h>

#include <cstring>

#include "main/settings_file.h"

// The extern declaration in the header gives this constant external linkage; without it a
// constexpr array would be private to this source.
constexpr char kConfigSection[] = "Config";

char* ConfigReader::GetString(const char* key, char* buffer, uint32_t size) {
  // Returning early on size 0 also keeps size - 1 below from wrapping round to a huge unsigned
  // number.
  if (!open || size == 0 || buffer == nullptr) return buffer;
  const char* value =
      strcasecmp(key, "src") == 0 ? "." : SettingsGetString(kConfigSection, key, nullptr);
  if (value == nullptr) return buffer;
  // One byte is reserved for the terminator: with size 4, the value "abcdef" is copied as "abc"
  // and the zero lands at index 3.
  size_t count = strnlen(value, size - 1);
  memcpy(buffer, value, count);
  buffer[count] = '\0';
  return buffer;
}

uint32_t ConfigReader::GetUInt(const char* key, uint32_t fallback) {
  return SettingsGetUInt(kConfigSection, key, fallback);
}

void ConfigReader::PutUInt(const char* key, uint32_t value) {
  SettingsPutUInt(kConfigSection, key, value);
}

void ConfigReader::PutString(const char* key, const char* text) {
  SettingsPutString(kConfigSection, key, text);
}

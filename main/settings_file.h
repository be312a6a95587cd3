// settings.ini: the store of the program's configuration and the player's choices.
// No cache: every get parses the whole file, every put rewrites it, so the disk is the truth.
#pragma once

#include <cstdint>
#include <string>

constexpr const char kSettingsFileName[] = "settings.ini";

struct SettingsKey {
  std::string key;
  std::string value;
  SettingsKey* next = nullptr;
};

// Sections in file order; two sections of one name stay two.
struct SettingsSection {
  std::string name;
  SettingsKey* firstKey = nullptr;
  SettingsSection* next = nullptr;
};

struct SettingsRoot {
  SettingsSection* firstSection = nullptr;
};

// Null section means "Default". The result lives in one static buffer of 1024 characters
// that the next call overwrites; `fallback` when the file, section or key is missing.
const char* SettingsGetString(const char* section, const char* key, const char* fallback);
// Decimal with leading blanks and a sign, as a 32-bit unsigned number (so -1 reads as -1 in
// a signed variable); no digits give 0.
uint32_t SettingsGetUInt(const char* section, const char* key, uint32_t fallback);
void SettingsPutString(const char* section, const char* key, const char* value);
void SettingsPutUInt(const char* section, const char* key, uint32_t value);

// Null when the file cannot be opened for reading.
SettingsRoot* SettingsParse(const char* path = kSettingsFileName);
// The first value of the key in the first section of that name holding it, or null.
const char* SettingsFind(const SettingsRoot* root, const char* section, const char* key);
// A null value removes the key. Returns the root, made when there was none.
SettingsRoot* SettingsSet(SettingsRoot* root, const char* section, const char* key,
                          const char* value);
// Writes beside the file and renames over it; false when nothing was replaced.
bool SettingsWrite(const SettingsRoot* root, const char* path = kSettingsFileName);
void SettingsFree(SettingsRoot* root);

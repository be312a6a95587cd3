// settings.ini: the input is the file. It is parsed, every key is looked up as the getters look
// it up, one key is changed through the putters, and the file written back must parse to the
// same sections and keys as the tree it was written from.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "main/settings_file.h"

namespace {

using Flat = std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>;

Flat Flatten(const SettingsRoot* root) {
  Flat flat;
  for (const SettingsSection* s = root != nullptr ? root->firstSection : nullptr; s != nullptr;
       s = s->next) {
    flat.push_back({s->name, {}});
    for (const SettingsKey* k = s->firstKey; k != nullptr; k = k->next)
      flat.back().second.push_back({k->key, k->value});
  }
  return flat;
}

void Exercise(const std::string& bytes) {
  const std::string path = WriteFuzzFile(kSettingsFileName, bytes);
  SettingsRoot* root = SettingsParse(kSettingsFileName);
  const Flat before = Flatten(root);
  int getters = 0;  // each getter parses the whole file again: a few are enough
  for (const auto& [section, keys] : before) {
    for (const auto& [key, value] : keys) {
      SettingsFind(root, section.c_str(), key.c_str());
      if (getters++ < 8) SettingsGetUInt(section.c_str(), key.c_str(), 7);
    }
  }
  SettingsGetString(nullptr, "language", "none");
  // A NUL inside a line is written as the end of its text: such a file cannot come back whole.
  const bool textual = bytes.find('\0') == std::string::npos;
  if (SettingsWrite(root, kSettingsFileName) && textual) {
    SettingsRoot* again = SettingsParse(kSettingsFileName);
    if (Flatten(again) != before) {
      fprintf(stderr, "fuzz: settings.ini written back does not read the same\n");
      abort();
    }
    SettingsFree(again);
  }
  SettingsFree(root);
  SettingsPutUInt("Config", "renderer", 1);
  SettingsPutString(nullptr, "language", nullptr);
  SettingsGetUInt("Config", "renderer", 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  RunFuzzInput([&] { Exercise(bytes); });
  return 0;
}

// INI files through the kernel's reader and writer: the input is the file. Every section it
// names ("[name]" and one-line "@name:" sections) and a missing one are loaded, every key
// stored there is read with each getter, then keys are written back and read again.
#include <cstring>
#include <string>
#include <vector>

#include "core/ut/ini_file.h"
#include "fuzz/support/fuzz_support.h"

namespace {

constexpr size_t kMaxNames = 16;

// Section names as the reader matches them: "[" to "]", "@" to ":", at a line's start.
std::vector<std::string> SectionNames(const std::string& bytes) {
  std::vector<std::string> names{"missing"};
  size_t at = 0;
  while (at < bytes.size() && names.size() < kMaxNames) {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(at, end - at);
    size_t start = line.find_first_not_of(" \t\r");
    if (start != std::string::npos && (line[start] == '[' || line[start] == '@')) {
      size_t close = line.find(line[start] == '[' ? ']' : ':', start + 1);
      if (close != std::string::npos) names.push_back(line.substr(start + 1, close - start - 1));
    }
    at = end + 1;
  }
  return names;
}

// The key of a stored line: up to its first blank or "=".
std::string KeyOf(const char* line) { return std::string(line, strcspn(line, " \t=")); }

void ReadSections(const std::vector<std::string>& names) {
  IniFile ini("input.ini");
  for (const std::string& name : names) {
    if (name.find('\0') != std::string::npos) continue;
    ini.LoadSection(name.c_str());
    std::vector<std::string> keys{"missing"};
    const char* line = ini.store;
    for (int32_t i = 0; i < ini.lineCount && keys.size() < 64; ++i, line += strlen(line) + 1)
      keys.push_back(KeyOf(line));
    for (const std::string& key : keys) {
      char out[40];
      ini.GetString(key.c_str(), out, sizeof out, "fallback");
      ini.GetString(key.c_str(), out, 1, nullptr);
      ini.GetValue(key.c_str());
      ini.GetInt(key.c_str(), -1);
      ini.GetFloat(key.c_str(), 0.5f);
    }
    ini.Dump();
  }
}

void Exercise(const std::string& bytes) {
  WriteFuzzFile("input.ini", bytes);
  std::vector<std::string> names = SectionNames(bytes);
  ReadSections(names);
  for (size_t i = 0; i < names.size() && i < 3; ++i) {
    if (names[i].find('\0') != std::string::npos) continue;
    IniWriteString("input.ini", names[i].c_str(), "fuzzkey", "value # comment");
    IniWriteInt("input.ini", names[i].c_str(), "fuzzkey", -7);
    IniWriteFloat("input.ini", names[i].c_str(), "other", 2.5f);
  }
  ReadSections(names);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  RunFuzzInput([&] { Exercise(bytes); });
  return 0;
}

// Key-value text (the backgrounds' camera files): the input is the text. It is read from a
// block of exactly its size and from a file; the first word of every line, and keys that are
// not there, are read with each getter.
#include <cstring>
#include <string>
#include <vector>

#include "core/ut/key_value_text.h"
#include "fuzz/support/fuzz_support.h"

namespace {

std::vector<std::string> Keys(const std::string& text) {
  std::vector<std::string> keys{"missing", "x", "camera_fov"};
  size_t at = 0;
  while (at < text.size() && keys.size() < 64) {
    size_t start = text.find_first_not_of(" \t\r\n", at);
    if (start == std::string::npos) break;
    size_t end = text.find_first_of(" \t\r\n", start);
    if (end == std::string::npos) end = text.size();
    keys.push_back(text.substr(start, end - start));
    at = text.find('\n', end);
    if (at == std::string::npos) break;
  }
  return keys;
}

void ReadKeys(const KeyValueText& values, const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    if (key.find('\0') != std::string::npos) continue;
    char out[32];
    values.GetString(key.c_str(), out, sizeof out);
    values.GetString(key.c_str(), out, 1);
    values.GetInt(key.c_str(), -1);
    values.GetFloat(key.c_str(), 0.25f);
  }
}

void Exercise(const std::string& bytes) {
  const std::vector<std::string> keys = Keys(bytes);
  std::vector<char> block(bytes.begin(), bytes.end());
  KeyValueText attached;
  attached.Attach(block.data(), int32_t(block.size()));
  ReadKeys(attached, keys);
  attached.Free();

  WriteFuzzFile("camera.txt", bytes);
  KeyValueText loaded;
  loaded.LoadFile("camera.txt");
  ReadKeys(loaded, keys);
  loaded.Free();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > size_t(INT32_MAX)) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  RunFuzzInput([&] { Exercise(bytes); });
  return 0;
}

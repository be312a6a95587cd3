// Pak archives ("VFSD" ... "DSFV"): the input is the archive. It is mounted, then every entry
// its directory names (as far as the input holds names) and a missing one are opened through
// VfsFile and read as the game's text readers read them.
#include <cstdint>
#include <string>
#include <vector>

#include "core/ozz_amiga/vfs.h"
#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/fuzz_vfs.h"

namespace {

// The names of the directory, read loosely: a damaged directory still names its first entries.
std::vector<std::string> EntryNames(const std::string& bytes) {
  std::vector<std::string> names{"missing.txt"};
  size_t at = 8;  // after "VFSD" and the count
  while (at < bytes.size() && names.size() < 64) {
    const size_t length = uint8_t(bytes[at]);
    if (at + 1 + length + 4 > bytes.size()) break;
    names.push_back(bytes.substr(at + 1, length));
    const auto* s = reinterpret_cast<const uint8_t*>(bytes.data() + at + 1 + length);
    const uint64_t size = s[0] | (s[1] << 8) | (s[2] << 16) | (uint64_t(s[3]) << 24);
    at += 1 + length + 4 + size;
  }
  return names;
}

void MountAndRead(const std::string& bytes) {
  const std::string path = WriteFuzzFile("input.pak", bytes);
  MountPakArchive(path.c_str());
  for (const std::string& name : EntryNames(bytes)) {
    if (name.find('\0') != std::string::npos) continue;
    VfsFile file;
    if (file.Open(name.c_str(), "rb") && file.entry != nullptr) ReadVfsFile(file);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  RunFuzzInput([&] { MountAndRead(bytes); });
  return 0;
}

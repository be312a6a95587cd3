// Packed data files (".dat"): the input is the file. It is opened read-only and read-write;
// every entry of a file that opens is found (loaded and converted by its extension), cached or
// handed over, and read through a stream; then the file is closed.
#include "main/other/datafile_amiga/data_file.h"

#include <cstdint>
#include <string>
#include <vector>

#include "core/rdzen/sterta.h"
#include "core/rdzen/stream.h"
#include "fuzz/support/fuzz_support.h"

namespace {

bool Cached(const DataFile& file, const uint8_t* block) {
  for (int32_t i = 0; i < file.entryCount; ++i)
    if (file.cache[i] == block) return true;
  return false;
}

void ReadEntries(DataFile& file) {
  std::vector<std::string> names;
  names.reserve(size_t(file.entryCount) + 1);
  for (int32_t i = 0; i < file.entryCount; ++i) names.emplace_back(file.entries[i].name);
  names.emplace_back("no such entry");
  int32_t turn = 0;
  for (const std::string& name : names) {
    uint8_t* data = nullptr;
    int32_t size = 0;
    const int cacheIt = turn++ % 2;
    if (file.Find(name.c_str(), &data, &size, cacheIt) && !Cached(file, data))
      Sterta::Free(data);  // handed over: the caller's to free
    DStream stream;
    file.OpenStream(stream, name.c_str());
    if (stream.kodw == kStreamOk) {
      char line[64];
      while (stream.ReadLine(line, sizeof line) != nullptr) {
      }
    }
  }
}

void Open(const std::string& path, int readWrite) {
  DataFile file;
  if (file.Open(path.c_str(), "", readWrite)) ReadEntries(file);
  file.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  RunFuzzInput([&] { Open(WriteFuzzFile("input.dat", bytes), 0); });
  RunFuzzInput([&] { Open(WriteFuzzFile("input.dat", bytes), 1); });
  return 0;
}

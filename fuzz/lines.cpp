// Line reading: the input is a text file, read line by line through a memory stream and a
// file stream (DStream::ReadLine), through the file layer's VfsFile (lines and scanf) and with
// ReadTextLine, into buffers of several sizes; no line may outgrow its buffer.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/ozz_amiga/vfs.h"
#include "core/rdzen/stream.h"
#include "core/ut/text_line.h"
#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/fuzz_vfs.h"

namespace {

constexpr int32_t kCapacities[] = {256, 1, 2, 3, 60, 61, 121};

void ReadStream(DStream& stream) {
  char line[256];
  for (int32_t capacity : kCapacities) {
    stream.Seek(0);
    for (int32_t n = 0; n < 100000; ++n) {
      char* got = stream.ReadLine(line, capacity);
      CheckLine(got, capacity, "DStream::ReadLine");
      if (got == nullptr) break;
    }
  }
}

void ReadAll(const std::string& bytes) {
  DStream memory;
  memory.OpenMemory(bytes.data(), int32_t(bytes.size()), 1);
  ReadStream(memory);

  const std::string path = WriteFuzzFile("lines.txt", bytes);
  DStream file;
  file.Open(path.c_str(), 'r', 0);
  ReadStream(file);
  file.Close();

  VfsFile vfs("lines.txt", "rb");
  ReadVfsFile(vfs);
  vfs.Close();

  if (FILE* in = fopen(path.c_str(), "rb")) {
    std::string line;
    while (ReadTextLine(in, &line)) {
    }
    fclose(in);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > size_t(INT32_MAX) / 2) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  RunFuzzInput([&] { ReadAll(bytes); });
  return 0;
}

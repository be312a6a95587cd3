// DataFile::Build, which packs a folder of loose files, and CheckData, which builds the file
// when it is missing.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "core/ozz_amiga/port.h"
#include "core/rdzen/byte_reader.h"
#include "core/rdzen/clock.h"
#include "core/rdzen/log.h"
#include "core/rdzen/sterta.h"
#include "core/rdzen/stream.h"
#include "core/ut/game_log.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/other/datafile_amiga/object_file_tags.h"

namespace {

constexpr const char kBuildSource[] = "main/other/datafile_amiga";
// CopyEntry also builds its padding in this buffer, so it must hold at least kDataAlignment bytes.
constexpr int32_t kCopyBufferSize = 16384;
constexpr uint32_t kDataAlignment = 32;
constexpr int kReservedHeaderBytes = 32 - 4;

// The assertion texts are the builder's own expressions.
#define BUILD_CHECK(ok, expression)                             \
  do {                                                          \
    if (!(ok)) RaiseAssert(expression, kBuildSource, __LINE__); \
  } while (0)

// Sub-folders give "\" separated names; every name is lower case.
std::vector<std::string> ListSourceFiles(const char* sourceDirectory) {
  std::vector<std::string> names;
  // The folder string is released with free on both ways out, the too-long name included. A walk
  // error ends the listing without raising, leaving the names found so far.
  char* folder = NormalisePath(sourceDirectory);
  std::error_code error;
  std::filesystem::recursive_directory_iterator walk(folder != nullptr ? folder : "", error);
  for (; !error && walk != std::filesystem::recursive_directory_iterator(); walk.increment(error)) {
    if (!walk->is_regular_file(error)) continue;
    std::string name = walk->path().lexically_relative(folder).generic_string();
    // "Maps/A.BKG" becomes "maps\a.bkg", the form Lookup compares with. The cast matters because
    // tolower is undefined for negative char values.
    for (char& c : name) c = c == '/' ? '\\' : char(tolower(static_cast<unsigned char>(c)));
    // 111 characters plus the NUL fill the 112-byte name field exactly.
    if (name.size() > size_t(kDataFileNameLimit)) {
      free(folder);
      RaiseError("Data file source %s: the name %s is longer than %d characters", sourceDirectory,
                 name.c_str(), kDataFileNameLimit);
    }
    names.push_back(name);
  }
  free(folder);
  // Sorted with strcmp, as Lookup searches, and only after the separators are replaced: "a0" comes
  // before "a\x", although it would come after "a/x".
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return strcmp(a.c_str(), b.c_str()) < 0;
  });
  return names;
}

// A source folder ending in "\other" also finds files in the "scripts" folder beside it.
std::string AlternativeDirectory(const char* sourceDirectory) {
  size_t length = strlen(sourceDirectory);
  // For "dat\r1\other" the first 7 characters, "dat\r1\", are kept and "scripts" is added. An
  // empty result tells OpenSource that there is no second folder to try.
  if (length <= 7 || strcasecmp(sourceDirectory + length - 6, "\\other") != 0) return "";
  return std::string(sourceDirectory, length - 5) + "scripts";
}

// Fields are stored little-endian whatever the host. The name goes to byte 16, after two 4-byte
// values and 8 reserved bytes that stay zero from the assign.
void StoreTable(std::vector<DataFileEntry>& table, std::vector<uint8_t>* bytes) {
  bytes->assign(table.size() * sizeof(DataFileEntry), 0);
  for (size_t i = 0; i < table.size(); ++i) {
    uint8_t* record = bytes->data() + i * sizeof(DataFileEntry);
    StoreLE32(record, table[i].offset);
    StoreLE32(record + 4, table[i].size);
    memcpy(record + 16, table[i].name, sizeof table[i].name);
  }
}

// Writes at the current position of the output, so the caller must have placed it just after the
// 32-byte header.
void WriteTable(int out, std::vector<DataFileEntry>& table) {
  std::vector<uint8_t> bytes;
  StoreTable(table, &bytes);
  int bytesWritten = int(PortWrite(out, bytes.data(), int64_t(bytes.size())));
  BUILD_CHECK(bytesWritten == int(bytes.size()), "bytes == (int) (tmp * sizeof(DataFileEntry))");
}

int OpenSource(const char* sourceDirectory, const std::string& alternative,
               const std::string& name) {
  std::string first = std::string(sourceDirectory) + "\\" + name;
  int in = PortOpenFile(first.c_str(), PortAccess::kRead, 0);
  if (in < 0 && !alternative.empty())
    in = PortOpenFile((alternative + "\\" + name).c_str(), PortAccess::kRead, 0);
  BUILD_CHECK(in >= 0, "in >= 0");
  return in;
}

// Copies one file and its padding; returns the bytes copied.
uint32_t CopyEntry(int out, int in, uint8_t* buffer) {
  int64_t copied = 0;
  for (;;) {
    int64_t bytes = PortRead(in, buffer, kCopyBufferSize);
    BUILD_CHECK(bytes >= 0, "bytes >= 0");
    if (bytes == 0) break;
    int64_t outbytes = PortWrite(out, buffer, bytes);
    BUILD_CHECK(bytes == outbytes, "bytes == outbytes");
    copied += bytes;
    // A short read is taken as the end of the file, saving one more read; a file of an exact
    // multiple of the buffer ends on the zero read above.
    if (bytes < kCopyBufferSize) break;
  }
  BUILD_CHECK(copied <= int64_t(UINT32_MAX), "bytes >= 0");
  uint32_t size = uint32_t(copied);
  // Gives 1 to 32 bytes, never 0: a size of 100 gets 28 and a size of 64 gets a full 32. Build
  // advances its position by the same formula, so both must change together.
  uint32_t len = kDataAlignment - size % kDataAlignment;
  memset(buffer, 0, len);
  int64_t outbytes = PortWrite(out, buffer, len);
  BUILD_CHECK(outbytes == int64_t(len), "outbytes == len");
  return size;
}

}  // namespace

void DataFile::Build(const char* outputPath, const char* sourceDirectory) {
  // The list is taken before the output is created, so a new output file placed inside the source
  // folder does not pack itself.
  std::vector<std::string> names = ListSourceFiles(sourceDirectory);
  std::string alternative = AlternativeDirectory(sourceDirectory);
  // Freed too when a failed check raises and unwinds past this call.
  std::unique_ptr<uint8_t, void (*)(void*)> buffer(
      static_cast<uint8_t*>(Sterta::Alloc(kCopyBufferSize)), Sterta::Free);
  int out = PortOpenFile(outputPath, PortAccess::kCreateTruncate, kNewFileMode);
  BUILD_CHECK(out >= 0, "out >= 0");
  // The extra entry keeps the count above zero even for an empty folder, since a zero-length table
  // cannot be allocated on opening.
  std::vector<DataFileEntry> table(names.size() + 1, DataFileEntry{});
  uint8_t tmp[4];
  StoreLE32(tmp, uint32_t(table.size()));
  int bytes = int(PortWrite(out, tmp, sizeof tmp));
  BUILD_CHECK(bytes == int(sizeof(tmp)), "bytes == sizeof( tmp )");
  uint8_t reserved[kReservedHeaderBytes] = {};
  bytes = int(PortWrite(out, reserved, sizeof reserved));
  BUILD_CHECK(bytes == 32 - 4, "bytes == 32-4");
  // This first table is all zeros and only holds the space; offsets and sizes are known after the
  // copying, and the second WriteTable overwrites it.
  WriteTable(out, table);
  // Two files make 3 entries, so data starts at 32 + 3 * 128 = 416. Header and records are
  // multiples of 32, which keeps every entry aligned.
  int64_t position = kDataFileHeaderSize + int64_t(table.size()) * int64_t(sizeof(DataFileEntry));
  for (size_t i = 0; i < names.size(); ++i) {
    // Checked before the cast, as a larger position would be cut to a wrong 32-bit offset.
    BUILD_CHECK(position <= int64_t(UINT32_MAX), "pfe[i].offset >= 0");
    table[i].offset = uint32_t(position);
    snprintf(table[i].name, sizeof table[i].name, "%s", names[i].c_str());
    // Works on the table's copy of the name, so names[i] still spells the source file for
    // OpenSource.
    TagObjectFileName(table[i].name, sizeof table[i].name);
    int in = OpenSource(sourceDirectory, alternative, names[i]);
    table[i].size = CopyEntry(out, in, buffer.get());
    PortClose(in);
    // From 416, an entry of 100 bytes moves the next one to 544.
    position += int64_t(table[i].size) + (kDataAlignment - table[i].size % kDataAlignment);
  }
  BUILD_CHECK(position <= int64_t(UINT32_MAX), "pfe[i].offset >= 0");
  // The final entry keeps an empty name and size 0, and its offset marks the end of the data.
  table.back().offset = uint32_t(position);
  int64_t pos = PortSeek(out, kDataFileHeaderSize);
  BUILD_CHECK(pos == 32, "pos == 32");
  WriteTable(out, table);
  PortClose(out);
}

int CheckData(const char* filePath, const char* sourceDirectory) {
  FILE* probe = PortFopen(filePath, "rb");
  if (probe == nullptr) {
    DataFile::Build(filePath, sourceDirectory);
    return 1;
  }
  fclose(probe);
  // The timed part covers opening the stream, reading the header and table, and freeing the table;
  // the probe above is left out.
  double start = GetTimeSeconds();
  DStream stream;
  stream.Open(filePath, 'r', 1);
  uint8_t header[kDataFileHeaderSize];
  stream.Read(header, kDataFileHeaderSize);
  uint32_t count = ByteReader(header, sizeof header).Named(filePath).U32LE();
  int64_t tableBytes = int64_t(count) * int64_t(sizeof(DataFileEntry));
  // A table past the end is the stream's read past its end, found before the table is taken;
  // a count of 0 asks the heap for a zero-length table, which it refuses.
  stream.CheckReadable(tableBytes);
  // The table is read only to be timed and is dropped undecoded; the checks of single entries
  // happen in DataFile::Open.
  void* table = Sterta::Alloc(size_t(tableBytes));
  stream.Read(table, int32_t(tableBytes));
  Sterta::Free(table);
  stream.Close();
  GameLogPrintf("CheckData: %lf\n", GetTimeSeconds() - start);
  return 0;
}

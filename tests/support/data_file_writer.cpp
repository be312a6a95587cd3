/*
 * Lays out a 32-byte header, a table of 128-byte records and then the entries' data. The table is
 * sized before any data is added, so each record can take the current end of the image as its data
 * offset. Two entries and one trailing record put the first data at 32 + 3 * 128 = 416.
 */
#include "tests/support/data_file_writer.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "core/byte_order.h"
#include "main/other/datafile_amiga/object_file_tags.h"

namespace {

void PutLE32(std::string& bytes, size_t at, uint32_t value) { StoreLE32(&bytes[at], value); }

}  // namespace

std::string DataFileImage(std::vector<DataFileFixtureEntry> entries,
                          const DataFileFixtureOptions& options) {
  if (options.sortNames)
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
      return strcmp(a.name.c_str(), b.name.c_str()) < 0;
    });
  size_t count = entries.size() + size_t(std::max(options.trailingEmptyEntries, 0));
  std::string bytes(32 + count * 128, '\0');
  uint32_t header = options.countOverride >= 0 ? uint32_t(options.countOverride) : uint32_t(count);
  PutLE32(bytes, 0, header);
  for (size_t i = 0; i < entries.size(); ++i) {
    size_t record = DataFileRecordOffset(i);
    PutLE32(bytes, record, uint32_t(bytes.size()));
    PutLE32(bytes, record + 4, uint32_t(entries[i].data.size()));
    // At most 111 bytes are copied into the zero-filled 112-byte field, so the name stays
    // terminated.
    memcpy(&bytes[record + 16], entries[i].name.data(),
           std::min<size_t>(entries[i].name.size(), 111));
    if (options.tagObjectFiles) TagObjectFileName(&bytes[record + 16], 112);
    bytes += entries[i].data;
    // Data already a multiple of 32 gets another 32 zeros; 5 bytes get 27.
    bytes.append(32 - entries[i].data.size() % 32, '\0');
  }
  for (size_t i = entries.size(); i < count; ++i)
    PutLE32(bytes, DataFileRecordOffset(i), uint32_t(bytes.size()));
  return bytes;
}

void WriteFixtureFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

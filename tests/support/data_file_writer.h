// Packed data files built in code, for tests: the same layout as DataFile::Build writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DataFileFixtureEntry {
  std::string name;  // stored as given (the builder lower-cases; tests may not)
  std::string data;
};

struct DataFileFixtureOptions {
  bool sortNames = true;
  int trailingEmptyEntries = 1;  // the builder writes one
  int64_t countOverride = -1;    // a header count other than the table's (damaged files)
  bool tagObjectFiles = true;    // object files' entries get the tag, as the builder gives it
};

// The bytes of a data file holding the entries, each padded to the next multiple of 32.
std::string DataFileImage(std::vector<DataFileFixtureEntry> entries,
                          const DataFileFixtureOptions& options = {});
// Offset of entry i's 128-byte record in an image.
inline size_t DataFileRecordOffset(size_t index) { return 32 + index * 128; }

void WriteFixtureFile(const std::string& path, const std::string& bytes);

// What the model and animation loaders share: the texts of their files (a 32-bit length and
// that many bytes, no terminator) and the data-file blocks they read.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/rdzen/byte_reader.h"
#include "main/other/datafile_amiga/data_file.h"

// The text of the next length-prefixed string, checked against the bytes left.
inline std::string_view ReadLengthText(ByteReader& reader) {
  uint32_t length = reader.U32LE();
  return std::string_view(reinterpret_cast<const char*>(reader.Bytes(length)), length);
}

// Copies at most capacity - 1 characters and terminates; returns out.
inline char* CopyBounded(char* out, size_t capacity, std::string_view text) {
  size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
  if (n > 0) memcpy(out, text.data(), n);
  out[n] = '\0';
  return out;
}

// Whether the data file keeps this block in its cache (so it is not the finder's to free).
inline bool BlockIsCached(const DataFile& file, const uint8_t* block) {
  for (int32_t i = 0; file.cache != nullptr && i < file.entryCount; ++i)
    if (file.cache[i] == block) return true;
  return false;
}

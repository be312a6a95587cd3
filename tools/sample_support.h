// Pieces the sample-data tools share: the output folder from the command line, files written
// whole, little-endian byte strings as the data files hold them, and paletted 3df textures.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>

// Little-endian values appended to a byte string.
struct Bytes {
  std::string data;
  Bytes& U8(uint8_t v) {
    data.push_back(char(v));
    return *this;
  }
  Bytes& U16(uint16_t v) { return U8(uint8_t(v)).U8(uint8_t(v >> 8)); }
  Bytes& U32(uint32_t v) { return U16(uint16_t(v)).U16(uint16_t(v >> 16)); }
  Bytes& F32(float v) {
    uint32_t bits;
    memcpy(&bits, &v, 4);
    return U32(bits);
  }
  // A 32-bit length, then the text.
  Bytes& Text(const std::string& text) {
    U32(uint32_t(text.size()));
    data += text;
    return *this;
  }
};

// The one argument, OUTPUT_FOLDER; false (after the usage line) for any other command line.
inline bool OutputFolderArgument(int argc, char** argv, std::filesystem::path* folder) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return false;
  }
  *folder = argv[1];
  return true;
}

// Writes the file whole, making its folders; false when it cannot.
inline bool Write(const std::filesystem::path& path, const std::string& bytes) {
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(out);
}

// The header and palette of a square paletted ("p8") 3df whose levels run from `smallest` to
// `largest` texels; the palette's 256 ARGB colours go big-endian, as 3df files hold them. The
// texels, largest level first, follow.
inline std::string Paletted3dfHeader(int smallest, int largest,
                                     const std::function<uint32_t(int)>& colour) {
  std::string out = "3df v1.0\np8\nlod range: " + std::to_string(smallest) + " " +
                    std::to_string(largest) + "\naspect ratio: 1 1\n";
  for (int i = 0; i < 256; ++i) {
    const uint32_t c = colour(i);
    for (int shift = 24; shift >= 0; shift -= 8) out += char((c >> shift) & 0xFF);
  }
  return out;
}

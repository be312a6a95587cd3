// ".3df" textures built in code, for tests: the four header lines and the big-endian table and
// texels the reader expects, in every format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TdfTexture {
  std::string signature = "3df v1.0";
  std::string format = "p8";  // the format line as written
  int lodSmall = 1, lodLarge = 8;
  int aspectWidth = 1, aspectHeight = 1;
  std::string lodLine, aspectLine;  // written instead of the numbers when not empty
  std::string lineEnd = "\n";
  std::vector<uint32_t> palette;  // p8: 256 entries 0xAARRGGBB
  std::vector<uint16_t> ncc;      // yiq: the 40 words as stored
  std::vector<uint16_t> texels;   // every level, largest first; 2 bytes for rgb565/argb4444
};

struct TdfSize {
  int width, height, levels;
  int64_t texels;  // of all levels
};

// The sizes of a texture whose lod numbers are powers of two.
TdfSize TdfSizeOf(const TdfTexture& texture);
bool TdfTwoByteTexels(const std::string& format);
// A texture of the format with a seeded table and texels for every level.
TdfTexture TdfPattern(const std::string& format, int lodSmall, int lodLarge, int aspectWidth = 1,
                      int aspectHeight = 1, uint32_t seed = 1);
std::string TdfBytes(const TdfTexture& texture);

/*
 * Builds a texture description and turns it into file bytes. TdfPattern fills the table and the
 * texels from one seeded sequence, using TdfSizeOf to know how many texels all levels need, and
 * TdfBytes writes the result. Writing checks nothing, so a test can alter any field in between and
 * get a file that carries the change.
 */
#include "tests/support/tdf_writer.h"

#include <cstdio>

namespace {

// Rounds down: 8 gives 3, and 1 or less gives 0.
int Log2(int n) {
  int level = 0;
  while (n > 1) n >>= 1, ++level;
  return level;
}

void Put16BE(std::string& out, uint16_t value) {
  out += char(value >> 8);
  out += char(value & 0xFF);
}

// The state wraps at 32 bits, so a seed gives the same sequence on every run. The low 8 bits are
// dropped because they repeat soonest in this kind of generator.
uint32_t Next(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

}  // namespace

bool TdfTwoByteTexels(const std::string& format) {
  // Compares the beginning of the text alone, so a format line with something after the name still
  // counts as two-byte.
  return format.rfind("rgb565", 0) == 0 || format.rfind("argb4444", 0) == 0;
}

TdfSize TdfSizeOf(const TdfTexture& t) {
  int large = t.lodLarge;
  // Both ends of the range count: 8 down to 1 is 3 - 0 + 1 = 4 levels.
  TdfSize size{large, large, Log2(t.lodLarge) - Log2(t.lodSmall) + 1, 0};
  // The larger side keeps the lod size and the other is divided: 1:4 at lod 8 is 2 wide and 8
  // high.
  if (t.aspectWidth == 1 && t.aspectHeight > 1) size.width = large / t.aspectHeight;
  if (t.aspectHeight == 1 && t.aspectWidth > 1) size.height = large / t.aspectWidth;
  int64_t w = size.width, h = size.height;
  for (int level = 0; level < size.levels; ++level) {
    size.texels += w * h;
    // A side stops at 1 while the other goes on halving. 2x8 over four levels is 16 + 4 + 2 + 1 =
    // 23 texels.
    w = w > 1 ? w / 2 : 1;
    h = h > 1 ? h / 2 : 1;
  }
  return size;
}

TdfTexture TdfPattern(const std::string& format, int lodSmall, int lodLarge, int aspectWidth,
                      int aspectHeight, uint32_t seed) {
  TdfTexture t;
  t.format = format;
  t.lodSmall = lodSmall;
  t.lodLarge = lodLarge;
  t.aspectWidth = aspectWidth;
  t.aspectHeight = aspectHeight;
  uint32_t state = seed;
  if (format == "p8") {
    // Next yields 24 bits, so the top byte is free to be set to 0xFF.
    for (int i = 0; i < 256; ++i) t.palette.push_back(Next(state) | 0xFF000000u);
  } else if (format == "yiq") {
    for (int i = 0; i < 16; ++i) t.ncc.push_back(uint16_t(i * 16));
    // Small offsets of either sign, negative ones as the 0xFFxx words the files hold.
    for (int i = 0; i < 24; ++i) {
      // Gives -30 to 30. An offset of -5 is stored as 0xFFFB.
      int offset = int(Next(state) % 61) - 30;
      t.ncc.push_back(offset < 0 ? uint16_t(0xFF00 | (offset & 0xFF)) : uint16_t(offset));
    }
  }
  uint32_t mask = TdfTwoByteTexels(format) ? 0xFFFF : 0xFF;
  int64_t count = TdfSizeOf(t).texels;
  for (int64_t i = 0; i < count; ++i) t.texels.push_back(uint16_t(Next(state) & mask));
  return t;
}

std::string TdfBytes(const TdfTexture& t) {
  char line[64];
  std::string out = t.signature + t.lineEnd + t.format + t.lineEnd;
  snprintf(line, sizeof line, "lod range: %d %d", t.lodSmall, t.lodLarge);
  // A replacement line takes the place of the formatted one, but the line end is still added.
  out += (t.lodLine.empty() ? std::string(line) : t.lodLine) + t.lineEnd;
  snprintf(line, sizeof line, "aspect ratio: %d %d", t.aspectWidth, t.aspectHeight);
  out += (t.aspectLine.empty() ? std::string(line) : t.aspectLine) + t.lineEnd;
  for (uint16_t word : t.ncc) Put16BE(out, word);
  for (uint32_t entry : t.palette) {
    // High half first, so 0xAARRGGBB comes out as the bytes AA, RR, GG, BB.
    Put16BE(out, uint16_t(entry >> 16));
    Put16BE(out, uint16_t(entry & 0xFFFF));
  }
  bool two = TdfTwoByteTexels(t.format);
  for (uint16_t texel : t.texels) {
    if (two)
      Put16BE(out, texel);
    else
      out += char(texel & 0xFF);
  }
  return out;
}

// Builds BMP files byte by byte, including forms a careful reader must refuse.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct BmpSpec {
  int32_t width = 0;
  int32_t height = 0;  // rows; stored negative when topDown
  int bitsPerPixel = 24;
  bool topDown = false;
  uint32_t infoSize = 40;    // 108 or 124 for V4/V5 headers (extra words written as zero)
  uint32_t coloursUsed = 0;  // stored as given
  uint32_t compression = 0;
  std::vector<uint32_t> palette;  // 0xRRGGBB entries, written as blue, green, red, 0
  // Pixel values by row from the top, one per pixel: palette indexes, or 0xRRGGBB for 24-bit.
  std::vector<uint32_t> pixels;
  int32_t gapAfterPalette = 0;  // bytes between the palette and the pixels (offset moves too)
};

std::vector<uint8_t> BuildBmp(const BmpSpec& layout);

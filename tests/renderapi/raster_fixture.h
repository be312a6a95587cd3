// A small RGB565 target with a depth buffer and guard rows around both, plus tiny textures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "renderapi/soft_raster.h"

constexpr uint16_t kCanary = 0xA5A5;

class RasterTarget {
 public:
  // The pitch may be wider than the visible width; a guard band of rows and columns surrounds it.
  RasterTarget(int32_t width, int32_t height, int32_t pitchPixels = 0, uint16_t colour = 0,
               uint16_t depth = 0xFFFF);

  void Bind() const;
  uint16_t& Pixel(int32_t x, int32_t y);
  uint16_t& Depth(int32_t x, int32_t y);
  // One character per visible pixel: '.' untouched (still the clear colour), '#' changed.
  std::string Coverage();
  int32_t CountChanged();
  int32_t CountDepth(uint16_t value);
  // True while nothing outside the visible area was written in either buffer.
  bool GuardsIntact() const;
  // The visible pixels and depths, row by row.
  std::vector<uint16_t> Colours();
  std::vector<uint16_t> Depths();
  // 64-bit FNV-1a of the visible colour rows, then the depth rows, each value little-endian.
  uint64_t Hash();
  // Writes test-pictures/NAME.bmp in the build folder through the game's BMP writer: the colour
  // buffer with the depth buffer beside it as grey (near is light).
  void WritePicture(const std::string& name);

  int32_t width, height, pitchPixels;
  uint16_t clearColour;

 private:
  size_t Index(int32_t x, int32_t y) const;
  std::vector<uint16_t> colour_;
  std::vector<uint16_t> depth_;
};

// A texture whose texel block holds every level, each level filled with its own palette index
// (level n uses index n + 1) unless pattern texels are given.
struct TestTexture {
  TestTexture(int32_t log2Width, int32_t log2Height, int32_t levels, int32_t key, bool shaded);
  void Fill(int32_t level, uint8_t index);
  void SetTexel(int32_t x, int32_t y, uint8_t index);  // top level
  SoftwareTexture texture;
  std::vector<uint8_t> texels;
  std::vector<uint32_t> table;
  std::vector<uint8_t> palette;
  std::vector<size_t> levelOffsets;
};

constexpr uint16_t Rgb565(uint32_t r, uint32_t g, uint32_t b) {
  return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

inline RasterVertex V(int32_t x, int32_t y, int32_t z = 100, int32_t u = 0, int32_t v = 0,
                      int32_t intensity = 15) {
  return {x, y, z, u, v, intensity};
}

// Standard switches: depth test and write on, normal blend, solid pattern, no texture, white ramp.
void ResetRaster();

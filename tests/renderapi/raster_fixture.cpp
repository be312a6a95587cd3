/*
 * Gives rasterizer tests 16-bit colour and depth buffers to draw into, and indexed textures to
 * draw with. The visible pixels sit inside a border of canary words, so a test binds the target,
 * draws, then reads the pixels back as text, counts, a hash or a picture and can check that the
 * border is untouched. The texture builder fills its levels, palette and shade table before it
 * publishes pointers to them. The reset puts the rasterizer's shared state at known values before
 * a test changes it.
 */
#include "tests/renderapi/raster_fixture.h"

#include "tests/support/test_pictures.h"

namespace {
constexpr int32_t kGuard = 4;
}

// The pitch counts pixels, and zero or less selects the width plus a guard on both sides: 16 wide
// gives 24. A pitch equal to the width leaves no guard columns between rows, only the rows above
// and below.
RasterTarget::RasterTarget(int32_t w, int32_t h, int32_t pitch, uint16_t colour, uint16_t depth)
    : width(w), height(h), pitchPixels(pitch > 0 ? pitch : w + 2 * kGuard), clearColour(colour) {
  size_t rows = static_cast<size_t>(h + 2 * kGuard);
  size_t total = rows * static_cast<size_t>(pitchPixels) + 2 * kGuard;
  colour_.assign(total, kCanary);
  depth_.assign(total, kCanary);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      colour_[Index(x, y)] = colour;
      depth_[Index(x, y)] = depth;
    }
}

size_t RasterTarget::Index(int32_t x, int32_t y) const {
  return static_cast<size_t>(y + kGuard) * pitchPixels + kGuard + x;
}

void RasterTarget::Bind() const {
  auto* self = const_cast<RasterTarget*>(this);
  // The pitch is passed in bytes, hence the doubling for 16-bit pixels. The pointers go straight
  // into the vectors, which must not be resized while bound.
  BindRasterTarget(&self->depth_[Index(0, 0)], &self->colour_[Index(0, 0)], pitchPixels * 2, width,
                   height);
}

uint16_t& RasterTarget::Pixel(int32_t x, int32_t y) { return colour_[Index(x, y)]; }
uint16_t& RasterTarget::Depth(int32_t x, int32_t y) { return depth_[Index(x, y)]; }

// A pixel drawn in the clear colour itself shows as uncovered, so tests need a different drawing
// colour.
std::string RasterTarget::Coverage() {
  std::string out;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) out += Pixel(x, y) == clearColour ? '.' : '#';
    out += '\n';
  }
  return out;
}

int32_t RasterTarget::CountChanged() {
  int32_t n = 0;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) n += Pixel(x, y) != clearColour;
  return n;
}

int32_t RasterTarget::CountDepth(uint16_t value) {
  int32_t n = 0;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) n += Depth(x, y) == value;
  return n;
}

bool RasterTarget::GuardsIntact() const {
  for (size_t i = 0; i < colour_.size(); ++i) {
    // Undoes Index. With pitch 24, word 100 gives offset 96, so row 0 and column 0, while word 99
    // gives row -1 and counts as guard.
    int64_t offset = static_cast<int64_t>(i) - kGuard;
    int64_t row = offset >= 0 ? offset / pitchPixels - kGuard : -1;
    int64_t column = offset >= 0 ? offset % pitchPixels : -1;
    bool visible = row >= 0 && row < height && column >= 0 && column < width;
    if (!visible && (colour_[i] != kCanary || depth_[i] != kCanary)) return false;
  }
  return true;
}

std::vector<uint16_t> RasterTarget::Colours() {
  std::vector<uint16_t> out;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) out.push_back(Pixel(x, y));
  return out;
}

std::vector<uint16_t> RasterTarget::Depths() {
  std::vector<uint16_t> out;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) out.push_back(Depth(x, y));
  return out;
}

// 64-bit FNV-1a over all visible colours, then all depths, low byte first so the result does not
// depend on the host's byte order.
uint64_t RasterTarget::Hash() {
  uint64_t hash = 0xCBF29CE484222325u;
  auto add = [&hash](uint16_t value) {
    for (uint8_t byte : {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)})
      hash = (hash ^ byte) * 0x100000001B3u;
  };
  for (uint16_t value : Colours()) add(value);
  for (uint16_t value : Depths()) add(value);
  return hash;
}

void RasterTarget::WritePicture(const std::string& name) {
  std::vector<uint16_t> picture(static_cast<size_t>(width) * 2 * height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      // Depth fills the right half as grey, smaller values brighter: 0 gives 255 and 0xFFFF gives
      // 0.
      uint32_t grey = 255 - (Depth(x, y) >> 8);
      picture[static_cast<size_t>(y) * width * 2 + x] = Pixel(x, y);
      picture[static_cast<size_t>(y) * width * 2 + width + x] = Rgb565(grey, grey, grey);
    }
  WriteTestPicture(name, picture, width * 2, height);
}

TestTexture::TestTexture(int32_t log2Width, int32_t log2Height, int32_t levels, int32_t key,
                         bool shaded) {
  size_t w = size_t{1} << log2Width, h = size_t{1} << log2Height, total = 0;
  // Each side halves but stops at 1. An 8x2 texture with four levels has offsets 0, 16, 20 and 22,
  // and 23 texels.
  for (int32_t n = 0; n < levels; ++n) {
    levelOffsets.push_back(total);
    total += w * h;
    w = w > 1 ? w / 2 : 1;
    h = h > 1 ? h / 2 : 1;
  }
  texels.assign(total, 0);
  // Level n holds index n + 1 throughout, so the drawn colour tells which level was sampled.
  for (int32_t n = 0; n < levels; ++n) Fill(n, static_cast<uint8_t>(n + 1));
  // Palette entry i: a distinct colour per index, index 0 black.
  palette.assign(256 * 4, 0);
  for (int i = 1; i < 256; ++i) {
    palette[i * 4 + 0] = static_cast<uint8_t>(i * 40);
    palette[i * 4 + 1] = static_cast<uint8_t>(255 - i * 20);
    palette[i * 4 + 2] = static_cast<uint8_t>(i * 8 + 64);
  }
  table.assign(shaded ? kShadedTableWords : kUnshadedTableWords, 0);
  BuildShadeTable(table.data(), palette.data(), 3, 11, 2, 5, 3, 0, shaded ? 0 : 1);
  // Holds raw pointers into the table and texels, so it is set once both have their final size.
  texture = {log2Width, log2Height, key, levels, table.data(), texels.data()};
}

void TestTexture::Fill(int32_t level, uint8_t index) {
  // The last level has no following offset and ends with the texel array.
  size_t end = level + 1 < static_cast<int32_t>(levelOffsets.size()) ? levelOffsets[level + 1]
                                                                     : texels.size();
  for (size_t i = levelOffsets[level]; i < end; ++i) texels[i] = index;
}

void TestTexture::SetTexel(int32_t x, int32_t y, uint8_t index) {
  // The row stride is that of level 0, the only level this can reach.
  texels[(static_cast<size_t>(y) << texture.log2Width) + x] = index;
}

void ResetRaster() {
  SetRasterDepthTest(1);
  SetRasterDepthWrite(1);
  SetRasterBlend(kRasterBlendNormal, 0);
  SetRasterAlpha(1.0f);
  SetRasterChannelMasks(0xF800, 0x07E0, 0x001F);
  BindRasterTexture(nullptr);
  BuildColourRamp(255, 255, 255, 3, 11, 2, 5, 3, 0);
  BindRasterRamp();
}

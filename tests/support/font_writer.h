// Builds "CZC1" font files in memory: glyph records placed by the test, offsets chosen freely.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct FontGlyphSpec {
  int32_t width = 0, height = 0, bytesPerPixel = 1, key = 0;
  std::vector<uint8_t> pixels;  // width * height * bytesPerPixel bytes, row by row
};

class FontWriter {
 public:
  static constexpr uint32_t kNoGlyph = 0xFFFFFFFFu;

  FontWriter();
  // Appends a glyph record (padded to 4 bytes) and returns its offset in the glyph block.
  uint32_t AddRecord(const FontGlyphSpec& glyph);
  void SetOffset(int code, uint32_t offset) { offsets_[code] = offset; }
  // Adds a record and gives it to the code.
  void AddGlyph(int code, const FontGlyphSpec& glyph) { SetOffset(code, AddRecord(glyph)); }
  // The whole file; sizeField overrides the stored glyph-block size when not negative.
  std::vector<uint8_t> Build(int64_t sizeField = -1) const;

 private:
  std::vector<uint8_t> block_;
  uint32_t offsets_[256];
};

// A glyph of one byte per pixel in which every pixel is `ink`.
FontGlyphSpec SolidMaskGlyph(int32_t width, int32_t height, uint8_t ink = 15);

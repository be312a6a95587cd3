/*
 * Decodes sprite frames directly from a block's bytes and works out the picture a draw should
 * leave, giving tests a result to compare with the engine's. ReferenceFrame turns either storage
 * form, raw or run-length, into one value per pixel; ExpectedPicture lays those values over a copy
 * of the starting picture. SpriteBlocks instead supplies real sprites and holds the bytes they
 * read.
 */
#include "tests/main/bitmapengine/sprite_fixture.h"

#include "core/byte_order.h"

namespace {

uint32_t Word32(const std::string& b, size_t at) {
  return LoadLE32(reinterpret_cast<const uint8_t*>(b.data()) + at);
}
uint16_t Word16(const std::string& b, size_t at) {
  return LoadLE16(reinterpret_cast<const uint8_t*>(b.data()) + at);
}

}  // namespace

std::vector<int32_t> ReferenceFrame(const std::string& block, int32_t frame, int32_t* width,
                                    int32_t* height) {
  // Frame entries of 8 bytes follow a 12-byte header, so frame 1 has its data offset at byte 20
  // and its size word at 24.
  const size_t entry = 12 + 8 * size_t(frame);
  size_t at = Word32(block, entry);
  const uint32_t word = Word32(block, entry + 4);
  // Bit 15 marks raw storage and is masked out of the width: 0x001E8028 is a raw frame of 40 x 30.
  const int32_t w = int32_t(word & 0x7FFF), h = int32_t(word >> 16);
  *width = w;
  *height = h;
  std::vector<int32_t> out(size_t(w) * size_t(h), kTransparent);
  if (word & 0x8000) {
    const uint16_t key = Word16(block, at);
    const bool opaque = Word16(block, at + 2) != 0;
    for (size_t i = 0; i < out.size(); ++i) {
      const uint16_t p = Word16(block, at + 4 + 2 * i);
      if (opaque || p != key) out[i] = p;
    }
    return out;
  }
  for (int32_t y = 0; y < h; ++y) {
    // The row's first word is its length in 16-bit words, itself included, so the next row is
    // found even when a zero code ends this one early.
    const size_t rowEnd = at + 2 * size_t(Word16(block, at));
    size_t c = at + 2;
    int32_t x = 0;
    while (c < rowEnd) {
      const uint16_t code = Word16(block, c);
      c += 2;
      if (code == 0) break;
      // Codes below 0x8000 skip that many pixels, 0x8000 and up repeat one word, 0xC000 and up
      // copy n words: 0x8004, 9 gives four 9s.
      const int32_t n = code & 0x3FFF;
      for (int32_t k = 0; k < (code >= 0x8000 ? n : 0); ++k, ++x)
        if (x < w) out[size_t(y) * w + x] = Word16(block, code >= 0xC000 ? c + 2 * size_t(k) : c);
      if (code < 0x8000) x += code;
      c += code >= 0xC000 ? 2 * size_t(n) : code >= 0x8000 ? 2 : 0;
    }
    at = rowEnd;
  }
  return out;
}

std::vector<uint16_t> ExpectedPicture(const TestPicture& before, const std::string& block,
                                      int32_t frame, int32_t x, int32_t y, const int32_t clip[4]) {
  int32_t w = 0, h = 0;
  const std::vector<int32_t> reference = ReferenceFrame(block, frame, &w, &h);
  std::vector<uint16_t> out = before.pixels;
  for (int32_t fy = 0; fy < h; ++fy)
    for (int32_t fx = 0; fx < w; ++fx) {
      const int64_t sx = int64_t(x) + fx, sy = int64_t(y) + fy;
      const int32_t value = reference[size_t(fy) * w + fx];
      if (value == kTransparent || sx < clip[0] || sx > clip[2] || sy < clip[1] || sy > clip[3])
        continue;
      out[size_t(sy) * before.width + size_t(sx)] = uint16_t(value);
    }
  return out;
}

Sprite& SpriteBlocks::Attach(const std::string& bytes, const char* name) {
  // List elements keep their addresses, so earlier sprites and their blocks stay valid as more are
  // attached.
  blocks_.push_back(ExactBlock(bytes));
  sprites_.emplace_back();
  sprites_.back().Attach(blocks_.back().data(), blocks_.back().size(), name);
  return sprites_.back();
}

// "spr1" sprite blocks built in code, little-endian as the data files hold them (on this host
// also the order the data-file layer hands them out in).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class SpriteWriter {
 public:
  // The header's pixel-format word: 1 = RGB555, anything else RGB565.
  explicit SpriteWriter(uint32_t formatWord = 0) : format_(formatWord) {}

  // width x height pixels, row by row.
  SpriteWriter& Raw(int32_t width, int32_t height, uint16_t key, bool opaque,
                    const std::vector<uint16_t>& pixels);
  // Each row is its codes; the row's length word goes in front, and a 0 code after them unless
  // `terminate` is false.
  SpriteWriter& RunLength(int32_t width, int32_t height,
                          const std::vector<std::vector<uint16_t>>& rows, bool terminate = true);
  // The pixels (width x height) run-length coded: `transparent` pixels become skips, three or
  // more equal pixels a repeat, the rest literals.
  SpriteWriter& RunLengthOf(int32_t width, int32_t height, const std::vector<uint16_t>& pixels,
                            uint16_t transparent);
  // A frame with this frame word and these data words, as they stand.
  SpriteWriter& Words(uint32_t frameWord, const std::vector<uint16_t>& data);
  // A table entry whose offset and frame word stand as given (no data of its own).
  SpriteWriter& Entry(uint32_t offset, uint32_t frameWord);
  // Overrides the stored frame count.
  SpriteWriter& Count(int32_t count);

  std::string Bytes() const;

  static uint32_t FrameWord(int32_t width, int32_t height, bool raw) {
    return uint32_t(width) | (raw ? 0x8000u : 0u) | (uint32_t(height) << 16);
  }

 private:
  struct Frame {
    uint32_t word;
    std::vector<uint16_t> data;
    std::optional<uint32_t> offset;  // an entry given as it stands
  };
  uint32_t format_;
  std::vector<Frame> frames_;
  std::optional<int32_t> count_;
};

// A block in a heap array of exactly its size, so that a read past it is caught by ASan.
inline std::vector<uint8_t> ExactBlock(const std::string& bytes) {
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

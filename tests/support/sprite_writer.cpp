/*
 * Collects sprite frames as 16-bit words and lays them out as one block: header, frame table, then
 * the data in the order added. The frame builders all end in Words, while Entry and Count plant
 * table values that need not match the data, for testing how a reader handles them. Nothing is
 * serialized until Bytes, which works out the offsets not given by hand.
 */
#include "tests/support/sprite_writer.h"

#include "core/byte_order.h"

namespace {

void Put32(std::string& bytes, size_t at, uint32_t value) { StoreLE32(&bytes[at], value); }

// Codes one row from left to right. The top two bits give the kind and the low 14 the length,
// hence the 0x3FFF cap. With T transparent, the row T T A A A B C becomes 0x0002, 0x8003 A, 0xC002
// B C.
std::vector<uint16_t> CodeRow(const uint16_t* pixels, int32_t width, uint16_t transparent) {
  std::vector<uint16_t> codes;
  for (int32_t x = 0; x < width;) {
    int32_t run = 1;
    while (x + run < width && pixels[x + run] == pixels[x] && run < 0x3FFF) ++run;
    if (pixels[x] == transparent) {
      codes.push_back(uint16_t(run));
    } else if (run >= 3) {
      codes.push_back(uint16_t(0x8000 | run));
      codes.push_back(pixels[x]);
    } else {
      // A literal runs up to the next transparent pixel or the next run of three.
      int32_t end = x;
      while (end < width && pixels[end] != transparent && end - x < 0x3FFF &&
             !(end + 2 < width && pixels[end] == pixels[end + 1] && pixels[end] == pixels[end + 2]))
        ++end;
      if (end == x) end = x + 1;
      codes.push_back(uint16_t(0xC000 | (end - x)));
      codes.insert(codes.end(), pixels + x, pixels + end);
      // The literal may be longer than the run measured above, so the step forward is set to what
      // was really copied.
      run = end - x;
    }
    x += run;
  }
  return codes;
}

}  // namespace

SpriteWriter& SpriteWriter::Raw(int32_t width, int32_t height, uint16_t key, bool opaque,
                                const std::vector<uint16_t>& pixels) {
  // Two words precede the pixels of a raw frame: the key, then 1 for opaque or 0.
  std::vector<uint16_t> data = {key, uint16_t(opaque ? 1 : 0)};
  data.insert(data.end(), pixels.begin(), pixels.end());
  return Words(FrameWord(width, height, true), data);
}

SpriteWriter& SpriteWriter::RunLength(int32_t width, int32_t height,
                                      const std::vector<std::vector<uint16_t>>& rows,
                                      bool terminate) {
  std::vector<uint16_t> data;
  for (const std::vector<uint16_t>& codes : rows) {
    // The length word counts itself and the terminator: three codes give 5, or 4 without the
    // closing 0.
    data.push_back(uint16_t(codes.size() + (terminate ? 2 : 1)));
    data.insert(data.end(), codes.begin(), codes.end());
    if (terminate) data.push_back(0);
  }
  return Words(FrameWord(width, height, false), data);
}

SpriteWriter& SpriteWriter::RunLengthOf(int32_t width, int32_t height,
                                        const std::vector<uint16_t>& pixels, uint16_t transparent) {
  std::vector<std::vector<uint16_t>> rows;
  // Each row is coded by itself, so no run crosses a row end. The pixels must hold width * height
  // values.
  for (int32_t y = 0; y < height; ++y)
    rows.push_back(CodeRow(pixels.data() + size_t(y) * size_t(width), width, transparent));
  return RunLength(width, height, rows);
}

SpriteWriter& SpriteWriter::Words(uint32_t frameWord, const std::vector<uint16_t>& data) {
  // No offset is stored, which tells Bytes to fill in the place where the data lands.
  frames_.push_back({frameWord, data, std::nullopt});
  return *this;
}

SpriteWriter& SpriteWriter::Entry(uint32_t offset, uint32_t frameWord) {
  frames_.push_back({frameWord, {}, offset});
  return *this;
}

SpriteWriter& SpriteWriter::Count(int32_t count) {
  count_ = count;
  return *this;
}

std::string SpriteWriter::Bytes() const {
  // Room for the 12-byte header and 8 bytes per table entry. It follows the frames really added,
  // whatever Count says.
  std::string bytes(12 + 8 * frames_.size(), '\0');
  bytes.replace(0, 4, "spr1");
  Put32(bytes, 4, format_);
  Put32(bytes, 8, uint32_t(count_.value_or(int32_t(frames_.size()))));
  for (size_t i = 0; i < frames_.size(); ++i) {
    const Frame& f = frames_[i];
    // The block's size at this moment is where this frame's data will begin. With two frames the
    // table ends at 28; if the first holds 5 words, the second starts at 38.
    Put32(bytes, 12 + 8 * i, f.offset.value_or(uint32_t(bytes.size())));
    Put32(bytes, 16 + 8 * i, f.word);
    for (uint16_t word : f.data) {
      char le[2];
      StoreLE16(le, word);
      bytes.append(le, 2);
    }
  }
  return bytes;
}

/*
 * Encodes the pixel rows first, because the headers need their padded size, then writes file
 * header, info header, palette, gap and pixels in file order. Multi-byte fields are appended least
 * significant byte first.
 */
#include "tests/support/bmp_writer.h"

#include "core/byte_order.h"

namespace {

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  uint8_t b[2];
  StoreLE16(b, v);
  out.insert(out.end(), b, b + 2);
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t b[4];
  StoreLE32(b, v);
  out.insert(out.end(), b, b + 4);
}

// Each row is padded with zeros to a multiple of four bytes: three 24-bit pixels take 9 bytes and
// become 12. The pixel array must hold width times height values.
std::vector<uint8_t> EncodeRow(const BmpSpec& s, int32_t row) {
  std::vector<uint8_t> out;
  const uint32_t* p = s.pixels.data() + size_t(row) * size_t(s.width);
  for (int32_t x = 0; x < s.width; ++x) {
    uint32_t v = p[x];
    if (s.bitsPerPixel == 24) {
      out.push_back(uint8_t(v));
      out.push_back(uint8_t(v >> 8));
      out.push_back(uint8_t(v >> 16));
    } else if (s.bitsPerPixel == 8) {
      out.push_back(uint8_t(v));
    } else if (x % 2 == 0) {
      out.push_back(uint8_t(v << 4));
    } else {
      // Two 4-bit pixels share a byte, the left one in the high half: 10 then 5 gives 0xA0, then
      // 0xA5.
      out.back() |= uint8_t(v & 15);
    }
  }
  while (out.size() % 4) out.push_back(0);
  return out;
}

}  // namespace

std::vector<uint8_t> BuildBmp(const BmpSpec& s) {
  std::vector<std::vector<uint8_t>> rows;
  for (int32_t r = 0; r < s.height; ++r) rows.push_back(EncodeRow(s, r));
  const uint32_t rowBytes = rows.empty() ? 0 : uint32_t(rows[0].size());
  // With a 40-byte info header, 16 colours and no gap, the pixels start at 14 + 40 + 64 = 118.
  const uint32_t offset = 14 + s.infoSize + 4 * uint32_t(s.palette.size()) + s.gapAfterPalette;
  std::vector<uint8_t> out;
  Put16(out, 0x4D42);
  Put32(out, offset + rowBytes * uint32_t(s.height));
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, s.infoSize);
  Put32(out, uint32_t(s.width));
  Put32(out, uint32_t(s.topDown ? -s.height : s.height));
  Put16(out, 1);
  Put16(out, uint16_t(s.bitsPerPixel));
  Put32(out, s.compression);
  Put32(out, rowBytes * uint32_t(s.height));
  Put32(out, 2834);
  Put32(out, 2834);
  Put32(out, s.coloursUsed);
  Put32(out, 0);
  // The fields above fill exactly 54 bytes, so this adds zeros only for info headers longer than
  // 40.
  out.resize(14 + s.infoSize, 0);
  for (uint32_t c : s.palette) Put32(out, c & 0xFFFFFF);
  out.resize(out.size() + size_t(s.gapAfterPalette), 0);
  for (int32_t r = 0; r < s.height; ++r) {
    const auto& row = rows[size_t(s.topDown ? r : s.height - 1 - r)];
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

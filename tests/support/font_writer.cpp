/*
 * Assembles a font file in memory: AddRecord grows a block of glyph records, the offset table
 * points character codes into that block, and Build writes the tag, block size, 256 offsets and
 * block in that order.
 */
#include "tests/support/font_writer.h"

#include "core/byte_order.h"

namespace {

void AppendLE32(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t b[4];
  StoreLE32(b, v);
  out.insert(out.end(), b, b + 4);
}

}  // namespace

FontWriter::FontWriter() {
  for (uint32_t& o : offsets_) o = kNoGlyph;
}

uint32_t FontWriter::AddRecord(const FontGlyphSpec& glyph) {
  const uint32_t offset = uint32_t(block_.size());
  AppendLE32(block_, uint32_t(glyph.width));
  AppendLE32(block_, uint32_t(glyph.height));
  AppendLE32(block_, uint32_t(glyph.bytesPerPixel));
  AppendLE32(block_, uint32_t(glyph.key));
  // The pixels are copied as given, then zeros pad the record: a 3 by 3 one-byte glyph takes 16 +
  // 9 + 3 = 28 bytes.
  block_.insert(block_.end(), glyph.pixels.begin(), glyph.pixels.end());
  while (block_.size() % 4) block_.push_back(0);
  return offset;
}

std::vector<uint8_t> FontWriter::Build(int64_t sizeField) const {
  std::vector<uint8_t> file = {'C', 'Z', 'C', '1'};
  AppendLE32(file, sizeField >= 0 ? uint32_t(sizeField) : uint32_t(block_.size()));
  for (uint32_t o : offsets_) AppendLE32(file, o);
  file.insert(file.end(), block_.begin(), block_.end());
  return file;
}

FontGlyphSpec SolidMaskGlyph(int32_t width, int32_t height, uint8_t ink) {
  FontGlyphSpec g;
  g.width = width;
  g.height = height;
  g.pixels.assign(size_t(width) * size_t(height), ink);
  return g;
}

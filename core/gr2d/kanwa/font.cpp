#include "core/gr2d/kanwa/font.h"

#include <cstring>

#include "core/byte_order.h"
#include "core/rdzen/log.h"
#include "core/rdzen/sterta.h"
#include "core/rdzen/stream.h"

namespace {

constexpr uint32_t kNoGlyph = 0xFFFFFFFFu;
constexpr int64_t kCzc1HeaderBytes = 8 + 256 * 4;

// A record must start on a word (its header is four words) and hold its pixels inside S.
void CheckGlyphRecord(const uint8_t* data, uint32_t size, int code, uint32_t offset) {
  if (offset % 4 != 0 || int64_t(offset) + 16 > size)
    RaiseError("CZC1 font: glyph %d at offset %u does not fit in the %u-byte glyph block", code,
               offset, size);
  const uint8_t* record = data + offset;
  int32_t w = int32_t(LoadLE32(record)), h = int32_t(LoadLE32(record + 4));
  int32_t bytes = int32_t(LoadLE32(record + 8));
  if (w < 0 || h < 0 || bytes < 1 || bytes > 4)
    RaiseError("CZC1 font: glyph %d has size %dx%d with %d bytes a pixel", code, w, h, bytes);
  // w x h x bytes can pass 64 bits; a pixel count already above the block needs no product.
  const int64_t pixels = int64_t(w) * h;
  int64_t end = int64_t(offset) + 16 + (pixels > size ? pixels : pixels * bytes);
  if (end > size)
    RaiseError("CZC1 font: glyph %d ends at byte %lld of a %u-byte glyph block", code,
               static_cast<long long>(end), size);
  // A record of no pixels can still claim any width or height; text layout adds them up.
  if (w > kMaxGlyphSide || h > kMaxGlyphSide)
    RaiseError("CZC1 font: glyph %d has size %dx%d, larger than %dx%d", code, w, h, kMaxGlyphSide,
               kMaxGlyphSide);
}

// Turns the little-endian header words into native order, once per record.
void ConvertGlyphHeader(uint8_t* record) {
  KanwaImage header;
  header.width = int32_t(LoadLE32(record));
  header.height = int32_t(LoadLE32(record + 4));
  header.bytesPerPixel = int32_t(LoadLE32(record + 8));
  header.key = int32_t(LoadLE32(record + 12));
  memcpy(record, &header, sizeof header);
}

}  // namespace

void KanwaFont::Init() {
  for (KanwaImage*& g : glyphs) g = nullptr;
  data = nullptr;
}

void KanwaFont::Free() {
  for (KanwaImage*& g : glyphs) g = nullptr;
  Sterta::Free(data);
  data = nullptr;
}

int32_t KanwaFont::GlyphWidth(uint8_t character) const {
  const KanwaImage* g = glyphs[character];
  return g ? g->width : 0;
}

int32_t KanwaFont::FirstGlyphHeight() const {
  for (const KanwaImage* g : glyphs)
    if (g) return g->height;
  return 0;
}

int32_t KanwaFont::LineHeight() const {
  return glyphs[uint8_t(' ')] ? glyphs[uint8_t(' ')]->height : FirstGlyphHeight();
}

namespace {

// Reads the size word, the offsets and the glyph block that must follow them in full. Either
// cut short is the stream's read past its end, found before the block is allocated; a stream
// that does not report gets the font's own message.
uint8_t* ReadCzc1Body(DStream& stream, uint32_t offsets[256], uint32_t& size) {
  uint8_t header[4 + 1024];
  if (!stream.CheckReadable(int64_t(sizeof header)))
    RaiseError("CZC1 font: the file ends inside its %d-byte header", int(kCzc1HeaderBytes));
  stream.Read(header, sizeof header);
  size = LoadLE32(header);
  if (!stream.CheckReadable(int64_t(size))) {
    const int64_t available = int64_t(stream.Size()) - stream.Tell();
    RaiseError("CZC1 font: glyph block of %u bytes, but only %lld bytes follow", size,
               static_cast<long long>(available < 0 ? 0 : available));
  }
  for (int c = 0; c < 256; ++c) offsets[c] = LoadLE32(header + 4 + 4 * c);
  uint8_t* block = static_cast<uint8_t*>(Sterta::Alloc(size ? size : 1));
  stream.Read(block, int32_t(size));
  return block;
}

}  // namespace

void KanwaFont::LoadCzc1(DStream& stream) {
  Free();
  uint8_t magic[4];
  stream.Read(magic, 4);
  if (memcmp(magic, "CZC1", 4) != 0)
    RaiseAssert("memcmp(&i, \"CZC1\", 4) == 0", "core/gr2d/kanwa", 1560);
  uint32_t offsets[256], size = 0;
  uint8_t* block = ReadCzc1Body(stream, offsets, size);
  // A bad record is fatal; the block is freed first so the heap stays clean.
  try {
    for (int c = 0; c < 256; ++c)
      if (offsets[c] != kNoGlyph) CheckGlyphRecord(block, size, c, offsets[c]);
  } catch (const Exception&) {
    Sterta::Free(block);
    throw;
  }
  data = block;
  for (int c = 0; c < 256; ++c) {
    if (offsets[c] == kNoGlyph) continue;
    bool shared = false;
    for (int earlier = 0; earlier < c && !shared; ++earlier)
      shared = offsets[earlier] == offsets[c];
    if (!shared) ConvertGlyphHeader(block + offsets[c]);
    glyphs[c] = reinterpret_cast<KanwaImage*>(block + offsets[c]);
  }
}

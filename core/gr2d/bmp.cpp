#include "core/gr2d/bmp.h"

#include <algorithm>
#include <cstring>

#include "core/byte_order.h"
#include "core/gr2d/kanwa/kanwa.h"
#include "core/gr2d/kanwa/pixel_converter.h"
#include "core/rdzen/byte_reader.h"
#include "core/rdzen/sterta.h"
#include "core/rdzen/stream.h"

namespace {

constexpr int kFileHeaderBytes = 14;
constexpr int kInfoHeaderBytes = 40;
constexpr int kHeaderBytes = kFileHeaderBytes + kInfoHeaderBytes;
constexpr int kMaxSide = 65535;
constexpr uint16_t kSignature = 0x4D42;

struct BmpHeader {
  uint32_t pixelOffset;
  uint32_t infoSize;
  int32_t width;
  int32_t height;  // the number of rows; the file's sign is in topDown
  bool topDown;
  int bitsPerPixel;
  uint32_t paletteCount;
  int64_t rowBytes;  // padded to 4
};

// A 24-bit pixel as stored: blue in the low byte, then green, then red.
KanwaPixelFormat Bgr24Format() {
  KanwaPixelFormat f;
  f.SetLayout(3, 16, 8, 8, 8, 0, 8);
  return f;
}

// The two headers, field by field; fields the reader does not use are skipped.
bool ParseHeader(const uint8_t* h, const KanwaPixelFormat& target, BmpHeader& out) {
  ByteReader r(h, kHeaderBytes);
  if (r.U16LE() != kSignature) return false;
  out.pixelOffset = r.Skip(8).U32LE();  // after the file size and the reserved words
  out.infoSize = r.U32LE();
  out.width = r.I32LE();
  const int32_t height = r.I32LE();
  out.bitsPerPixel = r.Skip(2).U16LE();  // after the planes
  const uint32_t compression = r.U32LE();
  const uint32_t used = r.Skip(12).U32LE();  // after the pixel data size and the resolution
  const int bits = out.bitsPerPixel;
  if (compression != 0) return false;
  if (bits != 4 && bits != 8 && bits != 24) return false;
  if (bits == 24 && target.palette) return false;
  if (target.palette && target.bytesPerPixel != 1) return false;
  if (out.infoSize < uint32_t(kInfoHeaderBytes) || out.infoSize > 1024) return false;
  if (out.width <= 0 || out.width > kMaxSide || height == 0 || height < -kMaxSide ||
      height > kMaxSide)
    return false;
  out.topDown = height < 0;
  out.height = height < 0 ? -height : height;
  out.paletteCount = bits == 24 ? 0 : (used ? used : (1u << bits));
  // A palette larger than the pixel bits can index is malformed.
  if (bits != 24 && out.paletteCount > (1u << bits)) return false;
  out.rowBytes = ((int64_t(out.width) * bits + 31) / 32) * 4;
  return true;
}

constexpr int64_t kRefused = -1;
constexpr int64_t kCutShort = -2;

// Where the pixels start: at the file's pixel offset when it lies at or after the palette's
// end and the rows fit there (a 24-bit picture carrying a colour table, a gap before the
// pixels). Failing that, the classic 40-byte header has them right after the palette, as the
// format's own writers put them; other headers need a good offset (kRefused). kCutShort when
// the palette, or the rows where they were looked for, run past the end of the stream.
int64_t PixelStart(const BmpHeader& b, int64_t start, int64_t end) {
  const int64_t paletteEnd = start + kFileHeaderBytes + b.infoSize + 4 * int64_t(b.paletteCount);
  const int64_t pixelBytes = b.rowBytes * b.height;
  if (paletteEnd > end) return kCutShort;
  const int64_t atOffset = start + b.pixelOffset;
  const bool offsetInside = atOffset >= paletteEnd && atOffset <= end;
  if (offsetInside && pixelBytes <= end - atOffset) return atOffset;
  if (b.infoSize == uint32_t(kInfoHeaderBytes) && pixelBytes <= end - paletteEnd) return paletteEnd;
  return offsetInside || pixelBytes > end - paletteEnd ? kCutShort : kRefused;
}

// How file rows become canvas pixels: palette indexes through a map, or a converter.
struct RowDecoder {
  bool indexed = false;    // canvas has a palette
  bool translate = false;  // indexes go through map
  uint8_t map[256] = {};
  uint8_t palette[256 * 4] = {};  // file palette as red, green, blue, 0
  PixelConverter converter;
};

void ReadPalette(BStream& stream, const BmpHeader& b, RowDecoder& d) {
  for (uint32_t i = 0; i < b.paletteCount; ++i) {
    uint8_t e[4];
    stream.Read(e, 4);
    d.palette[4 * i] = e[2];
    d.palette[4 * i + 1] = e[1];
    d.palette[4 * i + 2] = e[0];
  }
}

void PrepareDecoder(const BmpHeader& b, const KanwaPixelFormat& target, RowDecoder& d) {
  if (b.bitsPerPixel == 24) {
    d.converter.Set(target, Bgr24Format());
    return;
  }
  if (target.palette) {
    d.indexed = true;
    for (int i = 0; i < 256; ++i) {
      const uint8_t* e = d.palette + 4 * i;
      const uint8_t* c = target.palette + 4 * i;
      bool same = e[0] == c[0] && e[1] == c[1] && e[2] == c[2];
      d.map[i] = uint8_t(same ? i : target.MapRgb(e[0], e[1], e[2], int(target.alphaByte)));
      if (uint32_t(i) < b.paletteCount && !same) d.translate = true;
    }
    return;
  }
  KanwaPixelFormat source;
  source.Clear();
  source.bytesPerPixel = 1;
  source.palette = d.palette;
  d.converter.Set(target, source);
}

// 4-bit rows hold two pixels a byte, high nibble first.
void ExpandNibbles(const uint8_t* packed, uint8_t* out, int32_t width) {
  for (int32_t x = 0; x < width; ++x)
    out[x] = (x & 1) ? (packed[x / 2] & 0x0F) : (packed[x / 2] >> 4);
}

void DecodeRow(const RowDecoder& d, const uint8_t* row, uint8_t* to, int32_t count) {
  if (!d.indexed) {
    d.converter.Convert(to, row, count);
  } else if (d.translate) {
    for (int32_t x = 0; x < count; ++x) to[x] = d.map[row[x]];
  } else {
    memcpy(to, row, size_t(count));
  }
}

void DecodeRows(BStream& stream, const BmpHeader& b, const RowDecoder& d, Kanwa& canvas) {
  const int64_t rowBytes = b.rowBytes;
  uint8_t* buffer = static_cast<uint8_t*>(Sterta::Alloc(size_t(rowBytes + b.width)));
  uint8_t* expanded = buffer + rowBytes;
  const int32_t count = std::min(b.width, canvas.width - canvas.originX);
  const bool columnsVisible = canvas.originX >= 0 && canvas.originX < canvas.width;
  for (int32_t r = 0; r < b.height; ++r) {
    stream.Read(buffer, int32_t(rowBytes));
    const int64_t y = int64_t(b.topDown ? r : b.height - 1 - r) + canvas.originY;
    if (!columnsVisible || y < 0 || y >= canvas.height) continue;
    const uint8_t* row = buffer;
    if (b.bitsPerPixel == 4) {
      ExpandNibbles(buffer, expanded, b.width);
      row = expanded;
    }
    uint8_t* to = canvas.Row(int32_t(y)) + int64_t(canvas.originX) * canvas.format.bytesPerPixel;
    DecodeRow(d, row, to, count);
  }
  Sterta::Free(buffer);
}

void StoreBmpHeader(uint8_t* h, int32_t width, int32_t height, int bits, int64_t rowBytes,
                    int paletteEntries) {
  memset(h, 0, kHeaderBytes);
  const uint32_t pixelOffset = uint32_t(kHeaderBytes + 4 * paletteEntries);
  const uint32_t pixelBytes = uint32_t(rowBytes * height);
  StoreLE16(h, kSignature);
  StoreLE32(h + 2, pixelOffset + pixelBytes);
  StoreLE32(h + 10, pixelOffset);
  StoreLE32(h + 14, kInfoHeaderBytes);
  StoreLE32(h + 18, uint32_t(width));
  StoreLE32(h + 22, uint32_t(height));
  StoreLE16(h + 26, 1);
  StoreLE16(h + 28, uint16_t(bits));
  StoreLE32(h + 34, pixelBytes);
  StoreLE32(h + 38, 2834);
  StoreLE32(h + 42, 2834);
}

}  // namespace

int LoadBmpIntoKanwa(BStream& stream, Kanwa& canvas) {
  const int64_t start = stream.Tell();
  const int64_t end = stream.Size();
  BmpHeader b{};
  uint8_t h[kHeaderBytes];
  // A picture cut short is the stream's read past its end (fatal while it reports), found
  // before anything is decoded; a stream that does not report has the picture refused.
  if (!stream.CheckReadable(kHeaderBytes)) return 0;
  stream.Read(h, kHeaderBytes);
  int64_t pixels = kRefused;
  if (ParseHeader(h, canvas.format, b)) pixels = PixelStart(b, start, end);
  if (pixels < 0) {
    stream.Seek(int32_t(start));
    if (pixels == kCutShort) stream.ReportReadOutside();
    return 0;
  }
  RowDecoder decoder;
  stream.Seek(int32_t(start + kFileHeaderBytes + b.infoSize));
  ReadPalette(stream, b, decoder);
  PrepareDecoder(b, canvas.format, decoder);
  stream.Seek(int32_t(pixels));
  DecodeRows(stream, b, decoder, canvas);
  return 1;
}

int SaveKanwaAsBmp(BStream& stream, const Kanwa& canvas) {
  const bool indexed = canvas.format.palette != nullptr;
  const int bits = indexed ? 8 : 24;
  const int32_t width = std::max(canvas.width, 0), height = std::max(canvas.height, 0);
  const int64_t rowBytes = ((int64_t(width) * bits + 31) / 32) * 4;
  uint8_t h[kHeaderBytes];
  StoreBmpHeader(h, width, height, bits, rowBytes, indexed ? 256 : 0);
  stream.Write(h, kHeaderBytes);
  if (indexed) {
    for (int i = 0; i < 256; ++i) {
      const uint8_t* e = canvas.format.palette + 4 * i;
      const uint8_t entry[4] = {e[2], e[1], e[0], 0};
      stream.Write(entry, 4);
    }
  }
  PixelConverter converter;
  if (!indexed) converter.Set(Bgr24Format(), canvas.format);
  uint8_t* row = static_cast<uint8_t*>(Sterta::Alloc(size_t(rowBytes + 4)));
  memset(row, 0, size_t(rowBytes + 4));
  for (int32_t y = height - 1; y >= 0; --y) {
    if (indexed)
      memcpy(row, canvas.Row(y), size_t(width));
    else
      converter.Convert(row, canvas.Row(y), width);
    stream.Write(row, int32_t(rowBytes));
  }
  Sterta::Free(row);
  return 1;
}

/*
 * Rewrites 16-bit values in place inside picture blocks, either pixels from one RGB layout into
 * another or depth values through a table. The sprite functions share one walker, which checks
 * each run against the block and hands it to a callback as an offset and a count; the tiled ones
 * check the whole value array once and then work straight through it. Each entry point tests the
 * block's kind first and leaves other blocks untouched. Nothing in the block marks it as
 * converted, so a second call would convert the converted values again.
 */
#include "main/bitmapengine/konwgraf/picture_conversion.h"

#include <bit>
#include <cstring>

#include "core/gr2d/kanwa/pixel_converter.h"
#include "core/gr2d/kanwa/pixel_format.h"
#include "core/rdzen/byte_reader.h"
#include "core/rdzen/log.h"
#include "main/other/datafile_amiga/data_converters.h"

namespace {

// The data-file layer has put the blocks in the host's order when it read them.
constexpr ByteOrder kBlockOrder =
    std::endian::native == std::endian::big ? ByteOrder::kBig : ByteOrder::kLittle;
constexpr uint32_t kRawFrameFlag = 0x8000;
constexpr uint32_t kFrameWidthMask = 0x7FFF;
constexpr uint16_t kFirstRepeatCode = 0x8000;
constexpr uint16_t kFirstLiteralCode = 0xC000;
constexpr uint16_t kRunLengthMask = 0x3FFF;
constexpr size_t kTiledHeaderBytes = 20;
constexpr size_t kTileRecordBytes = 20;
// Frames may share their data, so the work of one block is capped, not its frame count.
constexpr uint64_t kVisitsPerValue = 16;

bool HasMagic(const uint8_t* block, size_t size, const char* magic) {
  return block != nullptr && size >= 4 && memcmp(block, magic, 4) == 0;
}

KanwaPixelFormat Rgb555() {
  KanwaPixelFormat format{};
  format.SetLayout(2, 10, 5, 5, 5, 0, 5);
  return format;
}

KanwaPixelFormat Rgb565() {
  KanwaPixelFormat format{};
  format.SetLayout(2, 11, 5, 5, 6, 0, 5);
  return format;
}

// A format with a palette never counts as equal, even to itself, so it goes through the converter.
bool SameLayout(const KanwaPixelFormat& a, const KanwaPixelFormat& b) {
  return a.bytesPerPixel == b.bytesPerPixel && a.red.mask == b.red.mask &&
         a.green.mask == b.green.mask && a.blue.mask == b.blue.mask &&
         a.alpha.mask == b.alpha.mask && a.palette == nullptr && b.palette == nullptr;
}

uint16_t Load16(const uint8_t* at) { return LoadField<uint16_t>(at, kBlockOrder); }
void Store16(uint8_t* at, uint16_t value) { StoreField<uint16_t>(at, value, kBlockOrder); }
uint32_t Word(ByteReader& reader) { return reader.Field<uint32_t>(kBlockOrder); }
uint16_t Half(ByteReader& reader) { return reader.Field<uint16_t>(kBlockOrder); }

// The value itself is the index and is not range-checked, so the table needs an entry for each
// possible 16-bit value.
void RemapValues(uint8_t* at, uint64_t count, const uint16_t* table) {
  for (uint64_t i = 0; i < count; ++i, at += 2) Store16(at, table[Load16(at)]);
}

// Walks the frames of a "spr1" block and hands every run of 16-bit values that the caller
// works on to `visit` (block offset, value count), checked against the block first.
class SpriteWalk {
 public:
  // The budget counts 16-bit values, not bytes: a block of 1,000 bytes may spend 16,064 of them
  // before the walk gives up.
  SpriteWalk(uint8_t* block, size_t size, const char* entryName)
      : reader_(block, size), name_(entryName), budget_(uint64_t(size) * kVisitsPerValue + 64) {
    reader_.Named(nullptr, entryName);
  }

  template <typename RawVisit, typename RunVisit>
  void Walk(RawVisit raw, RunVisit run) {
    uint32_t frames = Word(reader_.Seek(8));
    // Checked before the loop, so a damaged frame count fails here and not after part of the block
    // has been converted.
    reader_.NeedItems(frames, 8);
    for (uint32_t f = 0; f < frames; ++f) {
      // Seeks afresh for each frame because reading the frame's data has moved the reader. An
      // entry is eight bytes: the data offset, then the packed size word.
      reader_.Seek(12 + uint64_t(f) * 8);
      uint32_t offset = Word(reader_);
      uint32_t word = Word(reader_);
      // The size word holds the height in its upper half, the raw flag in bit 15 and the width
      // below it: 0x00208040 is a raw frame 64 wide and 32 high.
      uint32_t width = word & kFrameWidthMask;
      uint32_t height = word >> 16;
      if (word & kRawFrameFlag) {
        uint64_t values = uint64_t(width) * height + 2;  // the key and opaque words first
        reader_.Seek(offset).NeedItems(values, 2);
        Spend(values);
        raw(offset, values);
      } else {
        WalkRows(f, offset, height, run);
      }
    }
  }

 private:
  // A row: its length in words (the length word included), then codes up to a 0 code, all
  // inside the row.
  template <typename RunVisit>
  void WalkRows(uint32_t frame, uint64_t rowStart, uint32_t rows, RunVisit run) {
    for (uint32_t row = 0; row < rows; ++row) {
      uint16_t length = Half(reader_.Seek(rowStart));
      uint64_t rowEnd = rowStart + uint64_t(length) * 2;
      // The shortest row is its length word and a 0 code. A length of 0 would also leave rowEnd at
      // rowStart, so the same words would be read for the next row.
      if (length < 2) Damaged(frame, row);
      reader_.Seek(rowStart).Need(uint64_t(length) * 2);
      uint64_t at = rowStart + 2;
      for (;;) {
        if (at + 2 > rowEnd) Damaged(frame, row);
        uint16_t code = Half(reader_.Seek(at));
        at += 2;
        if (code == 0) break;
        // Codes from 0xC000 carry a count in their low 14 bits, so 0xC005 is followed by five
        // values. Codes 0x8000 to 0xBFFF are followed by the one value they repeat, and 0x0001 to
        // 0x7FFF by none.
        uint64_t values = code >= kFirstLiteralCode  ? uint64_t(code & kRunLengthMask)
                          : code >= kFirstRepeatCode ? 1
                                                     : 0;
        if (at + values * 2 > rowEnd) Damaged(frame, row);
        // The code word is charged too, so rows made only of codes without values still use up the
        // budget.
        Spend(values + 1);
        if (values > 0) run(at, values);
        at += values * 2;
      }
      // The next row starts where the stated length ends, not after the 0 code, so words left over
      // between the two are skipped.
      rowStart = rowEnd;
    }
  }

  void Spend(uint64_t values) {
    // Compared before subtracting, since the unsigned budget would otherwise wrap round to a huge
    // value.
    if (values > budget_)
      RaiseError("Damaged sprite %s: its frames revisit their data beyond %zu bytes", name_,
                 reader_.size());
    budget_ -= values;
  }

  [[noreturn]] void Damaged(uint32_t frame, uint32_t row) const {
    RaiseError("Damaged sprite %s: row %u of frame %u does not end within its length", name_, row,
               frame);
  }

  ByteReader reader_;
  const char* name_;
  uint64_t budget_;
};

// The header of a tiled picture ("bkg1", "zbuf"): the offset and count of its values.
struct TiledValues {
  uint64_t offset, count;
};

TiledValues CheckTiledPicture(const uint8_t* block, size_t size, const char* entryName) {
  ByteReader reader(block, size);
  reader.Named(nullptr, entryName);
  uint32_t tiles = Word(reader.Seek(8));
  uint32_t width = Word(reader);
  uint32_t height = Word(reader);
  reader.NeedItems(tiles, kTileRecordBytes);
  // The product is taken in 64 bits: 65,536 x 65,536 would be 0 in 32 bits and pass the check
  // below. With 3 tiles the values start at 20 + 3 * 20 = 80.
  TiledValues values{kTiledHeaderBytes + uint64_t(tiles) * kTileRecordBytes,
                     uint64_t(width) * uint64_t(height)};
  reader.Seek(values.offset).NeedItems(values.count, 2);
  return values;
}

}  // namespace

void ConvertSpriteToFormat(uint8_t* block, size_t size, const KanwaPixelFormat& target,
                           const char* entryName) {
  if (!HasMagic(block, size, "spr1")) return;
  ByteReader header(block, size);
  uint32_t formatWord = Word(header.Named(nullptr, entryName).Seek(4));
  KanwaPixelFormat source = formatWord == 1 ? Rgb555() : Rgb565();
  if (SameLayout(source, target)) return;
  PixelConverter converter;
  converter.Set(target, source);
  auto convert = [&](uint64_t offset, uint64_t count) {
    // Source and destination are the same address, so the target must also use two bytes per
    // pixel; wider pixels would overwrite values not yet read. The cast holds for the largest raw
    // frame, 32,767 x 65,535 + 2 = 2,147,385,347 values.
    converter.Convert(block + offset, block + offset, int32_t(count));
  };
  SpriteWalk(block, size, entryName).Walk(convert, convert);
}

void RemapSpriteDepth(uint8_t* block, size_t size, const uint16_t* table, const char* entryName) {
  if (!HasMagic(block, size, "spr1") || table == nullptr) return;
  auto remapRaw = [&](uint64_t offset, uint64_t count) {
    RemapValues(block + offset, 1, table);              // the key
    // The walker passes width x height + 2, so count - 2 cannot go below 0; an empty frame remaps
    // its key alone.
    RemapValues(block + offset + 4, count - 2, table);  // the pixels; the opaque word stays
  };
  // The run callback does nothing, but the walk still checks the rows, so a damaged run-length
  // frame is fatal here too.
  SpriteWalk(block, size, entryName).Walk(remapRaw, [](uint64_t, uint64_t) {});
}

void ConvertBkgToFormat(uint8_t* block, size_t size, const KanwaPixelFormat& target,
                        const char* entryName) {
  if (!HasMagic(block, size, "bkg1")) return;
  ByteReader header(block, size);
  uint32_t formatWord = Word(header.Named(nullptr, entryName).Seek(4));
  if (formatWord > 1) return;  // unknown: left as stored rather than turned black
  KanwaPixelFormat source = formatWord == 1 ? Rgb555() : Rgb565();
  if (SameLayout(source, target)) return;
  TiledValues values = CheckTiledPicture(block, size, entryName);
  PixelConverter converter;
  converter.Set(target, source);
  uint8_t* at = block + values.offset;
  for (uint64_t left = values.count; left > 0;) {
    // Width x height can exceed the converter's 32-bit count, so the pixels go in runs of at most
    // 1,048,576: 2,500,000 pixels take two full runs and one of 402,848.
    int32_t run = int32_t(left > 1u << 20 ? 1u << 20 : left);
    converter.Convert(at, at, run);
    at += uint64_t(run) * 2;
    left -= uint64_t(run);
  }
}

void RemapZbufDepth(uint8_t* block, size_t size, const uint16_t* table, const char* entryName) {
  if (!IsTiledDepthPicture(block, size) || table == nullptr) return;
  TiledValues values = CheckTiledPicture(block, size, entryName);
  RemapValues(block + values.offset, values.count, table);
}

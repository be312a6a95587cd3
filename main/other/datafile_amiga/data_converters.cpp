#include "main/other/datafile_amiga/data_converters.h"

#include <bit>
#include <cstring>

#include "core/ozz_amiga/port.h"
#include "core/rdzen/byte_reader.h"
#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"

constinit bool ForceDataByteSwap = false;

namespace {

void ResetByteSwap() { ForceDataByteSwap = false; }
const StateReset kByteSwapReset(ResetLayer::kData, ResetByteSwap);

constexpr uint16_t kRunCodeFirstRepeat = 0x8000;
constexpr uint16_t kRunCodeFirstCopy = 0xC000;
constexpr uint16_t kRunLengthMask = 0x3FFF;
constexpr uint32_t kRawFrameFlag = 0x8000;
constexpr uint32_t kFrameWidthMask = 0x7FFF;
constexpr uint32_t kTiledHeaderSize = 20;
constexpr uint32_t kTileRecordSize = 20;
constexpr uint64_t kVisitsPerByte = 16;  // generous: a sound entry visits each value once

bool Swapping() { return std::endian::native == std::endian::big || ForceDataByteSwap; }

bool HasMagic(const uint8_t* block, uint32_t size, const char* magic) {
  return size >= 4 && memcmp(block, magic, 4) == 0;
}

// Walks one entry's structure, reading its values in file order (little-endian) and swapping
// each value it visits when swapping. Every access goes through a ByteReader over the entry,
// and the number of visits is bounded, so no damaged entry can make a walk run away.
class EntryWalk {
 public:
  EntryWalk(uint8_t* block, uint32_t size, const char* entryName, const char* form)
      : block_(block),
        reader_(block, size),
        name_(entryName),
        form_(form),
        swap_(Swapping()),
        budget_(uint64_t(size) * kVisitsPerByte + 1024) {
    reader_.Named(nullptr, entryName);
  }

  uint32_t Word(uint64_t at) {
    uint32_t value = reader_.Seek(at).U32LE();
    Visit(2);
    if (swap_) StoreField<uint32_t>(block_ + at, value, ByteOrder::kBig);
    return value;
  }

  uint16_t Half(uint64_t at) {
    uint16_t value = reader_.Seek(at).U16LE();
    Visit(1);
    if (swap_) StoreField<uint16_t>(block_ + at, value, ByteOrder::kBig);
    return value;
  }

  void Halves(uint64_t at, uint64_t count) {
    reader_.Seek(at).NeedItems(count, 2);
    Visit(count);
    if (swap_) SwapBytes16(block_ + at, block_ + at, int32_t(count * 2));
  }

  // `count` items of `itemSize` bytes at `at` must lie inside the entry.
  void NeedItems(uint64_t at, uint64_t count, uint64_t itemSize) {
    reader_.Seek(at).NeedItems(count, itemSize);
  }

  // Codes until a 0: a code of 0xC000 and above is followed by (code AND 0x3FFF) values,
  // one of 0x8000 to 0xBFFF by one value, a smaller one by none.
  uint64_t RunCodes(uint64_t at) {
    for (;;) {
      uint16_t code = Half(at);
      at += 2;
      if (code == 0) return at;
      uint64_t values = code >= kRunCodeFirstCopy     ? uint64_t(code & kRunLengthMask)
                        : code >= kRunCodeFirstRepeat ? 1
                                                      : 0;
      Halves(at, values);
      at += values * 2;
    }
  }

 private:
  void Visit(uint64_t count) {
    if (count > budget_)
      RaiseError("Damaged data entry %s: its %s structure does not end within its %zu bytes", name_,
                 form_, reader_.size());
    budget_ -= count;
  }

  uint8_t* block_;
  ByteReader reader_;
  const char* name_;
  const char* form_;
  bool swap_;
  uint64_t budget_;
};

// Four header words, R tile records of five words, then W x H 16-bit values.
void WalkTiledPicture(EntryWalk& walk) {
  walk.Word(4);
  uint32_t records = walk.Word(8);
  uint32_t width = walk.Word(12);
  uint32_t height = walk.Word(16);
  walk.NeedItems(kTiledHeaderSize, records, kTileRecordSize);
  for (uint32_t r = 0; r < records; ++r)
    for (uint32_t field = 0; field < 5; ++field)
      walk.Word(kTiledHeaderSize + uint64_t(r) * kTileRecordSize + field * 4);
  walk.Halves(kTiledHeaderSize + uint64_t(records) * kTileRecordSize,
              uint64_t(width) * uint64_t(height));
}

void WalkSpriteFrame(EntryWalk& walk, uint32_t dataOffset, uint32_t info) {
  uint32_t rows = info >> 16;
  uint32_t width = info & kFrameWidthMask;
  if (info & kRawFrameFlag) return walk.Halves(dataOffset, uint64_t(width) * rows + 2);
  uint64_t rowStart = dataOffset;
  for (uint32_t row = 0; row < rows; ++row) {
    uint16_t length = walk.Half(rowStart);  // in 16-bit units, the length value included
    walk.RunCodes(rowStart + 2);
    rowStart += uint64_t(length) * 2;
  }
}

}  // namespace

void ConvertAnimationData(uint8_t* block, uint32_t size, const char* entryName) {
  // Whole words only: a cut word at the end would reach into the bytes after the entry.
  if (!Swapping()) return;
  EntryWalk walk(block, size, entryName, "animation");
  for (uint64_t at = 0; at + 4 <= size; at += 4) walk.Word(at);
}

void SwapBkgByteOrder(uint8_t* block, uint32_t size, const char* entryName) {
  if (!HasMagic(block, size, "bkg1")) return;
  EntryWalk walk(block, size, entryName, "background");
  WalkTiledPicture(walk);
}

void ConvertSpriteData(uint8_t* block, uint32_t size, const char* entryName) {
  // Zero bytes 8 and 9 mark a sprite already in big-endian order.
  if (Swapping() && size >= 10 && block[8] == 0 && block[9] == 0) return;
  EntryWalk walk(block, size, entryName, "sprite");
  walk.Word(4);
  uint32_t frames = walk.Word(8);
  walk.NeedItems(12, frames, 8);
  for (uint32_t f = 0; f < frames; ++f) {
    uint32_t dataOffset = walk.Word(12 + uint64_t(f) * 8);
    uint32_t info = walk.Word(16 + uint64_t(f) * 8);
    WalkSpriteFrame(walk, dataOffset, info);
  }
}

bool IsTiledDepthPicture(const uint8_t* block, size_t size) {
  return block != nullptr && size >= 4 &&
         (memcmp(block, "zbuf", 4) == 0 || memcmp(block, "zkg1", 4) == 0);
}

void ConvertDepthData(uint8_t* block, uint32_t size, const char* entryName) {
  if (IsTiledDepthPicture(block, size)) {
    EntryWalk walk(block, size, entryName, "depth");
    return WalkTiledPicture(walk);
  }
  if (Swapping() && size > 4 && block[4] == 0) return;  // already big-endian
  EntryWalk walk(block, size, entryName, "depth");
  walk.Word(4);
  walk.Word(8);
  walk.RunCodes(12);
}

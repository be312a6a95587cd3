// Sprites: taking and checking "spr1" blocks.
#include "main/bitmapengine/sprite.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/rdzen/byte_reader.h"
#include "core/rdzen/log.h"
#include "core/rdzen/sterta.h"
#include "main/bitmapengine/sprite_rows.h"

namespace {

// Cuts the detail to 255 characters, as vsnprintf ends it with a zero inside the buffer, then
// raises it behind the sprite's name.
[[noreturn]] QUARNEL_PRINTF(2, 3) void Damaged(const char* name, const char* format, ...) {
  char detail[256];
  va_list args;
  va_start(args, format);
  vsnprintf(detail, sizeof detail, format, args);
  va_end(args);
  RaiseError("Damaged sprite %s: %s", name, detail);
}

// Attach and Adopt default the name to null, which must not reach a %s.
const char* Shown(const char* name) { return name != nullptr ? name : "(unnamed)"; }

// The size is tested before memcmp, so a block of under four bytes is refused unread.
bool IsSpriteBlock(const uint8_t* block, size_t bytes) {
  return block != nullptr && bytes >= 4 && memcmp(block, "spr1", 4) == 0;
}

// The frame's table entry, read from a block whose table is known to fit.
SpriteFrame FrameAt(const uint8_t* block, size_t bytes, int32_t frame) {
  ByteReader entry(block + kSpriteHeaderBytes + size_t(frame) * kSpriteFrameEntryBytes,
                   kSpriteFrameEntryBytes);
  const uint32_t offset = entry.Field<uint32_t>(kNativeOrder);
  const uint32_t word = entry.Field<uint32_t>(kNativeOrder);
  SpriteFrame f;
  // The mask keeps the raw bit out of the width: 0x00208010 is a raw frame 16 wide and 32 high.
  f.width = int32_t(word & 0x7FFF);
  f.height = int32_t(word >> 16);
  f.raw = (word & kSpriteRawFrameBit) != 0;
  // Otherwise data stays null, and Blit and BlitShadow draw nothing. The table holds no frame
  // lengths, so bytes runs to the block's end, not the frame's.
  if (f.width > 0 && f.height > 0 && offset < bytes) {
    f.data = block + offset;
    f.bytes = bytes - offset;
  }
  return f;
}

// Every row of a run-length frame lies inside the block and every run inside its row.
void CheckRunLengthFrame(const char* name, int32_t frame, const SpriteFrame& f) {
  ByteReader rest(f.data, f.bytes);
  for (int32_t row = 0; row < f.height; ++row) {
    if (!rest.Has(2)) Damaged(name, "frame %d: row %d starts past the block's end", frame, row);
    const uint16_t words = LoadField<uint16_t>(rest.Here(), kNativeOrder);
    // Drawing steps to the next row by this length, so a zero would leave it on the same row.
    if (words == 0) Damaged(name, "frame %d: row %d has length 0", frame, row);
    if (!rest.HasItems(words, 2))
      Damaged(name, "frame %d: row %d of %u words reaches past the block's end", frame, row,
              unsigned(words));
    // The length counts its own word, which Skip drops: a length of 3 leaves two words, such as
    // 0xC001 and its one pixel.
    ByteReader codes = rest.Take(uint64_t(words) * 2).Skip(2);
    while (!codes.AtEnd()) {
      if (!codes.Has(2)) break;
      const uint16_t code = codes.Field<uint16_t>(kNativeOrder);
      if (code == 0) break;
      // A literal 0xC005 needs five words after it, a repeat 0x8005 only one. A run wider than the
      // frame passes here, since drawing cuts runs to the frame's width.
      const uint64_t values = RunValueCount(code);
      if (!codes.HasItems(values, 2))
        Damaged(name, "frame %d: a run of row %d reaches past the row's end", frame, row);
      codes.Skip(values * 2);
    }
  }
}

void CheckFrame(const uint8_t* block, size_t bytes, const char* name, int32_t frame) {
  ByteReader entry(block + kSpriteHeaderBytes + size_t(frame) * kSpriteFrameEntryBytes,
                   kSpriteFrameEntryBytes);
  // Read again here because FrameAt answers an offset outside the block with null data; the range
  // test below must come before f.data is used.
  const uint32_t offset = entry.Field<uint32_t>(kNativeOrder);
  const SpriteFrame f = FrameAt(block, bytes, frame);
  if (f.width == 0 || f.height == 0) return;  // draws nothing and reads nothing
  if (offset >= bytes)
    Damaged(name, "frame %d starts at %u, past the block's %zu bytes", frame, unsigned(offset),
            bytes);
  if (offset % 2 != 0)
    Damaged(name, "frame %d starts at the odd offset %u", frame, unsigned(offset));
  if (!f.raw) return CheckRunLengthFrame(name, frame, f);
  // A raw 10x4 frame needs 2 + 40 words, so 84 bytes.
  const uint64_t words = uint64_t(f.width) * uint64_t(f.height) + kRawFrameHeaderWords;
  if (!ByteReader(f.data, f.bytes).HasItems(words, 2))
    Damaged(name, "frame %d of %dx%d pixels reaches past the block's end", frame, f.width,
            f.height);
}

}  // namespace

void CheckSpriteBlock(const uint8_t* block, size_t blockBytes, const char* name) {
  name = Shown(name);
  // The count at byte 8 may be read only once the 12-byte header is known to be there.
  if (!IsSpriteBlock(block, blockBytes) || blockBytes < size_t(kSpriteHeaderBytes))
    RaiseError("Sprite %s is not a \"spr1\" block", name);
  // Pixels are read as 16-bit words; heap and data-file blocks are aligned.
  KASSERT(reinterpret_cast<uintptr_t>(block) % 2 == 0, "main/bitmapengine");
  const int32_t count = LoadField<int32_t>(block + 8, kNativeOrder);
  ByteReader table(block, blockBytes);
  table.Seek(kSpriteHeaderBytes);
  // The sign is tested before the cast, which would turn -1 into a huge count. Three frames need
  // 12 + 3 x 8 = 36 bytes. CheckFrame relies on this test when it reads its table entry.
  if (count < 0 || !table.HasItems(uint64_t(count), kSpriteFrameEntryBytes))
    Damaged(name, "a table of %d frames does not fit its %zu bytes", count, blockBytes);
  for (int32_t frame = 0; frame < count; ++frame) CheckFrame(block, blockBytes, name, frame);
}

// Data is null for a block that was only attached, so that block is left to its owner. Clearing
// the fields makes Frame return false and keeps the destructor's second call from freeing the
// block again.
void Sprite::Free() {
  FreeSpriteSlot(slot);
  Sterta::Free(data);
  data = nullptr;
  format = 0;
  frameCount = 0;
  frames = nullptr;
  header = nullptr;
  slot = -1;
  blockBytes = 0;
}

// The old contents go first, so the block must not be one this sprite owns. The fields are set
// only after the check, which is why a damaged block leaves the sprite empty.
void Sprite::Attach(const uint8_t* block, size_t bytes, const char* name) {
  Free();
  CheckSpriteBlock(block, bytes, name);
  format = LoadField<int32_t>(block + 4, kNativeOrder);
  frameCount = LoadField<int32_t>(block + 8, kNativeOrder);
  frames = block + kSpriteHeaderBytes;
  header = block;
  blockBytes = bytes;
  slot = AllocSpriteSlot(block, bytes);
}

void Sprite::Adopt(uint8_t* block, size_t bytes, const char* name) {
  try {
    Attach(block, bytes, name);
  } catch (...) {
    Sterta::Free(block);
    throw;
  }
  // Set only after Attach, whose Free would otherwise release the new block before it was checked.
  data = block;
}

// On false, out is left untouched. True does not promise pixels: an empty frame has null data,
// which callers must test.
bool Sprite::Frame(int32_t frame, SpriteFrame* out) const {
  if (header == nullptr || frame < 0 || frame >= frameCount) return false;
  *out = FrameAt(header, blockBytes, frame);
  return true;
}

int32_t Sprite::FrameWidth(int32_t frame) const {
  SpriteFrame f;
  return Frame(frame, &f) ? f.width : 0;
}

int32_t Sprite::FrameHeight(int32_t frame) const {
  SpriteFrame f;
  return Frame(frame, &f) ? f.height : 0;
}

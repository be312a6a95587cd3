/*
 * Checks the converters that turn sprite, background, depth and animation entries from
 * little-endian file order into big-endian order, and their refusal of damaged entries. Tests
 * build an entry in a Block with the little-endian Put methods, run a converter over it in place
 * and read the result with the Big methods. The Converters fixture forces the swap through the
 * global ForceDataByteSwap, so the swapping path runs on a little-endian host too. Damage must end
 * in an Exception with no byte written past the entry.
 */
#include "main/other/datafile_amiga/data_converters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "core/rdzen/log.h"

namespace {

// A block in file order with room to spare, so tests can see that nothing past the entry's
// size changes.
class Block {
 public:
  // Bytes a test does not set stay 0xEE, in the entry as well as in the 8 bytes after it. Only
  // size_ is given to the converters; the extra bytes are for TailUntouched.
  explicit Block(size_t size) : bytes_(size + 8, 0xEE), size_(size) {}
  void Put32(size_t at, uint32_t v) { StoreLE32(&bytes_[at], v); }
  void Put16(size_t at, uint16_t v) { StoreLE16(&bytes_[at], v); }
  void Magic(const char* m) { memcpy(bytes_.data(), m, 4); }
  // Puts the value together byte by byte, so the result does not depend on the host's own order.
  uint32_t Big32(size_t at) const {
    return uint32_t(bytes_[at]) << 24 | uint32_t(bytes_[at + 1]) << 16 |
           uint32_t(bytes_[at + 2]) << 8 | bytes_[at + 3];
  }
  uint16_t Big16(size_t at) const { return uint16_t(bytes_[at] << 8 | bytes_[at + 1]); }
  uint8_t* data() { return bytes_.data(); }
  uint32_t size() const { return uint32_t(size_); }
  bool TailUntouched() const {
    for (size_t i = size_; i < bytes_.size(); ++i)
      if (bytes_[i] != 0xEE) return false;
    return true;
  }
  std::vector<uint8_t> bytes_;

 private:
  size_t size_;
};

// The switch is a global, so TearDown turns it off again for the tests that follow.
class Converters : public ::testing::Test {
 protected:
  void SetUp() override { ForceDataByteSwap = true; }
  void TearDown() override { ForceDataByteSwap = false; }
};

// Two frames: a raw 2x1 frame and one run-coded row (a copy of two pixels, a repeat, a skip).
Block MakeSprite() {
  // The frame table starts at 12 with 8 bytes a frame: the data offset, then the rows in the high
  // half and the width in the low half, where 0x8000 marks a raw frame. The raw frame's data is at
  // 28 to 35, the run-coded one's from 36. Its row length counts itself: 12 units are 24 bytes,
  // which ends exactly at 60.
  Block b(60);
  b.Magic("spr1");
  b.Put32(4, 7);
  b.Put32(8, 2);
  b.Put32(12, 28);
  b.Put32(16, (1u << 16) | 0x8000 | 2);
  b.Put32(20, 36);
  b.Put32(24, (1u << 16) | 3);
  for (int i = 0; i < 4; ++i) b.Put16(28 + 2 * i, uint16_t(0x1100 + i));  // 2x1 + 2 values
  b.Put16(36, 12);      // row length in 16-bit units
  b.Put16(38, 0xC002);  // copy two pixels
  b.Put16(40, 0xA1A2);
  b.Put16(42, 0xB1B2);
  b.Put16(44, 0x8005);  // repeat one pixel
  b.Put16(46, 0xC1C2);
  b.Put16(48, 0x0003);  // skip
  b.Put16(50, 0);
  return b;
}

}  // namespace

TEST_F(Converters, SpriteFieldsAndPixelsAreSwapped) {
  Block b = MakeSprite();
  ConvertSpriteData(b.data(), b.size(), "hero.spr");
  EXPECT_EQ(b.Big32(4), 7u);
  EXPECT_EQ(b.Big32(8), 2u);
  EXPECT_EQ(b.Big32(20), 36u);
  EXPECT_EQ(b.Big16(30), 0x1101);
  EXPECT_EQ(b.Big16(34), 0x1103);
  EXPECT_EQ(b.Big16(36), 12);
  EXPECT_EQ(b.Big16(40), 0xA1A2);
  EXPECT_EQ(b.Big16(46), 0xC1C2);
  EXPECT_EQ(b.Big16(48), 0x0003);
  EXPECT_TRUE(b.TailUntouched());
}

// The frame count tells the two orders apart. In file order 2 is stored as 02 00 00 00, after the
// swap as 00 00 00 02, so the second call finds zeros at bytes 8 and 9 and must not swap back.
TEST_F(Converters, NativeMarkedSpriteIsLeftAlone) {
  Block b = MakeSprite();
  ConvertSpriteData(b.data(), b.size(), "hero.spr");
  std::vector<uint8_t> once = b.bytes_;
  ConvertSpriteData(b.data(), b.size(), "hero.spr");  // bytes 8 and 9 are now zero
  EXPECT_EQ(b.bytes_, once);
}

TEST_F(Converters, OnThisHostTheWalkChangesNothing) {
  ForceDataByteSwap = false;
  Block b = MakeSprite();
  std::vector<uint8_t> before = b.bytes_;
  ConvertSpriteData(b.data(), b.size(), "hero.spr");
  EXPECT_EQ(b.bytes_, before);
}

TEST_F(Converters, DamagedSpritesAreFatalAndNamed) {
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
    bool half;
  } cases[] = {
      {"frame count", 8, 0x00010001, false},
      {"frame data offset", 12, 0xFFFFFFF0u, false},
      {"raw frame size", 16, 0xFFFF8000u | 0x7FFF, false},
      {"row length past the end", 36, 0x7FFF, true},
      {"copy run past the end", 38, 0xFFFF, true},
  };
  // The limits hold whether or not bytes are swapped, so the damaged entries go through both ways.
  for (bool swap : {true, false}) {
    ForceDataByteSwap = swap;
    for (const Case& c : cases) {
      Block b = MakeSprite();
      if (c.half)
        b.Put16(c.at, uint16_t(c.value));
      else
        b.Put32(c.at, c.value);
      // With a single row the bad length would lead nowhere. Three rows make the walk use it to
      // find the next row: 0x7FFF units are 65534 bytes, far past the 60 of the block.
      if (std::string(c.what) == "row length past the end") b.Put32(24, (3u << 16) | 3);
      ClearErrorText();
      EXPECT_THROW(ConvertSpriteData(b.data(), b.size(), "hero.spr"), Exception) << c.what;
      EXPECT_NE(std::string(KernelErrorText).find("Damaged data entry hero.spr"), std::string::npos)
          << c.what;
      EXPECT_TRUE(b.TailUntouched()) << c.what;
    }
  }
}

TEST_F(Converters, TiledPicturesAndTheirLimits) {
  // A 20-byte header, 20 bytes between it and the pixels, and 2 x 3 pixels of 16 bits, which
  // therefore start at offset 40.
  Block b(20 + 20 + 2 * 2 * 3);
  b.Magic("bkg1");
  b.Put32(8, 1);
  b.Put32(12, 2);
  b.Put32(16, 3);
  b.Put32(20, 0x01020304);
  b.Put16(40, 0x0A0B);
  SwapBkgByteOrder(b.data(), b.size(), "room.bkg");
  EXPECT_EQ(b.Big32(8), 1u);
  EXPECT_EQ(b.Big32(20), 0x01020304u);
  EXPECT_EQ(b.Big16(40), 0x0A0B);
  EXPECT_TRUE(b.TailUntouched());

  for (const char* magic : {"bkg1", "zbuf", "zkg1"}) {
    Block big(64);
    big.Magic(magic);
    // 0x10000 x 0x10000 is 2^32, which becomes 0 in 32 bits; a size check done in 32 bits would
    // let this entry through.
    big.Put32(12, 0x10000);
    big.Put32(16, 0x10000);  // W x H far past the entry
    auto convert = magic[0] == 'b' ? SwapBkgByteOrder : ConvertDepthData;
    EXPECT_THROW(convert(big.data(), big.size(), "room"), Exception) << magic;
    EXPECT_TRUE(big.TailUntouched());
  }
  Block other(8);  // no "bkg1": not a background, left alone
  std::vector<uint8_t> before = other.bytes_;
  SwapBkgByteOrder(other.data(), other.size(), "room.bkg");
  EXPECT_EQ(other.bytes_, before);
}

// The codes start at 12 with no magic in front. 0xC002 copies the two values after it and the 0 at
// 18 ends the data, so the last four bytes are not needed. The second block is filled with 0x0001
// up to its end, and the walk has to stop there with an error instead of reading on.
TEST_F(Converters, CompressedDepthNeedsItsEndCode) {
  Block b(24);
  b.Put32(4, 640);
  b.Put32(8, 480);
  b.Put16(12, 0xC002);
  b.Put16(14, 0x1234);
  b.Put16(16, 0x5678);
  b.Put16(18, 0);
  ConvertDepthData(b.data(), b.size(), "room.zbf");
  EXPECT_EQ(b.Big32(4), 640u);
  EXPECT_EQ(b.Big16(14), 0x1234);
  Block endless(20);
  endless.Put32(4, 640);
  for (size_t at = 12; at < 20; at += 2) endless.Put16(at, 0x0001);
  EXPECT_THROW(ConvertDepthData(endless.data(), endless.size(), "room.zbf"), Exception);
  EXPECT_NE(std::string(KernelErrorText).find("room.zbf"), std::string::npos);
  EXPECT_TRUE(endless.TailUntouched());
}

// Ten bytes are two 32-bit words and a rest of two bytes; the rest is still in file order
// afterwards, which is why it is read with LoadLE16.
TEST_F(Converters, AnimationDataSwapsWholeWordsOnly) {
  Block b(10);
  b.Put32(0, 0x11223344);
  b.Put32(4, 0x55667788);
  b.Put16(8, 0x99AA);
  ConvertAnimationData(b.data(), b.size(), "walk.bfr");
  EXPECT_EQ(b.Big32(0), 0x11223344u);
  EXPECT_EQ(b.Big32(4), 0x55667788u);
  EXPECT_EQ(LoadLE16(b.data() + 8), 0x99AA);
  EXPECT_TRUE(b.TailUntouched());
}

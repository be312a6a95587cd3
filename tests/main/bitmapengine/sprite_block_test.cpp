// Taking "spr1" blocks: what a sprite holds, damaged blocks refused with a message naming the
// sprite (each in a block of exactly its size, so ASan sees any read past it), damaged bytes
// that never lead drawing outside the block or the view, and sprites loaded from files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "core/rdzen/log.h"
#include "main/bitmapengine/sprite.h"
#include "renderapi/compositor.h"
#include "tests/main/bitmapengine/sprite_fixture.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/temp_dir.h"

namespace {

// Two frames: a keyed 3x2 raw frame and a 4x2 run-length one.
std::string TwoFrames() {
  // Frame 1's first row skips one pixel and draws the literals 5 and 6; its second repeats pixel 8
  // four times.
  return SpriteWriter(1)
      .Raw(3, 2, 7, false, {1, 7, 2, 3, 4, 7})
      .RunLength(4, 2, {{1, 0xC002, 5, 6}, {0x8004, 8}})
      .Bytes();
}

// Both helpers overwrite bytes in place at a byte offset, lowest byte first, so the block keeps
// its size.
void Poke16(std::string& bytes, size_t at, uint16_t value) { StoreLE16(&bytes[at], value); }
void Poke32(std::string& bytes, size_t at, uint32_t value) { StoreLE32(&bytes[at], value); }

TEST(SpriteBlock, ASpriteTakesItsFramesAndASlot) {
  const std::string bytes = TwoFrames();
  // Attach uses this memory without copying it, as the header check below shows, so the block is
  // declared before the sprite and outlives it.
  std::vector<uint8_t> block = ExactBlock(bytes);
  Sprite sprite;
  sprite.Attach(block.data(), block.size(), "two.spr");
  EXPECT_EQ(sprite.header, block.data());
  EXPECT_EQ(sprite.frames, block.data() + 12);
  // Stays null because the sprite doesn't own an attached block; LoadFile sets it.
  EXPECT_EQ(sprite.data, nullptr);
  EXPECT_EQ(sprite.format, 1);
  EXPECT_EQ(sprite.frameCount, 2);
  EXPECT_GE(sprite.slot, 0);
  EXPECT_EQ(sprite.FrameWidth(0), 3);
  EXPECT_EQ(sprite.FrameHeight(1), 2);
  // An index past the table gives a width of 0 instead of reading beyond it.
  EXPECT_EQ(sprite.FrameWidth(2), 0);
  // Kept here because Free resets the sprite's own slot to -1.
  const int32_t slot = sprite.slot;
  sprite.Free();
  EXPECT_EQ(sprite.header, nullptr);
  EXPECT_EQ(sprite.frameCount, 0);
  EXPECT_EQ(sprite.slot, -1);
  // The freed slot is the first free one again.
  EXPECT_EQ(AllocSpriteSlot(block.data(), block.size()), slot);
  // This slot was taken by hand, so no sprite will give it back.
  FreeSpriteSlot(slot);
}

TEST(SpriteBlock, DamagedBlocksAreRefusedNamingTheSprite) {
  const std::string good = TwoFrames();
  // Header, two table entries of 8 bytes, the 4 bytes ahead of frame 0's pixels and its six 16-bit
  // pixels: 44. Row 0 then takes 6 words and row 1 takes 4, so the whole block is 64 bytes.
  const size_t runs = 12 + 16 + 4 + 12;  // where frame 1's rows start
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"another magic", "spr2" + good.substr(4), "Sprite bad.spr is not a \"spr1\" block"},
      {"no header", good.substr(0, 10), "Sprite bad.spr is not a \"spr1\" block"},
      {"negative frame count", SpriteWriter().Count(-1).Bytes(), "a table of -1 frames"},
      {"table past the end", SpriteWriter().Raw(1, 1, 0, true, {1}).Count(3).Bytes(),
       "a table of 3 frames does not fit its 26 bytes"},
      {"frame past the end",
       SpriteWriter().Entry(4000, SpriteWriter::FrameWord(2, 2, true)).Bytes(),
       "frame 0 starts at 4000"},
      {"frame at an odd offset",
       SpriteWriter().Entry(21, SpriteWriter::FrameWord(1, 1, true)).Words(0, {0, 0, 0, 0}).Bytes(),
       "frame 0 starts at the odd offset 21"},
      {"raw pixels cut short", good.substr(0, runs - 2), "frame 0 of 3x2 pixels"},
      {"run-length rows cut short", good.substr(0, good.size() - 2),
       "frame 1: row 1 of 4 words reaches past the block's end"},
      {"a row of length 0",
       [&] {
         std::string b = good;
         // A row starts with its length in words, which counts the length word itself, so 0 can't
         // be valid.
         Poke16(b, runs, 0);
         return b;
       }(),
       "frame 1: row 0 has length 0"},
      {"a literal past its row",
       [&] {
         std::string b = good;
         // Turns the run of two literals into one of four, but only three words of the row are
         // left after the code: 5, 6 and the ending 0.
         Poke16(b, runs + 4, 0xC004);
         return b;
       }(),
       "frame 1: a run of row 0 reaches past the row's end"},
      {"a repeat without its pixel", SpriteWriter().RunLength(2, 1, {{0x8002}}, false).Bytes(),
       "frame 0: a run of row 0 reaches past the row's end"},
      {"a row past the block",
       [&] {
         std::string b = good;
         // 0x7000 is 28672 words, far more than the 64-byte block holds.
         Poke16(b, runs, 0x7000);
         return b;
       }(),
       "frame 1: row 0 of 28672 words"},
      {"more rows than the block holds",
       [&] {
         std::string b = good;
         // Rewrites the second word of frame 1's table entry, raising its height from 2 to 9. Rows
         // 0 and 1 still fit; row 2 would start at byte 64, the block's end.
         Poke32(b, 12 + 8 + 4, SpriteWriter::FrameWord(4, 9, false));
         return b;
       }(),
       "frame 1: row 2 starts past the block's end"},
  };
  for (const Case& c : cases) {
    // Without this, the text of the case before could satisfy the searches below.
    ClearErrorText();
    std::vector<uint8_t> block = ExactBlock(c.bytes);
    Sprite sprite;
    EXPECT_THROW(sprite.Attach(block.data(), block.size(), "bad.spr"), Exception) << c.what;
    EXPECT_NE(strstr(KernelErrorText, c.message), nullptr) << c.what << ": " << KernelErrorText;
    EXPECT_NE(strstr(KernelErrorText, "bad.spr"), nullptr) << c.what;
    // A refused block must leave the sprite empty and holding no slot.
    EXPECT_EQ(sprite.header, nullptr) << c.what;
    EXPECT_EQ(sprite.slot, -1) << c.what;
  }
}

// What is not damage: frames with a zero side read nothing (whatever their offset), rows may end
// without their 0 code, a block may hold no frames.
TEST(SpriteBlock, FramesThatReadNothingAndUnendedRowsAreAccepted) {
  const std::string bytes = SpriteWriter()
                                .Entry(99999, SpriteWriter::FrameWord(0, 5, true))
                                .Entry(3, SpriteWriter::FrameWord(5, 0, false))
                                .RunLength(3, 1, {{0xC001, 4, 2}}, false)
                                .Bytes();
  // The second block has no frames at all, so nothing is drawn from it and the pixel checks are
  // skipped.
  for (const std::string& b : {bytes, SpriteWriter().Bytes()}) {
    std::vector<uint8_t> block = ExactBlock(b);
    Sprite sprite;
    EXPECT_NO_THROW(sprite.Attach(block.data(), block.size(), "ok.spr"));
    TestPicture picture(4, 2, 0);
    for (int32_t frame = 0; frame < sprite.frameCount; ++frame)
      sprite.Blit(picture.View(), 0, 0, frame);
    if (sprite.frameCount == 3) {
      // The row draws one literal, 4, and then skips two pixels, which fills its width of 3 and
      // leaves column 1 as it was.
      EXPECT_EQ(picture.At(0, 0), 4);
      EXPECT_EQ(picture.At(1, 0), 0);
    }
  }
}

// Random damage to a valid block is refused or drawn inside the view: ASan and UBSan watch the
// reads of the exactly sized block and the writes into the picture.
TEST(SpriteBlock, RandomlyDamagedBlocksStayInsideTheirBuffers) {
  std::vector<uint16_t> pattern(9 * 5);
  // Every fourth pixel is 0, the transparent value. The others reach at most 44 x 977 = 42988, so
  // none wraps round to 0 by accident.
  for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = i % 4 == 0 ? 0 : uint16_t(i * 977);
  const std::string good = SpriteWriter()
                               .Raw(9, 5, 0, false, pattern)
                               .RunLengthOf(9, 5, pattern, 0)
                               .Raw(2, 2, 0, true, {1, 2, 3, 4})
                               .Bytes();
  // A fixed seed gives the same damage on every run, so a failing round can be repeated.
  std::mt19937 random(20261226);
  int32_t refused = 0, taken = 0;
  for (int32_t round = 0; round < 3000; ++round) {
    std::string bytes = good;
    const int32_t damage = 1 + int32_t(random() % 4);
    for (int32_t d = 0; d < damage; ++d) {
      const size_t at = random() % bytes.size();
      // About a third of the damaged bytes become 0xFF, which makes huge or negative counts and
      // offsets more frequent than random values would.
      bytes[at] = char(random() % 3 == 0 ? 0xFF : random());
    }
    if (random() % 8 == 0) bytes.resize(random() % bytes.size());
    // Copied after the cut, so the buffer ends exactly where the damaged block does.
    std::vector<uint8_t> block = ExactBlock(bytes);
    Sprite sprite;
    try {
      sprite.Attach(block.data(), block.size(), "damaged.spr");
    } catch (const Exception&) {
      ++refused;
      continue;
    }
    ++taken;
    TestPicture picture(24, 16, 0);
    SpriteView view = picture.View();
    // The clip is smaller than the picture, and its right and bottom edges are inclusive. A write
    // just outside it lands in the margin, where the loop below finds it.
    view.clipLeft = 2, view.clipTop = 1, view.clipRight = 20, view.clipBottom = 13;
    // Damage can change the frame count, so the number of frames drawn is capped.
    for (int32_t frame = 0; frame < std::min(sprite.frameCount, 8); ++frame)
      for (int32_t x : {-5, 3, 15})
        for (int32_t y : {-3, 2, 10}) {
          // The positions cross each edge: a frame 9 wide at -5 covers columns -5 to 3, and at 15
          // columns 15 to 23, past the clip's 20.
          sprite.Blit(view, x, y, frame);
          sprite.BlitShadow(view, x, y, frame);
        }
    for (int32_t y = 0; y < 16; ++y)
      for (int32_t x = 0; x < 24; ++x)
        if (x < 2 || x > 20 || y < 1 || y > 13) {
          ASSERT_EQ(picture.At(x, y), 0) << x << ", " << y;
        }
  }
  // Both outcomes must be frequent, or the rounds would test only the refusals or only the
  // drawing.
  EXPECT_GT(refused, 100);
  EXPECT_GT(taken, 100);
}

class SpriteFileTest : public InTempDirTest {};

TEST_F(SpriteFileTest, AFileIsReadWholeAndOwned) {
  const std::string bytes = TwoFrames();
  WriteFixtureFile("icon.spr", bytes);
  Sprite sprite;
  sprite.LoadFile("icon.spr");
  // Stops the test here on null, since the comparison below reads through the pointer.
  ASSERT_NE(sprite.data, nullptr);
  EXPECT_EQ(sprite.header, sprite.data);
  EXPECT_EQ(sprite.blockBytes, bytes.size());
  EXPECT_EQ(memcmp(sprite.data, bytes.data(), bytes.size()), 0) << "used as stored";
  TestPicture picture(4, 2, 0);
  sprite.Blit(picture.View(), 0, 0, 1);
  // Row 0 of frame 1 skips column 0, so its first literal, 5, lands in column 1.
  EXPECT_EQ(picture.At(1, 0), 5);
  sprite.LoadFile("icon.spr");  // frees what it held first
  EXPECT_EQ(sprite.frameCount, 2);
}

TEST_F(SpriteFileTest, MissingShortAndDamagedFilesAreFatalWithTheirReason) {
  WriteFixtureFile("short.spr", "spr1");
  std::string damaged = TwoFrames();
  // One byte less is enough: the last row then reaches past the end of the block.
  damaged.resize(damaged.size() - 1);
  WriteFixtureFile("cut.spr", damaged);
  struct Case {
    const char* file;
    const char* message;
  } cases[] = {{"gone.spr", "stream \"strBkg\""},
               {"short.spr", "Sprite short.spr is not a \"spr1\" block"},
               {"cut.spr", "Damaged sprite cut.spr"}};
  for (const Case& c : cases) {
    ClearErrorText();
    Sprite sprite;
    EXPECT_THROW(sprite.LoadFile(c.file), Exception) << c.file;
    EXPECT_NE(strstr(KernelErrorText, c.message), nullptr) << c.file << ": " << KernelErrorText;
    // After a failure the sprite holds neither the file's bytes nor any frames, even where the
    // file itself could be read.
    EXPECT_EQ(sprite.data, nullptr);
    EXPECT_EQ(sprite.frameCount, 0);
  }
}

}  // namespace

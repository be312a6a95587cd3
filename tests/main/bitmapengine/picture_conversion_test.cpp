// The cache's in-place conversions: sprite and background colours into the screen format,
// depth values through the table; damaged blocks are refused with the entry named, and exactly
// sized blocks let ASan see any read past them.
#include "main/bitmapengine/konwgraf/picture_conversion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/gr2d/kanwa/pixel_format.h"
#include "core/rdzen/log.h"
#include "tests/support/background_writer.h"
#include "tests/support/sprite_writer.h"

namespace {

KanwaPixelFormat Rgb565() {
  KanwaPixelFormat format{};
  format.SetLayout(2, 11, 5, 5, 6, 0, 5);
  return format;
}

std::vector<uint16_t> Words(const std::vector<uint8_t>& block, size_t offset, size_t count) {
  std::vector<uint16_t> words(count);
  memcpy(words.data(), block.data() + offset, count * 2);
  return words;
}

// A table that makes every value recognisable: v -> v + 1000 (wrapping).
std::vector<uint16_t> ShiftTable() {
  std::vector<uint16_t> table(65536);
  for (size_t i = 0; i < table.size(); ++i) table[i] = uint16_t(i + 1000);
  return table;
}

TEST(PictureConversion, SpritesTurnRgb555IntoTheScreenFormatAndKeepTheirCodes) {
  // Raw frame at 12 + 16 = 28: key, opaque, red, blue. Run-length frame after it at 36: one
  // row of a skip of 1, a literal of 2 and a repeat of 3.
  std::string bytes = SpriteWriter(1)
                          .Raw(2, 1, 0x7C1F, true, {0x7C00, 0x001F})
                          .RunLength(6, 1, {{1, 0xC002, 0x7C00, 0x03E0, 0x8003, 0x7FFF}})
                          .Bytes();
  std::vector<uint8_t> block = ExactBlock(bytes);
  ConvertSpriteToFormat(block.data(), block.size(), Rgb565(), "hero.spr");
  EXPECT_EQ(Words(block, 28, 4), (std::vector<uint16_t>{0xF81F, 1, 0xF800, 0x001F}));
  EXPECT_EQ(Words(block, 36, 8),
            (std::vector<uint16_t>{8, 1, 0xC002, 0xF800, 0x07C0, 0x8003, 0xFFDF, 0}));
  uint32_t format;
  memcpy(&format, block.data() + 4, 4);
  EXPECT_EQ(format, 1u);  // the word stays as stored
}

TEST(PictureConversion, ConvertingToTheFormatItHoldsChangesNothing) {
  std::string bytes = SpriteWriter(0).Raw(1, 1, 0xF81F, false, {0xF800}).Bytes();
  std::vector<uint8_t> block = ExactBlock(bytes);
  ConvertSpriteToFormat(block.data(), block.size(), Rgb565(), "hero.spr");
  EXPECT_EQ(std::string(block.begin(), block.end()), bytes);
  std::string background = BackgroundBlock(0, 1, 1, {{0, 0, 1, 1, {0xF800}}});
  std::vector<uint8_t> bkg = ExactBlock(background);
  ConvertBkgToFormat(bkg.data(), bkg.size(), Rgb565(), "a.bkg");
  EXPECT_EQ(std::string(bkg.begin(), bkg.end()), background);
}

TEST(PictureConversion, BackgroundsConvertTheirPixelsAfterTheTileTable) {
  std::vector<PictureTile> tiles = {{0, 0, 2, 1, {0x7C00, 0x03E0}}, {2, 0, 1, 1, {0x001F}}};
  std::vector<uint8_t> block = ExactBlock(BackgroundBlock(1, 3, 1, tiles));
  ConvertBkgToFormat(block.data(), block.size(), Rgb565(), "a.bkg");
  EXPECT_EQ(Words(block, 60, 3), (std::vector<uint16_t>{0xF800, 0x07C0, 0x001F}));
  // A format word other than 0 or 1 is left as stored rather than turned black.
  std::string unknown = BackgroundBlock(7, 3, 1, tiles);
  std::vector<uint8_t> other = ExactBlock(unknown);
  ConvertBkgToFormat(other.data(), other.size(), Rgb565(), "b.bkg");
  EXPECT_EQ(std::string(other.begin(), other.end()), unknown);
}

TEST(PictureConversion, DepthRemapsRawFramesAndTiledPicturesOnly) {
  std::vector<uint16_t> table = ShiftTable();
  std::string sprite =
      SpriteWriter().Raw(2, 1, 5, false, {1, 2}).RunLength(2, 1, {{0xC002, 7, 8}}).Bytes();
  std::vector<uint8_t> block = ExactBlock(sprite);
  RemapSpriteDepth(block.data(), block.size(), table.data(), "patch.spz");
  // The key goes with the pixels; the opaque word and the run-length frame stay.
  EXPECT_EQ(Words(block, 28, 4), (std::vector<uint16_t>{1005, 0, 1001, 1002}));
  EXPECT_EQ(Words(block, 36, 5), (std::vector<uint16_t>{5, 0xC002, 7, 8, 0}));

  std::vector<uint8_t> tiled = ExactBlock(TiledDepthBlock(2, 1, {{0, 0, 2, 1, {3, 4}}}));
  RemapZbufDepth(tiled.data(), tiled.size(), table.data(), "a.zbf");
  EXPECT_EQ(Words(tiled, 40, 2), (std::vector<uint16_t>{1003, 1004}));
  std::string compressed = CompressedDepthBlock({0xC001, 3, 0});
  std::vector<uint8_t> stream = ExactBlock(compressed);
  RemapZbufDepth(stream.data(), stream.size(), table.data(), "b.zbf");
  EXPECT_EQ(std::string(stream.begin(), stream.end()), compressed);
}

struct DamagedCase {
  const char* what;
  std::string bytes;
  const char* message;
};

TEST(PictureConversion, DamagedBlocksAreRefusedWithTheEntryNamed) {
  const uint32_t raw4x4 = SpriteWriter::FrameWord(4, 4, true);
  const uint32_t rows2 = SpriteWriter::FrameWord(4, 2, false);
  // One 100x100 frame that 2,000 more entries point at: each is in the block, all of them
  // together far beyond any real sprite's work.
  SpriteWriter shared;
  shared.Raw(100, 100, 0, true, std::vector<uint16_t>(10000, 1));
  for (int i = 0; i < 2000; ++i)
    shared.Entry(12 + 8 * 2001, SpriteWriter::FrameWord(100, 100, true));
  const DamagedCase cases[] = {
      {"a frame count past the table", SpriteWriter().Raw(1, 1, 0, 1, {0}).Count(50).Bytes(),
       "hero.spr"},
      {"a raw frame past the block", SpriteWriter().Words(raw4x4, {0, 1, 2}).Bytes(), "hero.spr"},
      {"a frame offset past the block", SpriteWriter().Entry(4000, raw4x4).Bytes(), "hero.spr"},
      {"a row without its end code", SpriteWriter().RunLength(4, 1, {{2}}, false).Bytes(),
       "does not end within its length"},
      {"a literal longer than its row", SpriteWriter().Words(rows2, {3, 0xC005, 1, 0}).Bytes(),
       "does not end within its length"},
      {"a row length of zero", SpriteWriter().Words(rows2, {0, 0, 0, 0}).Bytes(),
       "does not end within its length"},
      {"frames sharing their data without end", shared.Bytes(), "revisit their data"},
  };
  KanwaPixelFormat rgb565 = Rgb565();
  for (const DamagedCase& test : cases) {
    std::vector<uint8_t> block = ExactBlock(test.bytes);
    block[4] = 1;  // RGB555, so the conversion walks the frames
    ClearErrorText();
    EXPECT_THROW(ConvertSpriteToFormat(block.data(), block.size(), rgb565, "hero.spr"), Exception)
        << test.what;
    EXPECT_NE(strstr(KernelErrorText, test.message), nullptr)
        << test.what << ": " << KernelErrorText;
  }
}

TEST(PictureConversion, DamagedTiledPicturesAreRefused) {
  std::vector<uint16_t> table = ShiftTable();
  std::string tooManyTiles = BackgroundBlock(1, 1, 1, {{0, 0, 1, 1, {1}}});
  tooManyTiles[8] = 90;  // 90 tile records in a block of one
  std::string tooLarge = BackgroundBlock(1, 300, 300, {{0, 0, 1, 1, {1}}});
  for (const std::string& bytes : {tooManyTiles, tooLarge}) {
    std::vector<uint8_t> block = ExactBlock(bytes);
    ClearErrorText();
    EXPECT_THROW(ConvertBkgToFormat(block.data(), block.size(), Rgb565(), "a.bkg"), Exception);
    EXPECT_NE(strstr(KernelErrorText, "a.bkg"), nullptr) << KernelErrorText;
    memcpy(block.data(), "zbuf", 4);
    EXPECT_THROW(RemapZbufDepth(block.data(), block.size(), table.data(), "a.zbf"), Exception);
  }
}

// Seeded byte changes to sprites and pictures: every conversion finishes or refuses the block,
// and none touches a byte outside it (exactly sized blocks, ASan watches).
TEST(PictureConversion, MutatedBlocksConvertOrAreRefusedButStayInside) {
  std::vector<uint16_t> table = ShiftTable();
  const std::string sprite = SpriteWriter(1)
                                 .Raw(3, 2, 0x7C1F, false, {1, 2, 3, 4, 5, 6})
                                 .RunLength(5, 2, {{1, 0xC002, 7, 8, 0x8002, 9}, {0xC001, 4}})
                                 .Bytes();
  const std::string background =
      BackgroundBlock(1, 4, 2, {{0, 0, 2, 2, {1, 2, 3, 4}}, {2, 0, 2, 2, {5, 6, 7, 8}}});
  uint32_t seed = 7;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  KanwaPixelFormat rgb565 = Rgb565();
  int32_t refused = 0;
  for (int32_t round = 0; round < 600; ++round) {
    std::string bytes = round % 2 ? sprite : background;
    for (int32_t n = 0; n < 2; ++n)
      bytes[4 + (next() >> 8) % (bytes.size() - 4)] = char(next() >> 24);
    if (round % 2 == 0) bytes[4] = 1;  // keep the background RGB555, so it is converted
    std::vector<uint8_t> block = ExactBlock(bytes);
    try {
      if (round % 2) {
        ConvertSpriteToFormat(block.data(), block.size(), rgb565, "m.spr");
        RemapSpriteDepth(block.data(), block.size(), table.data(), "m.spz");
      } else {
        ConvertBkgToFormat(block.data(), block.size(), rgb565, "m.bkg");
        memcpy(block.data(), "zbuf", 4);
        RemapZbufDepth(block.data(), block.size(), table.data(), "m.zbf");
      }
    } catch (const Exception&) {
      ++refused;
      ClearErrorText();
    }
  }
  EXPECT_GT(refused, 0);
}

}  // namespace

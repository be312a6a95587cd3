// Software drawing of sprite frames into a view: keys, run-length rows, clipping, source
// rectangles, row limits, the bottom-up rows of the GL depth image and the drop shadow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/gr2d/kanwa/pixel_format.h"
#include "main/bitmapengine/sprite.h"
#include "tests/main/bitmapengine/sprite_fixture.h"

namespace {

constexpr uint16_t kKey = 0xF81F;
constexpr uint16_t kBack = 0x1234;

// A width x height pattern of distinct pixels with transparent holes and runs of equal pixels,
// so that skips, literals and repeats all cross the clip edges somewhere.
std::vector<uint16_t> Pattern(int32_t width, int32_t height, uint16_t transparent) {
  std::vector<uint16_t> pixels(size_t(width) * size_t(height));
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      uint16_t p = uint16_t(0x0841 * (x + 1) + 0x2000 * y + 3);
      if ((x + y) % 7 == 0 || (x > 2 && x < 5)) p = transparent;
      if (x >= 6 && x < 10) p = uint16_t(0x07E0 + y);  // a repeat run
      pixels[size_t(y) * width + x] = p;
    }
  return pixels;
}

TEST(SpriteBlit, AKeyedRawFrameLeavesThePictureWhereItHoldsTheKey) {
  const std::vector<uint16_t> pixels = {1, kKey, 2, kKey, kKey, 3};
  struct Case {
    bool opaque;
    std::vector<uint16_t> row0, row1;  // columns 1 to 3 of the picture
  } cases[] = {{false, {1, kBack, 2}, {kBack, kBack, 3}}, {true, {1, kKey, 2}, {kKey, kKey, 3}}};
  for (const Case& c : cases) {
    SpriteBlocks blocks;
    const Sprite& sprite = blocks.Attach(SpriteWriter().Raw(3, 2, kKey, c.opaque, pixels).Bytes());
    TestPicture picture(5, 3, kBack);
    sprite.Blit(picture.View(), 1, 1, 0);
    for (int32_t x = 0; x < 3; ++x) {
      EXPECT_EQ(picture.At(1 + x, 1), c.row0[x]) << c.opaque << " column " << x;
      EXPECT_EQ(picture.At(1 + x, 2), c.row1[x]) << c.opaque << " column " << x;
    }
    EXPECT_EQ(picture.At(0, 1), kBack);
    EXPECT_EQ(picture.At(4, 2), kBack);
    EXPECT_EQ(picture.At(1, 0), kBack);
  }
}

TEST(SpriteBlit, ARunLengthRowSkipsThenDrawsItsLiteralsAndRepeats) {
  SpriteBlocks blocks;
  const Sprite& sprite = blocks.Attach(
      SpriteWriter().RunLength(12, 1, {{5, 0xC002, 0xAAAA, 0xBBBB, 0x8003, 0xCCCC}}).Bytes());
  TestPicture picture(12, 1, kBack);
  sprite.Blit(picture.View(), 0, 0, 0);
  const std::vector<uint16_t> expected = {kBack,  kBack,  kBack,  kBack,  kBack, 0xAAAA,
                                          0xBBBB, 0xCCCC, 0xCCCC, 0xCCCC, kBack, kBack};
  EXPECT_EQ(picture.pixels, expected);
}

// Every position, inside and across each edge of a clip smaller than the picture, shows exactly
// the frame's visible pixels, for a keyed raw frame and the same frame run-length coded.
TEST(SpriteBlit, ClippedFramesShowExactlyTheirVisiblePixels) {
  constexpr int32_t kW = 13, kH = 6;
  const std::vector<uint16_t> pattern = Pattern(kW, kH, kKey);
  const std::string raw = SpriteWriter().Raw(kW, kH, kKey, false, pattern).Bytes();
  const std::string runs = SpriteWriter().RunLengthOf(kW, kH, pattern, kKey).Bytes();
  const int32_t clip[4] = {5, 4, 30, 20};
  struct Position {
    int32_t x, y;
  } positions[] = {{10, 8},
                   {-3, 8},
                   {1, 8},
                   {5, 8},
                   {20, 8},
                   {28, 8},
                   {30, 8},
                   {31, 8},
                   {10, 0},
                   {10, 2},
                   {10, 17},
                   {10, 20},
                   {10, 21},
                   {-2, 1},
                   {27, 18},
                   {-100, 8},
                   {10, -100},
                   {2000000000, 8},
                   {-2000000000, -2000000000}};
  for (const std::string* block : {&raw, &runs}) {
    SpriteBlocks blocks;
    const Sprite& sprite = blocks.Attach(*block);
    for (const Position& p : positions) {
      TestPicture picture(40, 30, kBack);
      SpriteView view = picture.View();
      view.clipLeft = clip[0], view.clipTop = clip[1], view.clipRight = clip[2];
      view.clipBottom = clip[3];
      const std::vector<uint16_t> expected = ExpectedPicture(picture, *block, 0, p.x, p.y, clip);
      sprite.Blit(view, p.x, p.y, 0);
      EXPECT_EQ(picture.pixels, expected)
          << (block == &raw ? "raw" : "run-length") << " at " << p.x << ", " << p.y;
    }
  }
}

TEST(SpriteBlit, RunsWiderThanTheFrameAreCutToItsWidth) {
  SpriteBlocks blocks;
  const Sprite& sprite = blocks.Attach(
      SpriteWriter().RunLength(4, 2, {{0xC006, 1, 2, 3, 4, 5, 6}, {2, 0x8009, 7}}).Bytes());
  TestPicture picture(8, 2, kBack);
  sprite.Blit(picture.View(), 1, 0, 0);
  const std::vector<uint16_t> expected = {kBack, 1,     2,     3, 4, kBack, kBack, kBack,
                                          kBack, kBack, kBack, 7, 7, kBack, kBack, kBack};
  EXPECT_EQ(picture.pixels, expected);
}

// A raw frame draws only the rectangle, its top-left at (x, y), cut to the frame; a run-length
// frame is drawn whole whatever the rectangle.
TEST(SpriteBlit, SourceRectanglesCutRawFramesOnly) {
  const std::vector<uint16_t> pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9};  // 3x3
  struct Case {
    const char* what;
    SpriteSourceRect rect;
    int32_t x, y;
    std::vector<uint16_t> expected;  // the 5x4 picture
  } cases[] = {
      {"inside", {1, 1, 2, 2}, 0, 0, {5, 6, 0, 0, 0, 8, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"one row", {0, 2, 3, 1}, 2, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 8, 9}},
      {"past the frame", {2, -1, 4, 3}, 1, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                               0, 3, 0, 0, 0, 0, 6, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SpriteBlocks blocks;
    const Sprite& sprite = blocks.Attach(SpriteWriter().Raw(3, 3, 0, true, pixels).Bytes());
    TestPicture picture(5, 4, 0);
    SpriteBlit how;
    how.source = &c.rect;
    sprite.Blit(picture.View(), c.x, c.y, 0, how);
    EXPECT_EQ(picture.pixels, c.expected) << c.what;
  }
  const std::string runs = SpriteWriter().RunLengthOf(3, 3, pixels, 0xFFFF).Bytes();
  SpriteBlocks blocks;
  const Sprite& sprite = blocks.Attach(runs);
  TestPicture picture(5, 4, 0);
  const SpriteSourceRect rect = {1, 1, 1, 1};
  SpriteBlit how;
  how.source = &rect;
  sprite.Blit(picture.View(), 1, 0, 0, how);
  const int32_t whole[4] = {0, 0, 4, 3};
  EXPECT_EQ(picture.pixels, ExpectedPicture(TestPicture(5, 4, 0), runs, 0, 1, 0, whole));
}

// Each screen row of a raw frame is cut to that row's limits when asked; run-length frames and
// draws that do not ask ignore them.
TEST(SpriteBlit, RowLimitsCutRawFramesRowByRow) {
  std::vector<uint16_t> pixels(6 * 3, 9);
  const BackgroundRowLimit limits[4] = {{0, 9}, {2, 3}, {4, 1}, {-5, 100}};
  struct Case {
    bool raw, obey;
    std::vector<uint16_t> expected;  // the 8x4 picture
  } cases[] = {
      {true, true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 0, 0, 0, 0,  //
                    0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 9, 9, 9, 9, 0}},
      {true, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 9, 9, 9, 9, 0,  //
                     0, 9, 9, 9, 9, 9, 9, 0, 0, 9, 9, 9, 9, 9, 9, 0}},
      {false, true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 9, 9, 9, 9, 0,  //
                     0, 9, 9, 9, 9, 9, 9, 0, 0, 9, 9, 9, 9, 9, 9, 0}},
  };
  for (const Case& c : cases) {
    SpriteBlocks blocks;
    const std::string bytes = c.raw ? SpriteWriter().Raw(6, 3, 0, true, pixels).Bytes()
                                    : SpriteWriter().RunLengthOf(6, 3, pixels, 0).Bytes();
    const Sprite& sprite = blocks.Attach(bytes);
    TestPicture picture(8, 4, 0);
    SpriteView view = picture.View();
    view.rowLimits = limits;
    view.rowLimitCount = 4;
    SpriteBlit how;
    how.rowLimits = c.obey;
    sprite.Blit(view, 1, 1, 0, how);
    EXPECT_EQ(picture.pixels, c.expected) << c.raw << c.obey;
  }
}

// The GL depth image holds screen row y in view row 479 - y.
TEST(SpriteBlit, BottomUpRowsLandInTheDepthImagesRowOrder) {
  for (bool raw : {true, false}) {
    SpriteBlocks blocks;
    const std::vector<uint16_t> pixels = {1, 2, 3, 4, 5, 6};  // 2x3
    const Sprite& sprite = blocks.Attach(raw ? SpriteWriter().Raw(2, 3, 0, true, pixels).Bytes()
                                             : SpriteWriter().RunLengthOf(2, 3, pixels, 0).Bytes());
    TestPicture picture(4, 480, 0);
    SpriteBlit how;
    how.bottomUp = true;
    sprite.Blit(picture.View(), 1, 0, 0, how);
    EXPECT_EQ(picture.At(1, 479), 1) << raw;
    EXPECT_EQ(picture.At(2, 479), 2) << raw;
    EXPECT_EQ(picture.At(1, 477), 5) << raw;
    EXPECT_EQ(picture.At(2, 477), 6) << raw;
    EXPECT_EQ(picture.At(1, 0), 0) << raw;
  }
}

TEST(SpriteBlit, FramesOutsideTheTableDrawNothing) {
  SpriteBlocks blocks;
  const Sprite& sprite = blocks.Attach(SpriteWriter().Raw(1, 1, 0, true, {5}).Bytes());
  TestPicture picture(2, 2, kBack);
  for (int32_t frame : {-1, 1, 1000}) sprite.Blit(picture.View(), 0, 0, frame);
  Sprite empty;
  empty.Blit(picture.View(), 0, 0, 0);
  EXPECT_EQ(picture.pixels, std::vector<uint16_t>(4, kBack));
}

// A frame of height 8 whose first three rows are fully covered: below them row y + 3 is halved
// from column 1, row y + 4 goes to 5/8 from column 2, row y + 5 to 3/4 from column 3.
TEST(SpriteBlit, TheShadowDarkensBelowAndRightOfTheFrame) {
  constexpr int32_t kW = 6;
  std::vector<std::vector<uint16_t>> rows(8);
  for (int32_t r = 0; r < 3; ++r) rows[size_t(r)] = {0x8000 | kW, 0x0001};
  struct Case {
    const char* what;
    uint16_t green;  // the screen format's green mask
    uint16_t half, fiveEighths, threeQuarters;
  } cases[] = {{"RGB565", 0x07E0, 0x7BEF, 0x94D2, 0xB5D6},
               {"RGB555", 0x03E0, 0x3DEF, 0x4A52, 0x5AD6}};
  for (const Case& c : cases) {
    if (c.green == 0x07E0)
      ScreenPixelFormat.SetLayout(2, 11, 5, 5, 6, 0, 5);
    else
      ScreenPixelFormat.SetLayout(2, 10, 5, 5, 5, 0, 5);
    SpriteBlocks blocks;
    const Sprite& sprite = blocks.Attach(SpriteWriter().RunLength(kW, 8, rows).Bytes());
    TestPicture picture(10, 12, 0xFFFF);
    sprite.BlitShadow(picture.View(), 2, 1, 0);
    for (int32_t y = 0; y < 12; ++y)
      for (int32_t x = 0; x < 10; ++x) {
        const int32_t row = y - 1, column = x - 2;
        uint16_t want = 0xFFFF;
        if (column >= 1 && column < kW && row == 3) want = c.half;
        if (column >= 2 && column < kW && row == 4) want = c.fiveEighths;
        if (column >= 3 && column < kW && row == 5) want = c.threeQuarters;
        EXPECT_EQ(picture.At(x, y), want) << c.what << " at " << x << ", " << y;
      }
  }
  SpriteBlocks blocks;
  const Sprite& raw =
      blocks.Attach(SpriteWriter().Raw(2, 8, 0, true, std::vector<uint16_t>(16, 1)).Bytes());
  TestPicture picture(4, 10, 0xFFFF);
  raw.BlitShadow(picture.View(), 0, 0, 0);
  EXPECT_EQ(picture.pixels, std::vector<uint16_t>(40, 0xFFFF)) << "raw frames get no shadow";
}

}  // namespace

/*
 * Draws on small in-memory canvases and compares the resulting pixels with pictures or values
 * worked out by hand. The canvas tests cover fills, images, masks, region copies and lines, mainly
 * where clipping cuts them. The span tests call the row routines underneath directly and check
 * them against simple loops or known rows. Each test builds its own canvases and images, so none
 * depends on the order in which they run.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/gr2d/kanwa/spans.h"
#include "core/rdzen/sterta.h"
#include "tests/core/gr2d/canvas_fixtures.h"

namespace {

// Which pixels of a canvas hold `value`, as rows of '#' and '.'.
std::vector<std::string> Picture(const OwnedCanvas& c, uint16_t value) {
  std::vector<std::string> rows;
  for (int32_t y = 0; y < c.canvas.height; ++y) {
    std::string row;
    for (int32_t x = 0; x < c.canvas.width; ++x) row += c.At16(x, y) == value ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

// The canvas is 6 by 4. The cases that lie wholly outside touch the edge exactly, such as x = -3
// with width 3, whose end is column 0, so a clip that is off by one would draw something.
TEST(Blit, FillRectClipsAtEveryEdge) {
  struct Case {
    const char* name;
    int x, y, w, h;
    std::vector<std::string> expected;
  } cases[] = {
      {"inside", 1, 1, 2, 2, {"......", ".##...", ".##...", "......"}},
      {"left", -2, 1, 3, 1, {"......", "#.....", "......", "......"}},
      {"top", 4, -3, 1, 4, {"....#.", "......", "......", "......"}},
      {"right", 4, 2, 9, 1, {"......", "......", "....##", "......"}},
      {"bottom", 0, 3, 2, 9, {"......", "......", "......", "##...."}},
      {"all", -9, -9, 99, 99, {"######", "######", "######", "######"}},
      {"left of", -3, 0, 3, 4, {"......", "......", "......", "......"}},
      {"above", 0, -4, 6, 4, {"......", "......", "......", "......"}},
      {"past right", 6, 0, 3, 4, {"......", "......", "......", "......"}},
      {"past bottom", 0, 4, 6, 4, {"......", "......", "......", "......"}},
      {"empty", 1, 1, 0, 3, {"......", "......", "......", "......"}},
  };
  for (const Case& t : cases) {
    // A fresh canvas for each case keeps one case's pixels out of the next picture.
    OwnedCanvas c(6, 4, Rgb565());
    c.canvas.FillRect(t.x, t.y, t.w, t.h, 0x1234);
    EXPECT_EQ(Picture(c, 0x1234), t.expected) << t.name;
  }
}

TEST(Blit, ClipRectangleAndOriginApply) {
  OwnedCanvas c(6, 4, Rgb565());
  c.canvas.SetClip(1, 1, 4, 2);
  c.canvas.originX = 2;
  c.canvas.originY = -1;
  // The origin moves the rectangle to (-1, -1), and it still covers the canvas, so the clip alone
  // shapes the result. The clip stays in canvas pixels: moved by the origin as well, it would
  // start at column 3 and row 0.
  c.canvas.FillRect(-3, 0, 9, 9, 0x1234);
  EXPECT_EQ(Picture(c, 0x1234), (std::vector<std::string>{"......", ".####.", ".####.", "......"}));
}

TEST(Blit, ClearIgnoresClipAndOriginAndKeepsPadding) {
  OwnedCanvas c(3, 2, Rgb565(), 2);
  // An empty clip would stop any clipped drawing, so the full picture below shows that Clear does
  // not consult it.
  c.canvas.SetClip(0, 0, 0, 0);
  c.canvas.originX = 5;
  c.canvas.Clear(0xABCD);
  EXPECT_EQ(Picture(c, 0xABCD), (std::vector<std::string>{"###", "###"}));
  // A row is 3 pixels of 2 bytes, so byte 6 is the first spare byte of the first row.
  EXPECT_EQ(c.memory[6], 0);  // the pitch's spare bytes are not rows
}

TEST(Blit, RemapRectUsesTheTable) {
  OwnedCanvas c(4, 1, Rgb565());
  c.canvas.Clear(0xFFFF);
  // This table turns white, 0xFFFF, into 0xFFE0: red and green stay full and the five blue bits go
  // to zero.
  ColourTable* table = MakeColourTableRgb(c.canvas.format, nullptr, 1, 0, 1, 0, 0, 0);
  c.canvas.RemapRect(1, 0, 2, 1, table);
  // A null table must leave the row alone, including the two pixels already remapped.
  c.canvas.RemapRect(0, 0, 4, 1, nullptr);
  EXPECT_EQ(Picture(c, 0xFFE0), (std::vector<std::string>{".##."}));
  Sterta::Free(table);
}

TEST(Blit, GetImageHalfOutsideKeepsFullHeaderAndOldPixels) {
  OwnedCanvas c(4, 4, Rgb565());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) c.canvas.PutPixel(x, y, uint32_t(y * 16 + x));
  // The image is made with key 7 so that the key of 0 checked below shows GetImage rewriting the
  // header.
  OwnedImage img(4, 2, 2, 7);
  for (int i = 0; i < 8; ++i) img.Pixels16()[i] = 0xEEEE;
  // Columns -2 and -1 lie off the canvas, so the first two pixels of each image row keep 0xEEEE.
  // The other two receive canvas columns 0 and 1 of rows 1 and 2, whose values are y * 16 + x,
  // hence 16, 17, 32 and 33.
  c.canvas.GetImage(-2, 1, 4, 2, img.image);
  EXPECT_EQ(img.image->width, 4);
  EXPECT_EQ(img.image->height, 2);
  EXPECT_EQ(img.image->bytesPerPixel, 2);
  EXPECT_EQ(img.image->key, 0);
  const uint16_t expected[8] = {0xEEEE, 0xEEEE, 16, 17, 0xEEEE, 0xEEEE, 32, 33};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(img.Pixels16()[i], expected[i]) << i;
}

TEST(Blit, PutImageOpaqueAndKeyedClipTheSource) {
  OwnedImage img(3, 2, 2, 5);
  const uint16_t pixels[6] = {1, 5, 3, 4, 5, 6};
  for (int i = 0; i < 6; ++i) img.Pixels16()[i] = pixels[i];
  OwnedCanvas opaque(4, 2, Rgb565()), keyed(4, 2, Rgb565());
  keyed.canvas.Clear(9);
  // Placed at -1, the image loses its first column and shows 5 3 over 5 6. The key value 5 is
  // drawn like any other pixel here.
  opaque.canvas.PutImage(-1, 0, img.image);
  // Placed at 2, the image loses its last column. The remaining key pixels leave the background 9
  // in column 3.
  keyed.canvas.PutImageKeyed(2, 0, img.image);
  const uint16_t wantOpaque[8] = {5, 3, 0, 0, 5, 6, 0, 0};
  const uint16_t wantKeyed[8] = {9, 9, 1, 9, 9, 9, 4, 9};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(opaque.At16(i % 4, i / 4), wantOpaque[i]) << i;
    EXPECT_EQ(keyed.At16(i % 4, i / 4), wantKeyed[i]) << i;
  }
}

TEST(Blit, KeyedImageOfOnlyKeyChangesNothing) {
  OwnedImage img(2, 2, 2, 0x1111);
  for (int i = 0; i < 4; ++i) img.Pixels16()[i] = 0x1111;
  OwnedCanvas c(2, 2, Rgb565());
  c.canvas.Clear(0x2222);
  c.canvas.PutImageKeyed(0, 0, img.image);
  EXPECT_EQ(Picture(c, 0x2222), (std::vector<std::string>{"##", "##"}));
}

TEST(Blit, KeyOutsideSixteenBitsMatchesNoPixel) {
  // -1 is no 16-bit pixel value: white (0xFFFF) is drawn like every other pixel.
  OwnedImage img(2, 1, 2, -1);
  img.Pixels16()[0] = 0xFFFF;
  img.Pixels16()[1] = 0x1234;
  OwnedCanvas c(2, 1, Rgb565());
  c.canvas.PutImageKeyed(0, 0, img.image);
  EXPECT_EQ(c.At16(0, 0), 0xFFFF);
  EXPECT_EQ(c.At16(1, 0), 0x1234);
  uint16_t row[2] = {7, 7};
  const uint16_t src[2] = {0, 0xF81F};
  // The low 16 bits of this key equal the second pixel. The key has to be compared at full width,
  // since cutting it to 16 bits would wrongly skip that pixel.
  CopySpanKeyed16(row, src, 2, 0x1F81F);
  EXPECT_EQ(row[0], 0);
  EXPECT_EQ(row[1], 0xF81F);
}

TEST(Blit, ImagesOfAnotherPixelSizeAreNotDrawnAsPixels) {
  // This image has one byte per pixel. Read as 16-bit pixels, its rows would be twice as long as
  // the data they hold.
  OwnedImage mask(2, 1, 1, 0);
  mask.image->Pixels()[0] = 15;
  OwnedCanvas c(2, 1, Rgb565());
  c.canvas.PutImage(0, 0, mask.image);
  c.canvas.PutImageKeyed(0, 0, mask.image);
  EXPECT_EQ(Picture(c, 0), (std::vector<std::string>{"##"}));
}

TEST(Blit, MaskDrawsColourOn16And32BitCanvases) {
  OwnedImage mask(3, 1, 1, 2);
  const uint8_t m[3] = {1, 2, 9};
  for (int i = 0; i < 3; ++i) mask.image->Pixels()[i] = m[i];
  OwnedCanvas c16(3, 1, Rgb565()), c32(3, 1, Argb8888());
  // A mask byte equal to the key, 2, leaves a gap, and other bytes draw the given colour whatever
  // their value, so 1 and 9 look the same.
  c16.canvas.PutImageMask(0, 0, mask.image, 0x7777);
  c32.canvas.PutImageMask(0, 0, mask.image, 0xAABBCCDD);
  EXPECT_EQ(Picture(c16, 0x7777), (std::vector<std::string>{"#.#"}));
  EXPECT_EQ(c32.canvas.GetPixel(0, 0), 0xAABBCCDDu);
  EXPECT_EQ(c32.canvas.GetPixel(1, 0), 0u);
  EXPECT_EQ(c32.canvas.GetPixel(2, 0), 0xAABBCCDDu);
  OwnedImage wide(1, 1, 2, 0);
  c16.canvas.PutImageMask(1, 0, wide.image, 0x7777);  // a 2-byte mask is not provided
  EXPECT_EQ(c16.At16(1, 0), 0);
}

TEST(Blit, CopyRegionClipsBothCanvases) {
  OwnedCanvas source(3, 3, Rgb565()), target(4, 4, Rgb565());
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) source.canvas.PutPixel(x, y, uint32_t(1 + y * 3 + x));
  // The copy starts at source column -1, so target column 0 stays untouched and source column 0
  // lands in column 1. Only source rows 1 and 2 exist below the start, so the target's last two
  // rows stay 0.
  target.canvas.CopyRegion(0, 0, source.canvas, -1, 1, 4, 4);
  const uint16_t want[16] = {0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(target.At16(i % 4, i / 4), want[i]) << i;
  OwnedCanvas other(3, 3, Argb8888());
  target.canvas.CopyRegion(0, 0, other.canvas, 0, 0, 3, 3);  // pixel sizes differ
  EXPECT_EQ(target.At16(1, 0), 4);
}

TEST(Blit, LinesClipDrawEndsAndSinglePoints) {
  OwnedCanvas c(640, 8, Rgb565());
  c.canvas.DrawLine(-10, 5, 700, 5, 1);
  int count = 0;
  // Row 5 is counted now because the long diagonal drawn later overwrites (5, 5).
  for (int x = 0; x < 640; ++x) count += c.At16(x, 5) == 1;
  EXPECT_EQ(count, 640);
  c.canvas.DrawLine(3, -5, 9, -1, 2);  // both above
  c.canvas.DrawLine(100, 2, 100, 2, 3);
  // Both lengths are 200000, and their product would not fit in 32 bits. The line crosses the
  // canvas where x equals y, so the 8 rows give 8 pixels.
  c.canvas.DrawLine(-100000, -100000, 100000, 100000, 4);  // far outside: no overflow
  int others = 0, fours = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 640; ++x) {
      others += c.At16(x, y) == 2;
      fours += c.At16(x, y) == 4;
    }
  EXPECT_EQ(others, 0);
  EXPECT_EQ(c.At16(100, 2), 3);
  EXPECT_EQ(fours, 8);
  EXPECT_EQ(c.At16(7, 7), 4);
}

TEST(Blit, BresenhamShape) {
  OwnedCanvas c(5, 3, Rgb565());
  // At x = 3 and x = 1 the exact y is 1.5 and 0.5, halfway between rows. The expected picture
  // takes the smaller y both times, which fixes the tie rule for a line drawn from right to left.
  c.canvas.DrawLine(4, 2, 0, 0, 1);
  EXPECT_EQ(Picture(c, 1), (std::vector<std::string>{"##...", "..##.", "....#"}));
  KanwaPixelFormat rgb332;
  rgb332.SetLayout(1, 5, 3, 2, 3, 0, 2);
  OwnedCanvas bytes(3, 3, rgb332);
  // With one byte per pixel and 3 per row, the points (0, 2), (1, 1) and (2, 0) are bytes 6, 4 and
  // 2.
  bytes.canvas.DrawLine(0, 2, 2, 0, 9);
  EXPECT_EQ(bytes.memory[6], 9);
  EXPECT_EQ(bytes.memory[4], 9);
  EXPECT_EQ(bytes.memory[2], 9);
}

TEST(Spans, FillCopyKeyedRemap) {
  uint16_t row[5] = {1, 2, 3, 4, 5};
  // The value is wider than a pixel and must be cut to its low 16 bits, 9. The neighbours on both
  // sides keep 1 and 5.
  FillSpan16(row + 1, 3, 0x10009);
  EXPECT_EQ(row[0], 1);
  EXPECT_EQ(row[3], 9);
  EXPECT_EQ(row[4], 5);
  uint8_t bytes[4] = {};
  FillSpan8(bytes, 3, 0x1FF);
  EXPECT_EQ(bytes[2], 0xFF);
  EXPECT_EQ(bytes[3], 0);
  const uint16_t src[5] = {7, 0, 8, 0, 6};
  // The row holds 1 9 9 9 5 at this point, and the two zero pixels of the source let the 9s
  // beneath them stay.
  CopySpanKeyed16(row, src, 5, 0);
  const uint16_t keyed[5] = {7, 9, 8, 9, 6};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(row[i], keyed[i]);
  // The target starts one pixel after the source. A plain ascending copy would spread the first 7
  // along the row, while a correct one brings the old row[2], 8, to row[3].
  CopySpan16(row + 1, row, 3);  // odd count, unaligned start, overlapping
  EXPECT_EQ(row[3], 8);
  std::vector<uint16_t> table(65536);
  for (size_t i = 0; i < table.size(); ++i) table[i] = uint16_t(i + 1);
  // The table needs an entry for each 16-bit value. Both leading 7s become 8, and row[2] lies past
  // the count and stays 9.
  RemapSpan16(row, 2, table.data());
  EXPECT_EQ(row[0], 8);
  EXPECT_EQ(row[1], 8);
  EXPECT_EQ(row[2], 9);
}

TEST(Spans, LongSpansMatchPixelByPixel) {
  // The counts sit just below, at and above 8 and 32, where code that handles several pixels at
  // once changes to its leftover loop. Offset 1 adds a start that is not aligned to such a group.
  for (int32_t count : {0, 1, 7, 8, 9, 31, 32, 33, 100}) {
    for (int offset : {0, 1}) {
      std::vector<uint16_t> from(120), to(120), want(120);
      for (size_t i = 0; i < from.size(); ++i) {
        from[i] = i % 3 == 0 ? 0xF81F : uint16_t(i * 977);
        to[i] = want[i] = uint16_t(i);
      }
      for (int32_t i = 0; i < count; ++i)
        if (from[size_t(offset + i)] != 0xF81F) want[size_t(offset + i)] = from[size_t(offset + i)];
      CopySpanKeyed16(to.data() + offset, from.data() + offset, count, 0xF81F);
      // Whole buffers are compared, so a write before or after the span fails too.
      EXPECT_EQ(to, want) << count << "+" << offset;
      for (uint16_t value : {uint16_t(0x1234), uint16_t(0x5A5A)}) {
        std::fill(want.begin() + offset, want.begin() + offset + count, value);
        FillSpan16(to.data() + offset, count, value);
        EXPECT_EQ(to, want) << count << "+" << offset;
      }
    }
  }
}

// Rectangles match row-by-row spans, written downwards and upwards, keyed and opaque, for
// widths below, at and past one vector with a ragged end.
TEST(Spans, RectanglesMatchTheirRows) {
  constexpr int32_t kPitch = 40, kRows = 6;
  for (int32_t count : {0, 3, 8, 13, 33}) {
    for (bool upwards : {false, true}) {
      // The second key is no 16-bit value, so with it the keyed copy has to behave as an opaque
      // one.
      for (uint32_t key : {0xF81Fu, 0x1F81Fu}) {
        std::vector<uint16_t> from(size_t(kPitch) * kRows), to(from.size()), want(from.size());
        for (size_t i = 0; i < from.size(); ++i) {
          from[i] = i % 5 < 2 ? 0xF81F : uint16_t(i * 977);
          to[i] = want[i] = uint16_t(i);
        }
        // Writing upwards starts in the last row with a negative stride: 5 * 40 + 1 = 201, then
        // 161, and so on. The target begins at column 1 and the source at column 2, so the two are
        // aligned differently.
        const int64_t stride = upwards ? -kPitch : kPitch;
        const size_t first = upwards ? size_t(kRows - 1) * kPitch + 1 : 1;
        for (int32_t r = 0; r < kRows; ++r)
          CopySpanKeyed16(want.data() + int64_t(first) + r * stride,
                          from.data() + 2 + int64_t(r) * kPitch, count, key);
        CopyRectKeyed16(to.data() + first, stride, from.data() + 2, kPitch, count, kRows, key);
        EXPECT_EQ(to, want) << count << (upwards ? " up" : " down") << " key " << key;
      }
      // The source is all 5 and the target all 0, so the comparison shows exactly which cells were
      // written.
      std::vector<uint16_t> from(size_t(kPitch) * kRows, 5), to(from.size()), want(from.size());
      for (int32_t r = 0; r < kRows; ++r)
        std::fill_n(want.begin() + int64_t(upwards ? kRows - 1 - r : r) * kPitch, count,
                    uint16_t(5));
      CopyRect16(to.data() + (upwards ? (kRows - 1) * kPitch : 0), upwards ? -kPitch : kPitch,
                 from.data(), kPitch, count, kRows);
      EXPECT_EQ(to, want) << count;
    }
  }
}

TEST(Blit, FullWidthImagesAndFillsOverWholeRows) {
  OwnedImage img(4, 3, 2, 0);
  for (int i = 0; i < 12; ++i) img.Pixels16()[i] = uint16_t(100 + i);
  OwnedCanvas c(4, 4, Rgb565());
  // Image rows 0 and 1 land in canvas rows 2 and 3 and the third is cut, so the last canvas pixel
  // is 100 + 7.
  c.canvas.PutImage(0, 2, img.image);  // rows back to back, cut at the bottom
  EXPECT_EQ(c.At16(0, 1), 0);
  EXPECT_EQ(c.At16(0, 2), 100);
  EXPECT_EQ(c.At16(3, 3), 107);
  // Filling one full row must stop at its end and leave the image in row 2 alone.
  c.canvas.FillRect(0, 1, 4, 1, 7);
  EXPECT_EQ(c.At16(3, 1), 7);
  EXPECT_EQ(c.At16(0, 2), 100);
}

TEST(Spans, RunLengthRowsDrawWholeOrClipped) {
  // Skip 5, literal of 2, repeat of 3, end.
  const uint16_t codes[] = {5, 0xC002, 0xA, 0xB, 0x8003, 0xC, 0};
  std::vector<uint16_t> row(12, 0);
  // The count returned includes the closing 0, so a caller can step to the next row's codes.
  int32_t used = RunLengthSpan16(row.data(), codes, 7, 0, 12);
  EXPECT_EQ(used, 7);
  const std::vector<uint16_t> whole = {0, 0, 0, 0, 0, 0xA, 0xB, 0xC, 0xC, 0xC, 0, 0};
  EXPECT_EQ(row, whole);
  std::vector<uint16_t> part(3, 0);
  // The window opens inside the literal, so its first pixel is dropped and the repeat is cut after
  // two.
  RunLengthSpan16(part.data(), codes, 7, 6, 3);  // columns 6 to 8
  EXPECT_EQ(part, (std::vector<uint16_t>{0xB, 0xC, 0xC}));
  std::vector<uint16_t> cut(12, 0);
  // Only one of the literal's two pixels lies within the 3 words given. Not even that one is
  // drawn, and the count stops at 2.
  EXPECT_EQ(RunLengthSpan16(cut.data(), codes, 3, 0, 12), 2);  // literal runs past the data
  EXPECT_EQ(cut, std::vector<uint16_t>(12, 0));
}

}  // namespace

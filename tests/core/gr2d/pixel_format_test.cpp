/*
 * Checks pixel formats and the code that builds on them, from single colours up to whole canvases.
 * A format turns 8-bit levels into pixel values by shift and mask, or by a search when it has a
 * palette. Colour tables then map each pixel value of one format to an adjusted value of the same
 * format, while converters carry rows of pixels from one format to another. The canvas cases at
 * the end cover clipping and addressing for pixels of one to four bytes. Each test builds its own
 * formats and buffers, so order does not matter.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/gr2d/kanwa/colour_table.h"
#include "core/gr2d/kanwa/font.h"
#include "core/gr2d/kanwa/pixel_converter.h"
#include "core/rdzen/sterta.h"
#include "tests/core/gr2d/canvas_fixtures.h"

namespace {

// A derived shift moves an 8-bit level straight to its channel, and the mask then drops the low
// bits. Red 168 (0xA8) << 8 gives 0xA800 and green 84 (0x54) << 3 gives 0x02A0, together 0xAAA0.
// Blue has to move down instead, 255 >> 3 = 31, hence the right-shift flag.
TEST(PixelFormat, Rgb565MapsAndDerivesShifts) {
  KanwaPixelFormat f = Rgb565();
  EXPECT_EQ(f.red.mask, 0xF800u);
  EXPECT_EQ(f.green.mask, 0x07E0u);
  EXPECT_EQ(f.blue.mask, 0x001Fu);
  EXPECT_EQ(f.red.derivedShift, 8u);
  EXPECT_EQ(f.green.derivedShift, 3u);
  EXPECT_EQ(f.blue.derivedShift, 3u | KanwaChannel::kRightShiftFlag);
  EXPECT_EQ(f.MapRgb(255, 255, 255, 0), 0xFFFFu);
  EXPECT_EQ(f.MapRgb(168, 84, 0, 0), 0xAAA0u);
  EXPECT_EQ(f.namedColours[kColourBrown], 0xAAA0u);
  EXPECT_EQ(f.namedColours[kColourWhite], 0xFFFFu);
  // The way back does not fill the low bits: 31 << 3 is 248, not 255.
  EXPECT_EQ(f.blue.Level(0x001F), 248u);
}

// Red starts at bit 32, past the 32-bit word, and blue has zero bits. Both must end with an empty
// mask, so white keeps only its green part, 0xFF00.
TEST(PixelFormat, ChannelsWithoutBitsOrPastTheWordGiveNothing) {
  KanwaPixelFormat f;
  f.SetLayout(4, 32, 8, 8, 8, 0, 0);
  EXPECT_EQ(f.red.mask, 0u);
  EXPECT_EQ(f.blue.mask, 0u);
  EXPECT_EQ(f.MapRgb(255, 255, 255, 255), 0xFF00u);
}

TEST(PixelFormat, AlphaComesFromAlphaByteForNamedColours) {
  KanwaPixelFormat f = Argb8888();
  f.alphaByte = 0x80;
  // Named colours are stored values, so a changed alphaByte reaches them through Prepare.
  f.Prepare();
  EXPECT_EQ(f.namedColours[kColourYellow], 0x80FFFF54u);
  // The extra bits are applied while mapping, so this needs no new Prepare.
  f.orMask = 0x01000000;
  EXPECT_EQ(f.MapRgb(0, 0, 0, 0), 0x01000000u);
}

// A one-byte format with four palette bytes per entry: red, green, blue and one left at zero. The
// format points into this object's own array, so a copied PaletteFormat would still read the
// original's palette.
struct PaletteFormat {
  uint8_t palette[1024] = {};
  KanwaPixelFormat format;
  PaletteFormat() {
    format.Clear();
    format.bytesPerPixel = 1;
    format.palette = palette;
  }
  void Set(int i, uint8_t r, uint8_t g, uint8_t b) {
    palette[4 * i] = r;
    palette[4 * i + 1] = g;
    palette[4 * i + 2] = b;
  }
};

// Black returns entry 0 at once, although entry 12 is the real black here. Red 110 is 10 away from
// both 100 and 120, and the lower index, 7, wins. Entry 0 was overwritten, so the first 250 grey
// is entry 1.
TEST(PixelFormat, PaletteSearchFindsNearestAndKeepsLowerOnTies) {
  PaletteFormat p;
  for (int i = 0; i < 256; ++i) p.Set(i, 250, 250, 250);
  p.Set(0, 10, 200, 10);  // entry 0 is not black
  p.Set(7, 100, 0, 0);
  p.Set(9, 120, 0, 0);
  p.Set(12, 0, 0, 0);
  EXPECT_EQ(p.format.MapRgb(0, 0, 0, 0), 0u);    // black never searches
  EXPECT_EQ(p.format.MapRgb(110, 0, 0, 0), 7u);  // equally near 7 and 9
  EXPECT_EQ(p.format.MapRgb(120, 0, 0, 0), 9u);  // exact match
  EXPECT_EQ(p.format.MapRgb(250, 250, 250, 0), 1u);
}

TEST(PixelFormat, ParseColourTable) {
  KanwaPixelFormat f = Rgb565();
  struct Case {
    const char* text;
    uint32_t expected;
  } cases[] = {
      {"10,20", 0xFFFF},    // too few numbers: white
      {"255,0,0", 0xF800},  // pure red
      {"256,0,0", 0x0000},  // wraps
      {"-1,0,0", 0xF800},   // wraps to 255, not a negative level
      {"0,255,0,7", 0x07E0},
  };
  for (const Case& c : cases) EXPECT_EQ(f.ParseColour(c.text), c.expected) << c.text;
}

// A table takes 4 bytes plus one entry per pixel value: 65536 * 2 + 4 = 0x20004, or 256 + 4 = 260.
// Three-byte pixels get no table, and the caller's pointer comes back as it was, null included.
TEST(ColourTable, SizesByPixelSize) {
  KanwaPixelFormat f = Rgb565();
  EXPECT_EQ(ColourTableSize(f), 0x20004);
  f.bytesPerPixel = 1;
  EXPECT_EQ(ColourTableSize(f), 260);
  f.bytesPerPixel = 3;
  EXPECT_EQ(ColourTableSize(f), 0);
  ColourTable dummy{};
  EXPECT_EQ(MakeColourTable(f, &dummy, 2.0, 0.0), &dummy);
  EXPECT_EQ(MakeColourTable(f, nullptr, 2.0, 0.0), nullptr);
}

// One pair of numbers serves all three channels, while three pairs go to red, green and blue in
// turn. The tables are heap blocks that the caller must free.
TEST(ColourTable, HalvesRemovesBlueAndSaturates) {
  KanwaPixelFormat f = Rgb565();
  ColourTable* half = ParseColourTable(f, "0.5 0", nullptr);
  ColourTable* noBlue = ParseColourTable(f, "1 0,1 0,0 0", nullptr);
  ColourTable* twice = MakeColourTable(f, nullptr, 2.0, 0.0);
  EXPECT_EQ(half->size, 0x20004u);
  EXPECT_EQ(Sterta::BlockSize(half), size_t(0x20004));
  const uint16_t white = 0xFFFF;
  // White in 565 has levels 248, 252 and 248, not 255, so the halves are 124, 126 and 124.
  EXPECT_EQ(half->Entries16()[white], f.MapRgb(124, 126, 124, 0));
  EXPECT_EQ(noBlue->Entries16()[white], 0xFFE0);
  EXPECT_EQ(noBlue->Entries16()[0x1234], 0x1234 & 0xFFE0);
  const uint16_t mid = uint16_t(f.MapRgb(128, 128, 136, 0));
  // Doubling 128, 128 and 136 passes 255 and must stop there; wrapping would turn a bright pixel
  // dark.
  EXPECT_EQ(twice->Entries16()[mid], 0xFFFF);
  EXPECT_EQ(twice->Entries16()[f.MapRgb(64, 0, 0, 0)], f.MapRgb(128, 0, 0, 0));
  Sterta::Free(half);
  Sterta::Free(noBlue);
  Sterta::Free(twice);
}

// Converting NaN to an integer is undefined in C++, so such a level must be settled before the
// cast.
TEST(ColourTable, NotANumberGivesBlack) {
  KanwaPixelFormat f = Rgb565();
  ColourTable* table = ParseColourTable(f, "nan 0", nullptr);
  EXPECT_EQ(table->Entries16()[0xFFFF], 0u);
  Sterta::Free(table);
}

// Entry 1 has level 200, halved to 100, and the result is the index of the palette entry that
// matches it, 2.
TEST(ColourTable, PaletteFormatsUseTheEntryLevels) {
  PaletteFormat p;
  p.Set(1, 200, 200, 200);
  p.Set(2, 100, 100, 100);
  ColourTable* half = MakeColourTable(p.format, nullptr, 0.5, 0.0);
  EXPECT_EQ(half->size, 260u);
  EXPECT_EQ(half->Entries8()[1], 2);
  Sterta::Free(half);
}

// Set takes the target format first, then the source. The 24-bit pixels lie in memory as blue,
// green, red.
TEST(PixelConverter, ConvertsBetweenLayouts) {
  KanwaPixelFormat rgb24, rgb555;
  rgb24.SetLayout(3, 16, 8, 8, 8, 0, 8);
  rgb555.SetLayout(2, 10, 5, 5, 5, 0, 5);
  PixelConverter toRgb565, toArgb, to555;
  toRgb565.Set(Rgb565(), rgb24);
  toArgb.Set(Argb8888(), Rgb565());
  to555.Set(rgb555, Rgb565());
  const uint8_t bgr[6] = {0x00, 0x00, 0xFF, 0x54, 0xA8, 0xA8};  // red, then lgray-ish
  uint16_t out565[2];
  toRgb565.Convert(out565, bgr, 2);
  EXPECT_EQ(out565[0], 0xF800);
  EXPECT_EQ(out565[1], Rgb565().MapRgb(0xA8, 0xA8, 0x54, 0));
  uint32_t outArgb[2];
  toArgb.Convert(outArgb, out565, 2);
  EXPECT_EQ(outArgb[0], 0x00F80000u);  // 5-bit red in the top of the level; alpha 0
  uint16_t out555;
  to555.Convert(&out555, out565, 1);
  EXPECT_EQ(out555, 0x7C00);
}

TEST(PixelConverter, PaletteSourceAndInPlace) {
  PaletteFormat p;
  p.Set(3, 255, 255, 255);
  PixelConverter c;
  c.Set(Argb8888(), p.format);
  const uint8_t indexes[2] = {3, 0};
  uint32_t out[2];
  c.Convert(out, indexes, 2);
  EXPECT_EQ(out[0], 0x00FFFFFFu);
  EXPECT_EQ(out[1], 0u);

  // 32-bit to 16-bit in the same memory.
  PixelConverter down;
  // Shrinking in place works from front to back: pixel 1 is written to bytes 2-3 and read from
  // bytes 4-7, so no unread pixel is overwritten.
  down.Set(Rgb565(), Argb8888());
  uint32_t words[2] = {0x00FF0000u, 0x000000FFu};
  down.Convert(words, words, 2);
  uint16_t result[2];
  memcpy(result, words, 4);
  EXPECT_EQ(result[0], 0xF800);
  EXPECT_EQ(result[1], 0x001F);
}

// Filling in pixels, size and format by hand does not open the clip. Until it is set, drawing
// changes nothing, even at a valid position.
TEST(Canvas, ResetLeavesAnEmptyClip) {
  Kanwa k;
  k.Reset();
  EXPECT_EQ(k.clipRight, -1);
  EXPECT_EQ(k.clipBottom, -1);
  EXPECT_EQ(k.glyphMode, 1);
  EXPECT_EQ(k.tagSwitch, 1);
  EXPECT_EQ(k.font, BuiltinFont());
  uint16_t pixel = 0;
  k.pixels = reinterpret_cast<uint8_t*>(&pixel);
  k.width = k.height = 1;
  k.format = Rgb565();
  k.PutPixel(0, 0, 0x1234);
  k.FillRect(0, 0, 1, 1, 0x1234);
  EXPECT_EQ(pixel, 0);
  EXPECT_EQ(k.GetPixel(0, 0), 0u);
}

TEST(Canvas, AttachSetsClipAndTextColour) {
  OwnedCanvas c(8, 4, Rgb565());
  EXPECT_EQ(c.canvas.clipRight, 7);
  EXPECT_EQ(c.canvas.clipBottom, 3);
  EXPECT_EQ(c.canvas.textColour, 0xFFFFu);
}

// Corners may come in any order and are inclusive. Each call starts from the whole canvas rather
// than the previous clip, as the third case grows back to 0..9. A rectangle wholly outside becomes
// 0, 0, -1, -1.
TEST(Canvas, SetClipSortsCutsAndEmpties) {
  OwnedCanvas c(10, 10, Rgb565());
  struct Case {
    int x1, y1, x2, y2;
    int left, top, right, bottom;
  } cases[] = {
      {2, 3, 5, 6, 2, 3, 5, 6},     {5, 6, 2, 3, 2, 3, 5, 6},     {-5, -5, 20, 20, 0, 0, 9, 9},
      {-9, 2, -1, 4, 0, 0, -1, -1}, {2, -9, 4, -1, 0, 0, -1, -1}, {12, 2, 15, 4, 0, 0, -1, -1},
  };
  for (const Case& t : cases) {
    c.canvas.SetClip(t.x1, t.y1, t.x2, t.y2);
    EXPECT_EQ(c.canvas.clipLeft, t.left);
    EXPECT_EQ(c.canvas.clipTop, t.top);
    EXPECT_EQ(c.canvas.clipRight, t.right);
    EXPECT_EQ(c.canvas.clipBottom, t.bottom);
  }
}

TEST(Canvas, PixelAccessForEverySizeWithOrigin) {
  KanwaPixelFormat formats[4];
  formats[0].SetLayout(1, 5, 3, 2, 3, 0, 2);
  formats[1] = Rgb565();
  formats[2].SetLayout(3, 16, 8, 8, 8, 0, 8);
  formats[3] = Argb8888();
  const uint32_t values[4] = {0xAB, 0xBEEF, 0x123456, 0x89ABCDEF};
  for (int i = 0; i < 4; ++i) {
    OwnedCanvas c(4, 4, formats[i]);
    c.canvas.originX = 1;
    c.canvas.originY = 2;
    // The origin is added to the position: (1, 1) with origin (1, 2) lands on column 2, row 3,
    // which is read back below with the origin at zero.
    c.canvas.PutPixel(1, 1, values[i]);
    EXPECT_EQ(c.canvas.GetPixel(1, 1), values[i]);
    c.canvas.originX = c.canvas.originY = 0;
    EXPECT_EQ(c.canvas.GetPixel(2, 3), values[i]);
    // Format i has i + 1 bytes per pixel, and the lowest byte of the value comes first in memory.
    EXPECT_EQ(c.memory[size_t(3 * c.canvas.pitch + 2 * (i + 1))], uint8_t(values[i]));
    // The rows have no spare bytes, so an unclipped write at column 4 would land on the first
    // pixel of row 1.
    c.canvas.PutPixel(4, 0, values[i]);  // outside the clip
    EXPECT_EQ(c.canvas.GetPixel(4, 0), 0u);
  }
}

}  // namespace

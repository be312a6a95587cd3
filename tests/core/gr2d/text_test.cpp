/*
 * Tests the loading of CZC1 fonts and the canvas's drawing and measuring of text. FontWriter
 * builds a font file in memory, a DStream opened over those bytes feeds LoadCzc1, and the text
 * tests then compare measured sizes and 16-bit pixels with values worked out by hand. Text tests
 * that need a loaded font get it from TestFont, while the FontLoad tests call LoadCzc1 themselves
 * to look at the exception, the error text and the heap after a refusal. The error text and the
 * heap block count are globals, so the looping load tests clear the one and sample the other
 * before each load.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "core/gr2d/kanwa/font.h"
#include "core/rdzen/sterta.h"
#include "core/rdzen/stream.h"
#include "tests/core/gr2d/canvas_fixtures.h"
#include "tests/support/font_writer.h"

namespace {

// A font of 2x10 glyphs for 'A', 'B', '<', 'r', 'e', 'p' (all solid) and a 3x10 space.
struct TestFont {
  KanwaFont font;
  // The stream reads straight from these bytes, so they must be in place before the constructor
  // body opens it.
  std::vector<uint8_t> file;

  explicit TestFont(FontWriter writer = DefaultWriter()) : file(writer.Build()) {
    font.Init();
    DStream s;
    // The last argument switches on the stream's own error reporting;
    // FilesCutShortAreTheStreamsReadPastItsEnd shows the difference it makes.
    s.OpenMemory(file.data(), int32_t(file.size()), 1);
    font.LoadCzc1(s);
  }
  ~TestFont() { font.Free(); }

  static FontWriter DefaultWriter() {
    FontWriter w;
    // One record serves all the letters: AddRecord gives its offset and SetOffset points each
    // character at it. Every letter is therefore 2 wide, and expected widths are just twice the
    // letter count.
    const uint32_t solid = w.AddRecord(SolidMaskGlyph(2, 10));
    for (int c : {'A', 'B', '<', '>', 'r', 'e', 'd', 'p', 'k', 'o', 'l', 'R', 'E', 'D', 'i', 'n',
                  'a', 'b', 'c'})
      w.SetOffset(c, solid);
    // The space is 3 wide, so a measured width shows whether a space or a letter was counted.
    w.AddGlyph(' ', SolidMaskGlyph(3, 10, 0));
    return w;
  }
};

// The colour of the first pixel of each 2-pixel glyph cell along row 0.
std::vector<uint16_t> CellColours(const OwnedCanvas& c, int cells) {
  std::vector<uint16_t> out;
  // Holds only for text drawn from x = 0 with no character spacing and 2-wide glyphs; otherwise
  // the cells do not start at even columns.
  for (int i = 0; i < cells; ++i) out.push_back(c.At16(2 * i, 0));
  return out;
}

TEST(Text, TwoLinesHeightAndSecondLineStart) {
  TestFont f;
  OwnedCanvas c(20, 30, Rgb565());
  c.canvas.lineSpacing = 2;
  // The spacing is counted after the last line too: 2 x (10 + 2) = 24, not 22. Empty text has no
  // line at all and measures 0.
  EXPECT_EQ(c.canvas.TextHeight(&f.font, "AB\nBA"), 24);
  EXPECT_EQ(c.canvas.TextHeight(&f.font, ""), 0);
  c.canvas.DrawText(&f.font, 3, 0, "AB\nB");
  // The second line starts at row 10 + 2 = 12 and goes back to x = 3. Its single B covers columns
  // 3 and 4, so column 5 is blank, and row 11 lies in the gap between the lines.
  EXPECT_EQ(c.At16(3, 12), 0xFFFF);
  EXPECT_EQ(c.At16(5, 12), 0);
  EXPECT_EQ(c.At16(3, 11), 0);
}

TEST(Text, ColourTagsBySwitch) {
  TestFont f;
  const uint16_t red = Rgb565().namedColours[kColourRed];
  const uint16_t entry = 0x1234;
  struct Case {
    // 1 applies the colour tags, 2 leaves them out of the drawing but ignores their colour, and 0
    // draws them like any other characters.
    int tagSwitch;
    std::vector<uint16_t> cells;
  } cases[] = {
      {1, {red, entry}},
      {2, {entry, entry}},
      {0, {entry, entry, entry, entry, entry}},  // "<red>" is drawn as text
  };
  for (const Case& t : cases) {
    OwnedCanvas c(40, 10, Rgb565());
    c.canvas.tagSwitch = t.tagSwitch;
    c.canvas.textColour = entry;
    // <kol> goes back to the colour set when the call began, not to a fixed one, so with switch 1
    // the A is red and the B has the entry colour again.
    c.canvas.DrawText(&f.font, 0, 0, "<red>A<kol>B");
    EXPECT_EQ(CellColours(c, int(t.cells.size())), t.cells) << t.tagSwitch;
    EXPECT_EQ(c.canvas.textColour, entry);
  }
}

TEST(Text, LastTagColourStaysAfterTheCall) {
  TestFont f;
  OwnedCanvas c(10, 10, Rgb565());
  // No <kol> follows the tag, and DrawText does not put the entry colour back by itself, so a
  // caller that needs its old colour must end the text with <kol> or set textColour again.
  c.canvas.DrawText(&f.font, 0, 0, "A<red>");
  EXPECT_EQ(c.canvas.textColour, c.canvas.format.namedColours[kColourRed]);
}

TEST(Text, UnknownCapitalAndUnfinishedTagsAreText) {
  TestFont f;
  OwnedCanvas c(40, 10, Rgb565());
  struct Case {
    const char* text;
    int32_t width;
  } cases[] = {{"<pink>", 2 * 6}, {"<RED>", 2 * 5}, {"<re", 2 * 3},
               {"<red>", 0},      {"<kol>ab", 4},   {"<lmagenta>", 0}};
  // A recognised tag takes no width, while a rejected one is measured letter by letter: <pink> is
  // 6 x 2 = 12. The 0 for <lmagenta> proves that it was recognised, because the font has glyphs
  // for some of its letters and they would add width.
  for (const Case& t : cases) EXPECT_EQ(c.canvas.TextWidth(&f.font, t.text), t.width) << t.text;
  c.canvas.DrawText(&f.font, 0, 0, "<re");
  EXPECT_EQ(CellColours(c, 3), (std::vector<uint16_t>{0xFFFF, 0xFFFF, 0xFFFF}));
}

TEST(Text, WidthIsTheWidestLineWithSpacing) {
  TestFont f;
  OwnedCanvas c(10, 10, Rgb565());
  // The longest line decides: abc is 3 x 2 = 6. With a spacing of 1 each glyph takes 3, the last
  // one too, which gives 9.
  EXPECT_EQ(c.canvas.TextWidth(&f.font, "ab\nabc"), 6);
  c.canvas.charSpacing = 1;
  EXPECT_EQ(c.canvas.TextWidth(&f.font, "ab\nabc"), 9);
  // Two letters make 4, the space 3, and the three spacings 3.
  EXPECT_EQ(c.canvas.TextWidth(&f.font, "a b"), 4 + 3 + 3);
}

TEST(Text, MissingGlyphsAdvanceNothing) {
  FontWriter w;
  w.AddGlyph('X', SolidMaskGlyph(2, 4));
  TestFont f(w);
  OwnedCanvas c(10, 4, Rgb565());
  EXPECT_EQ(f.font.LineHeight(), 4);  // no space glyph: the first glyph's height
  EXPECT_EQ(f.font.GlyphWidth('x'), 0);
  // The font has X but no x, and a missing glyph moves the pen by 0. The two X therefore stand
  // side by side in columns 0 to 3, and the third cell stays empty.
  c.canvas.DrawText(&f.font, 0, 0, "xXxX");
  EXPECT_EQ(CellColours(c, 3), (std::vector<uint16_t>{0xFFFF, 0xFFFF, 0}));
}

TEST(Text, SharedRecordsLoadWithTheirHeader) {
  FontWriter w;
  FontGlyphSpec g = SolidMaskGlyph(3, 5);
  // Set to a value of its own so that the check below shows the key was really read from the
  // record's header.
  g.key = 7;
  const uint32_t shared = w.AddRecord(g);
  w.SetOffset('A', shared);
  w.SetOffset('a', shared);
  TestFont f(w);
  // Equal offsets must become equal pointers: the loader points into the record and makes no copy
  // for each character.
  ASSERT_EQ(f.font.glyphs[uint8_t('A')], f.font.glyphs[uint8_t('a')]);
  EXPECT_EQ(f.font.glyphs[uint8_t('a')]->width, 3);
  EXPECT_EQ(f.font.glyphs[uint8_t('a')]->height, 5);
  EXPECT_EQ(f.font.glyphs[uint8_t('a')]->bytesPerPixel, 1);
  EXPECT_EQ(f.font.glyphs[uint8_t('a')]->key, 7);
}

TEST(Text, KeyedGlyphsOfTheCanvasSize) {
  FontWriter w;
  FontGlyphSpec g;
  g.width = 2;
  g.height = 1;
  g.bytesPerPixel = 2;
  g.key = 5;
  // Two little-endian 16-bit pixels: 0x1234, then 5, which equals the key and so must not be
  // drawn.
  g.pixels = {0x34, 0x12, 5, 0};
  w.AddGlyph('Q', g);
  TestFont f(w);
  OwnedCanvas c(4, 1, Rgb565());
  // A background of 9 tells a skipped pixel from one that was written as 0 or as the key.
  c.canvas.Clear(9);
  c.canvas.glyphMode = 0;
  c.canvas.DrawText(&f.font, 0, 0, "Q");
  EXPECT_EQ(c.At16(0, 0), 0x1234);
  EXPECT_EQ(c.At16(1, 0), 9);
  // The built-in mask font with glyph mode 0 still draws, as masks.
  c.canvas.DrawText(BuiltinFont(), 0, 0, "#");
  EXPECT_EQ(c.canvas.TextWidth(BuiltinFont(), "#"), 6);
}

TEST(Text, PrintfCutsAt1022Characters) {
  OwnedCanvas c(8, 8, Rgb565());
  // A lambda can convert to a plain function pointer only when it captures nothing, so the text it
  // sees has to go to a static.
  static std::string seen;
  // The hook receives canvas coordinates with the origin already added: 1 + 4 = 5 and 3 + 4 = 7.
  KanwaGlTextHook = [](const KanwaFont*, int32_t x, int32_t y, const char* text, uint32_t) {
    seen = text;
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 7);
  };
  c.canvas.originX = 4;
  c.canvas.originY = 4;
  c.canvas.Printf(1, 3, "%s", std::string(2000, 'x').c_str());
  // The hook is global and checks for position 5, 7, so it has to go before the next Printf, which
  // draws at 0, 0, and before any other test draws text.
  KanwaGlTextHook = nullptr;
  EXPECT_EQ(seen.size(), 1022u);
  c.canvas.originX = c.canvas.originY = 0;
  c.canvas.Printf(0, 0, "%c", 'I');
  EXPECT_EQ(c.At16(2, 1), 0xFFFF);  // the built-in "I" has ink in its middle column
}

// Pen positions that pass 32 bits stay off the canvas instead of wrapping back onto it: with
// these spacings the fourth glyph (or line) would wrap to 8 (or 12) in 32-bit arithmetic.
TEST(Text, PositionsPast32BitsNeitherOverflowNorWrap) {
  TestFont f;
  struct Case {
    const char* name;
    int32_t charSpacing, lineSpacing;
    const char* text;
    int32_t wrappedX, wrappedY;
  } cases[] = {
      {"advance", 1431655766, 0, "AAAA", 8, 0},      // 4 x (2 + spacing) = 2^32 + 8
      {"line", 0, 1431655758, "A\nA\nA\nA", 0, 12},  // 3 x (10 + spacing) = 2^32 + 12
  };
  for (const Case& t : cases) {
    OwnedCanvas c(20, 30, Rgb565());
    c.canvas.charSpacing = t.charSpacing;
    c.canvas.lineSpacing = t.lineSpacing;
    c.canvas.DrawText(&f.font, 0, 0, t.text);
    // The first glyph has to appear, or the empty pixels checked next would prove nothing.
    EXPECT_EQ(c.At16(0, 0), 0xFFFF) << t.name;
    // In the advance case three steps of 1431655768 come before the fourth A, and 3 x 1431655768 =
    // 2^32 + 8, which 32 bits would turn into x = 8, inside this canvas. The second probe, one
    // pixel right and down, also lies within a 2x10 glyph drawn at the wrapped place.
    EXPECT_EQ(c.At16(t.wrappedX, t.wrappedY), 0) << t.name;
    EXPECT_EQ(c.At16(t.wrappedX + 1, t.wrappedY + 1), 0) << t.name;
  }
}

// Measures that pass 32 bits give the nearest 32-bit value; the 10-pixel-high glyphs are 2
// wide, except a hand-built font whose 'W' no loaded font may have.
TEST(Text, MeasuresPast32BitsSaturate) {
  TestFont f;
  KanwaFont wide;
  wide.Init();
  // The font only borrows this local image, and there are no pixels behind it. It may be measured
  // but not drawn, so the loop below calls just the two measuring functions.
  KanwaImage wideGlyph = {INT32_MAX, 10, 1, 0};
  wide.glyphs[uint8_t('W')] = &wideGlyph;
  struct Case {
    const KanwaFont* font;
    int32_t charSpacing, lineSpacing;
    const char* text;
    // The exact sums show why each value is clamped: four advances of 1431655768 make 5726623072,
    // above INT32_MAX, and two lines of 10 + INT32_MIN fall below INT32_MIN. One glyph or line is
    // enough when its spacing is INT32_MAX, because the spacing after the last one counts.
    int32_t width, height;
  } cases[] = {
      {&f.font, 1431655766, 0, "AAAA", INT32_MAX, 10},
      {&f.font, 0, INT32_MAX, "A\nA", 2, INT32_MAX},
      {&f.font, 0, INT32_MIN, "A\nA", 2, INT32_MIN},
      {&f.font, INT32_MAX, INT32_MAX, "A", INT32_MAX, INT32_MAX},
      {&wide, 0, 0, "WW", INT32_MAX, 10},
      {&wide, 1, 0, "W", INT32_MAX, 10},
  };
  OwnedCanvas c(4, 4, Rgb565());
  for (const Case& t : cases) {
    c.canvas.charSpacing = t.charSpacing;
    c.canvas.lineSpacing = t.lineSpacing;
    EXPECT_EQ(c.canvas.TextWidth(t.font, t.text), t.width) << t.text << " " << t.charSpacing;
    EXPECT_EQ(c.canvas.TextHeight(t.font, t.text), t.height) << t.text << " " << t.lineSpacing;
  }
}

TEST(BuiltinFont, CoversAsciiPolishAndFallback) {
  KanwaFont* f = BuiltinFont();
  EXPECT_EQ(f->LineHeight(), 8);
  EXPECT_EQ(f->data, nullptr);
  // Codes without a drawing of their own share one image, and code 1 is such a code. Comparing
  // pointers with it therefore tells whether a character has its own glyph.
  const KanwaImage* fallback = f->glyphs[1];
  for (int c = 0; c < 256; ++c) {
    ASSERT_NE(f->glyphs[c], nullptr) << c;
    EXPECT_EQ(f->glyphs[c]->width, 6);
    EXPECT_EQ(f->glyphs[c]->bytesPerPixel, 1);
  }
  // From 140 on these are the 18 Polish letters, small and capital, at their Windows-1250 codes.
  for (int c : {65,  97,  127, 140, 143, 156, 159, 163, 165, 175, 179,
                185, 191, 198, 202, 209, 211, 230, 234, 241, 243})
    EXPECT_NE(f->glyphs[c], fallback) << c;
  for (int c : {0, 31, 128, 141, 255}) EXPECT_EQ(f->glyphs[c], fallback) << c;
  // 211 is the O with an acute accent, which must not fall back to the plain letter.
  EXPECT_NE(f->glyphs[uint8_t('O')], f->glyphs[211]);
  const uint8_t* pixels = f->glyphs[uint8_t('l')]->Pixels();
  int ink = 0;
  // 48 is the whole cell, 6 columns by 8 rows.
  for (int i = 0; i < 48; ++i) ink += pixels[i] == 15;
  EXPECT_GT(ink, 5);
}

TEST(FontLoad, WrongMagicIsAnAssertion) {
  std::vector<uint8_t> file = FontWriter().Build();
  // Turns the magic CZC1 into CZC2 and leaves the rest of the file valid, so only the magic check
  // can fail.
  file[3] = '2';
  KanwaFont font;
  font.Init();
  DStream s;
  s.OpenMemory(file.data(), int32_t(file.size()), 1);
  EXPECT_THROW(font.LoadCzc1(s), Exception);
  // The error text quotes the failed condition as it is written in the loader, so rewording that
  // condition breaks this test.
  EXPECT_NE(strstr(KernelErrorText, "memcmp(&i, \"CZC1\", 4) == 0"), nullptr);
  EXPECT_EQ(KernelErrorCode, 1);
}

TEST(FontLoad, RecordsOutsideTheBlockAreRefused) {
  struct Case {
    const char* name;
    FontWriter writer;
    // Handed to Build as the block size field. Each case passes -1 and is refused because of a
    // glyph, not because of the block size.
    int64_t sizeField;
    const char* message;
  };
  std::vector<Case> cases;
  {
    FontWriter w;
    w.AddGlyph('A', SolidMaskGlyph(4, 4));
    w.SetOffset('B', 1000);
    cases.push_back({"offset past the block", w, -1, "glyph 66 at offset 1000"});
  }
  {
    FontWriter w;
    w.AddGlyph('A', SolidMaskGlyph(4, 4));
    w.SetOffset('B', 2);
    cases.push_back({"unaligned offset", w, -1, "glyph 66 at offset 2"});
  }
  {
    FontWriter w;
    FontGlyphSpec g = SolidMaskGlyph(4, 4);
    // 400 x 4 claims 1600 pixel bytes, while the record still carries the 16 of a 4x4 glyph.
    g.width = 400;  // pixels claimed but not there
    w.AddGlyph('A', g);
    cases.push_back({"pixels past the block", w, -1, "glyph 65 ends at byte"});
  }
  {
    // The pixel count of this record wraps 64 bits to a negative number.
    FontWriter w;
    FontGlyphSpec g = SolidMaskGlyph(4, 4);
    // (2^31 - 1)^2 x 4 = 2^64 - 2^34 + 4, which as a signed 64-bit number is -17179869180. An end
    // computed that way would seem to lie inside the block. The expected message is about the
    // record's end, so that check has to come before the 4096 limit.
    g.width = g.height = 0x7FFFFFFF;
    g.bytesPerPixel = 4;
    w.AddGlyph('A', g);
    cases.push_back({"pixel count past 64 bits", w, -1, "glyph 65 ends at byte"});
  }
  {
    FontWriter w;
    FontGlyphSpec g = SolidMaskGlyph(4, 4);
    g.height = -1;
    w.AddGlyph('A', g);
    cases.push_back({"negative size", w, -1, "glyph 65 has size 4x-1"});
  }
  for (Case& t : cases) {
    std::vector<uint8_t> file = t.writer.Build(t.sizeField);
    KanwaFont font;
    font.Init();
    DStream s;
    s.OpenMemory(file.data(), int32_t(file.size()), 1);
    const int32_t blocksBefore = Sterta::aktlb;
    // Without this, text left by the previous case could satisfy the strstr below.
    ClearErrorText();
    EXPECT_THROW(font.LoadCzc1(s), Exception) << t.name;
    EXPECT_NE(strstr(KernelErrorText, t.message), nullptr) << t.name << ": " << KernelErrorText;
    // A refused load must give back every block it took and leave data null, since the test does
    // not call Free afterwards.
    EXPECT_EQ(Sterta::aktlb, blocksBefore) << t.name;
    EXPECT_EQ(font.data, nullptr);
  }
}

// A record of no pixels may claim any size; a font whose glyphs are larger than any canvas is
// refused before its sizes can reach text layout.
TEST(FontLoad, GlyphsLargerThanAnyCanvasAreRefused) {
  struct Case {
    int32_t width, height;
    const char* message;  // null: the font loads
  } cases[] = {
      {0x0C000003, 0, "glyph 65 has size 201326595x0, larger than 4096x4096"},  // an advance
      {0, 0x2D000000, "glyph 65 has size 0x754974720, larger than 4096x4096"},  // a line height
      {4097, 0, "glyph 65 has size 4097x0"},
      {0, 4097, "glyph 65 has size 0x4097"},
      {4096, 1, nullptr},
      {1, 4096, nullptr},
  };
  for (const Case& t : cases) {
    FontWriter w;
    // With one side 0 the record holds no pixels and cannot run past the block, so only the size
    // limit is left to refuse it. The limit itself is allowed: 4096 loads and 4097 does not.
    w.AddGlyph('A', SolidMaskGlyph(t.width, t.height));
    w.AddGlyph('B', SolidMaskGlyph(1, 1));
    std::vector<uint8_t> file = w.Build();
    KanwaFont font;
    font.Init();
    DStream s;
    s.OpenMemory(file.data(), int32_t(file.size()), 1);
    const int32_t blocksBefore = Sterta::aktlb;
    ClearErrorText();
    if (!t.message) {
      font.LoadCzc1(s);
      EXPECT_EQ(font.GlyphWidth('A'), t.width);
      // There is no space glyph, so the line height comes from the first glyph, A, and not from
      // the 1-pixel B.
      EXPECT_EQ(font.LineHeight(), t.height);
      font.Free();
      continue;
    }
    EXPECT_THROW(font.LoadCzc1(s), Exception) << t.width << "x" << t.height;
    EXPECT_NE(strstr(KernelErrorText, t.message), nullptr) << KernelErrorText;
    EXPECT_EQ(Sterta::aktlb, blocksBefore);
    EXPECT_EQ(font.data, nullptr);
  }
}

// A font cut short is its stream's read past the end (fatal while the stream reports, as a
// data-file entry does), found before the glyph block is taken; a stream that does not report
// gets the font's own message.
TEST(FontLoad, FilesCutShortAreTheStreamsReadPastItsEnd) {
  FontWriter w;
  w.AddGlyph('A', SolidMaskGlyph(4, 4));
  const std::vector<uint8_t> whole = w.Build();
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    // Null where the case asks only for the exception and leaves the wording open.
    const char* ownText;  // with reporting off
  } cases[] = {
      {"inside the magic", {whole.begin(), whole.begin() + 2}, nullptr},
      {"inside the header",
       {whole.begin(), whole.begin() + 100},
       "CZC1 font: the file ends inside its 1032-byte header"},
      {"block past the file", w.Build(5000), "CZC1 font: glyph block of 5000 bytes"},
      {"last glyph byte", {whole.begin(), whole.end() - 1}, "CZC1 font: glyph block of"},
  };
  for (const Case& c : cases) {
    // Each file is loaded twice. With reporting on, the stream raises error 21 itself; with it
    // off, the stream only notes 21 in kodw and the exception has to come from the font loader.
    for (int32_t report : {1, 0}) {
      std::vector<uint8_t> file = c.bytes;
      KanwaFont font;
      font.Init();
      // The name given here appears in the stream's error text.
      DStream s("font");
      s.OpenMemory(file.data(), int32_t(file.size()), report);
      const int32_t blocksBefore = Sterta::aktlb;
      ClearErrorText();
      EXPECT_THROW(font.LoadCzc1(s), Exception) << c.what;
      if (report == 1) {
        EXPECT_STREQ(KernelErrorText, "stream \"font\" : odczyt poza strumieniem\n") << c.what;
        EXPECT_EQ(KernelErrorCode, 21) << c.what;
      } else if (c.ownText != nullptr) {
        EXPECT_NE(strstr(KernelErrorText, c.ownText), nullptr) << c.what << ": " << KernelErrorText;
        EXPECT_EQ(s.kodw, 21) << c.what;
      }
      EXPECT_EQ(Sterta::aktlb, blocksBefore) << c.what;
      EXPECT_EQ(font.data, nullptr) << c.what;
    }
  }
}

}  // namespace

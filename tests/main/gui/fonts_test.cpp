// The interface's fonts without a screen: the GUI fonts' measures and wrapping with the output's
// capacity, their language variants, the language number's bounds and the console's switch of
// the text table; the sheet fonts' measures, wrapping and files; the 3D fonts' file names,
// glyph sets and measures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/rdzen/log.h"
#include "main/bitmapengine/texture_manager.h"
#include "main/gui/font/font3d.h"
#include "main/gui/font/gui_fonts.h"
#include "main/gui/font/sheet_font.h"
#include "main/gui/strarray/str_array.h"
#include "main/other/datafile_amiga/data_file.h"
#include "renderapi/renderer_switch.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/font_writer.h"
#include "tests/support/gui_files.h"
#include "tests/support/tdf_writer.h"
#include "tests/support/temp_dir.h"

namespace {

// A font whose letters are all 6 wide and 10 high (advance 5): those of `letters`.
std::string FixedFont(const std::string& letters, int32_t width = 6) {
  FontWriter font;
  for (char c : letters) font.AddGlyph(uint8_t(c), SolidMaskGlyph(width, 10));
  std::vector<uint8_t> bytes = font.Build();
  return std::string(bytes.begin(), bytes.end());
}

class FontsTest : public InTempDirTest {
 protected:
  void TearDown() override {
    FreeGuiFonts();
    FreeSheetFonts();
    CommonDataFile.Close();
    LanguageDataFile.Close();
    InTempDirTest::TearDown();
  }
  static void UseCommon(const std::vector<DataFileFixtureEntry>& entries) {
    CommonDataFile.Close();
    WriteFixtureFile("common.dat", DataFileImage(entries));
    ASSERT_EQ(CommonDataFile.Open("common.dat", "", 0), 1);
  }
  // Font 2 ("03_small") with letters a-j and the blank.
  static void LoadSmall() {
    UseCommon({{"03_small_1.fnt", FixedFont("abcdefghij ")}});
    LoadGuiFonts();
  }
  struct Wrapped {
    std::string text;
    int32_t rest;
  };
  static Wrapped Wrap(const char* text, int32_t width, int32_t lines, int32_t capacity = 200) {
    std::vector<char> out(size_t(capacity) + 1, 'X');
    int32_t rest = -2;
    WrapGuiText(2, width, text, out.data(), capacity, lines, &rest);
    EXPECT_EQ(out[size_t(capacity)], 'X') << "written past the capacity";
    return {out.data(), rest};
  }
};

TEST_F(FontsTest, WrappingBreaksAtBlanksInsideLongWordsAndNeverBeforeTheLastCharacter) {
  LoadSmall();
  struct Case {
    const char* what;
    const char* text;
    int32_t width, lines, capacity;
    const char* out;
    int32_t rest;
  };
  const Case cases[] = {
      {"empty", "", 20, 5, 200, "", -1},
      {"fits", "abcd", 20, 5, 200, "abcd", -1},
      // The fifth letter overflows and starts the next line; that line's first letter is not
      // measured and its last never breaks, so it runs to six letters.
      {"a word wider than the width", "abcdefghij", 20, 5, 200, "abcd\nefghij", -1},
      {"blanks", "ab cd ef gh", 20, 5, 200, "ab\ncd\nef gh", -1},
      {"the last character overflows", "abcde", 20, 5, 200, "abcde", -1},
      // Two lines of five lines' worth: both end in "\n", the rest starts the third. A blank
      // that overflows ends its line (no line starts with it and ends empty).
      {"max lines", "ab cd ef gh ij", 10, 2, 200, "ab\ncd\n", 6},
      // No room for the second line: it is left out whole, the rest starts there.
      {"capacity", "ab cd ef gh", 20, 5, 5, "ab\n", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Wrapped w = Wrap(c.text, c.width, c.lines, c.capacity);
    EXPECT_EQ(w.text, c.out);
    EXPECT_EQ(w.rest, c.rest);
  }
  // A rest index is optional; an examined text of 9,999 characters fills the 1,280-byte buffer
  // of a drawing and stops there.
  std::string longText;
  while (longText.size() < 9999) longText += "abc def ";
  char out[kWrapBufferSize];
  WrapGuiText(2, 40, longText.c_str(), out, sizeof out, 1000, nullptr);
  EXPECT_LT(strlen(out), sizeof out);
  EXPECT_GT(strlen(out), sizeof out - 20);
}

TEST_F(FontsTest, MeasuresAddGlyphWidthsLessOneAndCountLines) {
  LoadSmall();
  EXPECT_EQ(GuiGlyphAdvance(2, 'a'), 5);
  EXPECT_EQ(GuiGlyphAdvance(2, 'z'), -1);  // no glyph
  EXPECT_EQ(GuiTextWidth(2, "abc"), 15);
  EXPECT_EQ(GuiTextWidth(2, "abz"), 9);
  EXPECT_EQ(GuiTextWidth(2, ""), 0);
  EXPECT_EQ(GuiTextHeight(2, "ab\ncd"), 20);
  EXPECT_EQ(GuiTextHeight(2, "ab"), 10);
  EXPECT_EQ(GuiTextHeight(2, ""), 0);
  // A font whose files are missing has no glyphs: every character counts -1, no height.
  EXPECT_EQ(GuiTextWidth(0, "abc"), -3);
  EXPECT_EQ(GuiTextHeight(0, "abc"), 0);
  // Fonts outside 0..3 measure nothing.
  EXPECT_EQ(GuiTextWidth(4, "abc"), 0);
  EXPECT_EQ(GuiFont(4), nullptr);
}

// Variant files overlay the glyphs they have: the active font takes variant LanguageNumber at
// load, and a tag "#d" switches it again; a tag whose second character is no digit does
// nothing.
TEST_F(FontsTest, LanguageVariantsReplaceOnlyTheGlyphsTheyHave) {
  UseCommon({{"02_dialog_1.fnt", FixedFont("ab")},
             {"02_dialog_3_de.fnt", FixedFont("b", 11)},
             {"02_dialog_9_hu.fnt", FixedFont("a", 3)}});
  LanguageNumber = 3;
  LoadGuiFonts();
  EXPECT_EQ(GuiGlyphAdvance(1, 'a'), 5);   // variant 3 lacks it
  EXPECT_EQ(GuiGlyphAdvance(1, 'b'), 10);  // variant 3's
  ApplyGuiFontVariantTag(1, "#9");
  EXPECT_EQ(GuiGlyphAdvance(1, 'a'), 2);
  ApplyGuiFontVariantTag(1, "#x");
  ApplyGuiFontVariantTag(1, "#");
  ApplyGuiFontVariantTag(1, nullptr);
  EXPECT_EQ(GuiGlyphAdvance(1, 'a'), 2);
  ApplyGuiFontVariant(1, 0);  // variant 0 is the font's own file
  EXPECT_EQ(GuiGlyphAdvance(1, 'a'), 5);
  EXPECT_EQ(GuiGlyphAdvance(1, 'b'), 5);
  ApplyGuiFontVariant(1, 10);  // no such variant
  ApplyGuiFontVariant(1, -1);
  EXPECT_EQ(GuiGlyphAdvance(1, 'a'), 5);
}

TEST(LanguageSuffixes, TheTableAndTheLanguageNumbersBounds) {
  const std::pair<int32_t, const char*> suffixes[] = {
      {0, ""},    {1, ""},    {2, "_pl"}, {3, "_de"}, {4, "_fr"}, {5, "_cz"},
      {6, "_nl"}, {7, "_sp"}, {8, "_it"}, {9, "_hu"}, {10, ""},   {-1, ""}};
  for (const auto& [n, suffix] : suffixes) EXPECT_STREQ(LanguageSuffix(n), suffix) << n;
  const std::pair<const char*, int32_t> numbers[] = {
      {"3", 3}, {" 9", 9}, {"10", 0}, {"-1", 0}, {"x", 0}, {"", 0}, {"99999999999", 0}};
  for (const auto& [text, number] : numbers) EXPECT_EQ(LanguageNumberOf(text), number) << text;
  EXPECT_EQ(LanguageNumberOf(nullptr), 0);
}

// GUI_Lang takes the language number of its argument and loads the same table again once the
// frame is over, so a text drawn in this frame stays where it is until then.
TEST_F(FontsTest, GuiLangSwitchesTheLanguageAndReloadsAfterTheFrame) {
  WriteFixtureFile("lang.dat", DataFileImage({{"string.tab", "1=Open\n950=0\n"}}));
  ASSERT_EQ(LanguageDataFile.Open("lang.dat", nullptr, 0), 1);
  LoadStrArray("string.tab");
  const char* open = GetText(1);
  LanguageDataFile.Close();
  WriteFixtureFile("lang.dat", DataFileImage({{"string.tab", "1=Offen\n950=3\n"}}));
  ASSERT_EQ(LanguageDataFile.Open("lang.dat", nullptr, 0), 1);
  GuiLangCommand(" 3");
  EXPECT_EQ(LanguageNumber, 3);
  EXPECT_STREQ(open, "Open");  // still the frame's text
  ApplyPendingTextReload();
  EXPECT_STREQ(GetText(1), "Offen");
  ApplyPendingTextReload();  // nothing more to do
  EXPECT_STREQ(GetText(1), "Offen");
  GuiLangCommand("12");
  EXPECT_EQ(LanguageNumber, 0);
  GuiLangCommand("");
  EXPECT_EQ(LanguageNumber, 0);
  ApplyPendingTextReload();
}

// The blank advances by half of 'w' (integer division) plus the spacing; a wrap that is only
// measured answers the rest and the height of its lines.
TEST_F(FontsTest, SheetFontsMeasureAndWrapWithTheirSpacing) {
  const std::string glyphs = SheetFontBytes(
      {{'w', {0, 0, 4, 9, 7, 8}}, {'a', {10, 0, 13, 9, 4, 8}}, {'W', {20, 2, 27, 12, 8, 10}}});
  UseCommon({{"plain.fnt", glyphs}});
  const int32_t plain = LoadSheetFont("plain.fnt", 0, 0);
  const int32_t spaced = LoadSheetFont("plain.fnt", 1, 2);
  EXPECT_EQ(SheetFontCount(), 2);
  EXPECT_EQ(GetSheetFont(spaced)->frame, 1);
  EXPECT_EQ(SheetTextWidth("aw a", plain), 4 + 7 + 3 + 4);
  EXPECT_EQ(SheetTextWidth("aw a", spaced), 6 + 9 + 5 + 6);
  EXPECT_EQ(SheetTextWidth("", plain), 0);
  EXPECT_EQ(DrawSheetGlyph(' ', spaced, 0.0f, 0.0f), 5);  // no sprite: nothing drawn
  // A line step is the height of 'W' plus 7: 10 + 7.
  SheetWrapResult all = DrawSheetTextWrapped(0, 0, "aa aa aa", 12, plain, 5, 0);
  EXPECT_EQ(all.rest, nullptr);
  EXPECT_EQ(all.height, 3 * 17);
  const char* text = "aa aa aa";
  SheetWrapResult two = DrawSheetTextWrapped(0, 0, text, 12, plain, 2, 0);
  EXPECT_EQ(two.rest, text + 6);
  EXPECT_EQ(two.height, 2 * 17);
  // Inside a word the line ends before the character that overflowed; a width too narrow for
  // one character still takes one a line.
  SheetWrapResult word = DrawSheetTextWrapped(0, 0, "aaaa", 9, plain, 1, 0);
  EXPECT_STREQ(word.rest, "aa");
  SheetWrapResult narrow = DrawSheetTextWrapped(0, 0, "aaa", 1, plain, 10, 0);
  EXPECT_EQ(narrow.rest, nullptr);
  EXPECT_EQ(narrow.height, 3 * 17);
  FreeSheetFonts();
  EXPECT_EQ(SheetFontCount(), 0);
  EXPECT_EQ(GetSheetFont(0), nullptr);
}

TEST_F(FontsTest, SheetFontFilesMissingOrShortAreFatal) {
  UseCommon({{"short.fnt", std::string(100, '\0')}});
  ClearErrorText();
  EXPECT_THROW(LoadSheetFont("none.fnt", 0, 0), Exception);
  EXPECT_NE(strstr(KernelErrorText, "main/gui/font(54) : none.fnt"), nullptr) << KernelErrorText;
  ClearErrorText();
  EXPECT_THROW(LoadSheetFont("short.fnt", 0, 0), Exception);
  EXPECT_EQ(SheetFontCount(), 0);
}

// The primary set is "<name>_1"; the second is the language's (2 and above), or for "3d_menu"
// below 2 its own "3d_menu_1_1", else the primary again. A glyph of the second set wins where
// it has a width.
TEST_F(FontsTest, Font3DLoadsThePrimaryAndTheLanguagesSetAndMergesThem) {
  struct Case {
    const char* name;
    int32_t language;
    const char* primary;
    const char* second;
  };
  const Case cases[] = {
      {"3d_msg", 3, "3d_msg_1", "3d_msg_3_de"},    {"3d_msg", 0, "3d_msg_1", "3d_msg_1"},
      {"3d_menu", 0, "3d_menu_1", "3d_menu_1_1"},  {"3D_Menu", 1, "3D_Menu_1", "3d_menu_1_1"},
      {"3d_menu", 2, "3d_menu_1", "3d_menu_2_pl"},
  };
  for (const Case& c : cases) {
    char primary[64], second[64];
    Font3DFileName(primary, sizeof primary, c.name, c.language, 0, "");
    Font3DFileName(second, sizeof second, c.name, c.language, 1, "");
    EXPECT_STREQ(primary, c.primary) << c.name << " " << c.language;
    EXPECT_STREQ(second, c.second) << c.name << " " << c.language;
  }
  const std::string texture = TdfBytes(TdfPattern("p8", 8, 8));
  UseCommon(
      {{"3d_msg_1.fnt",
        Font3DGlyphBytes({{'a', {0, 0, 9, 15}}, {'b', {20, 0, 7, 15}}, {'w', {40, 0, 12, 15}}})},
       {"3d_msg_3_de.fnt", Font3DGlyphBytes({{'b', {60, 8, 5, 7}}, {'c', {80, 0, 3, 3}}})},
       {"gfx_3d\\textures\\3d_msg_1.3df", texture},
       {"gfx_3d\\textures\\3d_msg_3_de.3df", texture}});
  LanguageNumber = 3;
  SetSoftwareRenderer(1);  // the textures load into the software texture table, no display
  Font3D font;
  font.Load("3d_msg", 256, 128, -2);
  ASSERT_NE(TxtMan::Find("gfx_3d\\textures\\3d_msg_1.3df"), nullptr);
  ASSERT_NE(TxtMan::Find("gfx_3d\\textures\\3d_msg_3_de.3df"), nullptr);
  EXPECT_NE(font.primaryTexture, font.secondTexture);
  EXPECT_EQ(font.glyphs['a'].w, 9);
  EXPECT_EQ(font.glyphs['a'].texture, font.primaryTexture);
  EXPECT_EQ(font.glyphs['b'].x, 60);
  EXPECT_EQ(font.glyphs['b'].texture, font.secondTexture);
  EXPECT_EQ(font.glyphs['c'].w, 3);
  EXPECT_EQ(font.glyphs['d'].w, 0);
  EXPECT_EQ(font.glyphs['d'].texture, -1);
  EXPECT_EQ(font.textureWidth, 256);
  EXPECT_EQ(font.textureHeight, 128);
  // Advances: spacing + w; the blank spacing + half the width of 'w'.
  EXPECT_FLOAT_EQ(font.GlyphAdvance('a'), 7.0f);
  EXPECT_FLOAT_EQ(font.GlyphAdvance(' '), 4.0f);
  EXPECT_FLOAT_EQ(font.TextWidth("ab a"), 7.0f + 3.0f + 4.0f + 7.0f);
  EXPECT_FLOAT_EQ(font.TextWidth(""), 0.0f);
  font.Free();
  EXPECT_EQ(font.primaryTexture, -1);
  LanguageNumber = 0;
  SetSoftwareRenderer(0);
}

TEST_F(FontsTest, Font3DGlyphFilesMissingAreFatalWithTheirTexts) {
  UseCommon({{"only_1.fnt", Font3DGlyphBytes({})}});
  LanguageNumber = 2;
  Font3D font;
  ClearErrorText();
  EXPECT_THROW(font.Load("none", 256, 256, 0), Exception);
  EXPECT_NE(strstr(KernelErrorText, "main/gui/font(361) : none_1.fnt"), nullptr) << KernelErrorText;
  ClearErrorText();
  EXPECT_THROW(font.Load("only", 256, 256, 0), Exception);
  EXPECT_NE(strstr(KernelErrorText, "main/gui/font(381) : Unable to load font file"), nullptr)
      << KernelErrorText;
  LanguageNumber = 0;
}

}  // namespace

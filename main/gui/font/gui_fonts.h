// The four GUI fonts (0 credits, 1 dialog lines, 2 small: names, captions, examine texts,
// 3 system: buttons and labels): "CZC1" bitmap fonts of the common data file, each with ten
// language variants that stay loaded, drawn with a one-pixel drop shadow into the screen.
// Colours are screen pixel values (ScreenColour). A font whose files are missing has no
// glyphs: its texts draw nothing and measure -1 a character.
#pragma once

#include <cstdint>

struct KanwaFont;

constexpr int32_t kGuiFontCount = 4;
constexpr int32_t kGuiFontVariants = 10;
// What DrawWrappedText wraps into.
constexpr int32_t kWrapBufferSize = 1280;

// "_pl" (2), "_de" (3), "_fr", "_cz", "_nl", "_sp", "_it", "_hu" (9); empty for any other n.
const char* LanguageSuffix(int32_t n);
// The colour (bytes) as a pixel value of the screen.
uint32_t ScreenColour(uint8_t red, uint8_t green, uint8_t blue);

// Loads the four fonts and their variants, then gives each the variant LanguageNumber.
void LoadGuiFonts();
// "%s_1.fnt" into the active font and variant 0, "%s_%d%s.fnt" into variants 1 to 9.
void LoadGuiFontVariants(const char* name, int32_t font);
// Fills the target from the entry when the common data file has it (logged when not).
void LoadGuiFontFile(const char* fileName, KanwaFont& target);
// Frees every font and variant (the program's end).
void FreeGuiFonts();
// The variant's glyphs replace the active font's; characters it lacks keep theirs. A font or
// variant outside the table changes nothing.
void ApplyGuiFontVariant(int32_t font, int32_t variant);
// A tag of two characters or more whose second is a digit d applies variant d.
void ApplyGuiFontVariantTag(int32_t font, const char* tag);
// The active font (null outside 0..3).
const KanwaFont* GuiFont(int32_t font);

// The glyph's width - 1, which the measures add up (-1 without a glyph).
int32_t GuiGlyphAdvance(int32_t font, int32_t character);
int32_t GuiTextWidth(int32_t font, const char* text);
// The line height times the lines ("\n" + 1); 0 for an empty text or a font without glyphs.
int32_t GuiTextHeight(int32_t font, const char* text);
// Breaks the text into lines of at most maxWidth at blanks (inside a word that is wider), at
// most maxLines of them, into out (capacity bytes, always terminated). rest (may be null) is -1
// when the whole text was placed, else the index of the first character that was not (also
// when out had no room for the next line).
void WrapGuiText(int32_t font, int32_t maxWidth, const char* text, char* out, int32_t capacity,
                 int32_t maxLines, int32_t* rest);

// With the shadow flag the text first goes in RGB (10, 10, 10) one pixel right and down, its
// colour tags skipped; then in the colour, its tags applied. The GL path draws it through the
// compositor's text cache.
void DrawShadowedText(int32_t font, int32_t x, int32_t y, const char* text, uint32_t colour,
                      int32_t shadow);
void DrawShadowedTextCentred(int32_t font, int32_t centreX, int32_t y, const char* text,
                             uint32_t colour, int32_t shadow);
void DrawWrappedText(int32_t font, int32_t x, int32_t y, const char* text, int32_t maxWidth,
                     uint32_t colour, int32_t shadow, int32_t maxLines);

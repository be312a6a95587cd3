// The sheet fonts: glyph rectangles cut from a frame of the sprite "fonts.spr", each with the
// row that sits on the text line; numbers and short labels (item counts, hit points, the
// safe's display). A ".fnt" file of the common data file holds 256 records of six
// little-endian int32 (x0, y0, x1, y1 inclusive, advance, baseline), one per character.
#pragma once

#include <cstdint>

struct SheetGlyph {
  int32_t x0, y0, x1, y1;
  int32_t advance;
  int32_t baseline;
};

struct SheetFont {
  SheetGlyph glyphs[256];
  int32_t frame;    // of the glyph sprite
  int32_t spacing;  // added to every advance
};

constexpr int32_t kSheetFontFileBytes = 256 * 6 * 4;

// Acquires the glyph sprite that every sheet font draws from.
void SetSheetFontSprite(const char* spriteName);
// Reads the file into a new font appended to the list; its index. A missing file is a fatal
// failed assertion naming it, a short one the stream's read past its end.
int32_t LoadSheetFont(const char* fileName, int32_t frame, int32_t spacing);
// Deletes every font (the list becomes empty) and releases the glyph sprite.
void FreeSheetFonts();
int32_t SheetFontCount();
// The font of the index, or null.
const SheetFont* GetSheetFont(int32_t font);

// Draws the glyph's rectangle at (x, y); answers spacing + the advance (the blank: half the
// advance of 'w'). An unknown font draws nothing and answers 0.
int32_t DrawSheetGlyph(int32_t character, int32_t font, float x, float y);
int32_t SheetTextWidth(const char* text, int32_t font);
// Each glyph stands on the line: drawn at y + y0 - baseline.
void DrawSheetText(int32_t x, int32_t y, const char* text, int32_t font);
void DrawSheetTextCentred(int32_t centreX, int32_t y, const char* text, int32_t font);
void DrawSheetTextCentredIn(int32_t x, int32_t y, const char* text, int32_t boxWidth, int32_t font);
// A "\n" starts a new line (x back, y down by the height of 'W' + 7); the "\n" is then drawn
// and advanced as a glyph of its own.
void DrawSheetTextLines(int32_t x, int32_t y, const char* text, int32_t font);

struct SheetWrapResult {
  const char* rest;  // the text after the last line placed; null when it is used up
  int32_t height;    // lines x the line step
};
// Lines of at most maxWidth, broken at blanks (inside a word that is wider), at most maxLines;
// drawn only when draw is set.
SheetWrapResult DrawSheetTextWrapped(int32_t x, int32_t y, const char* text, int32_t maxWidth,
                                     int32_t font, int32_t maxLines, int32_t draw);

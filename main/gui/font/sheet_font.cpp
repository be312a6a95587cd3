/*
 * Draws text from glyph rectangles cut out of one sprite that all loaded fonts share, each font
 * using its own frame of it. Loading appends a font to a list, and its index is the number the
 * other calls take. The drawing calls place glyphs on a line by their baseline and step by the
 * same advance that the width measure adds up. The sprite must be set before anything shows,
 * though measuring works without it. Freeing drops the fonts and the sprite together.
 */
#include "main/gui/font/sheet_font.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "core/rdzen/stream.h"
#include "main/bitmapengine/sprites.h"
#include "main/other/datafile_amiga/data_file.h"

namespace {

constexpr int kMissingFileLine = 54;
constexpr int32_t kLineGap = 7;

// The list owns the fonts through pointers, so a SheetFont keeps its address when the vector
// grows. A pointer from GetSheetFont stays good until FreeSheetFonts.
struct SheetFontList {
  std::vector<std::unique_ptr<SheetFont>> fonts;
  Sprite* sprite = nullptr;
};
SheetFontList SheetFonts;

const StateReset sheetFontReset(ResetLayer::kInterface, [] { FreeSheetFonts(); });

int32_t Saturated(int64_t value) {
  return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

const SheetGlyph& Glyph(const SheetFont& font, char c) { return font.glyphs[uint8_t(c)]; }

// spacing + the advance; the blank takes half the advance of 'w'.
int64_t AdvanceOf(const SheetFont& font, char c) {
  // Integer halving rounds down: a 'w' advance of 15 gives a blank of 7 plus the spacing.
  const int64_t advance = c == ' ' ? Glyph(font, 'w').advance / 2 : Glyph(font, c).advance;
  return int64_t(font.spacing) + advance;
}

int32_t LineStep(const SheetFont& font) {
  const SheetGlyph& w = Glyph(font, 'W');
  // The height of 'W' sets the line distance for the whole font: y0 10 and y1 30 give 20 + 7 = 27.
  return Saturated(int64_t(w.y1) - w.y0 + kLineGap);
}

void DrawGlyphAt(const SheetFont& font, char c, int64_t x, int64_t y) {
  const SheetGlyph& g = Glyph(font, c);
  if (SheetFonts.sprite == nullptr) return;
  // The corners are inclusive, hence the + 1: x0 10 and x1 17 are 8 pixels. The subtraction runs
  // in 64 bits so that extreme file values clamp instead of overflowing.
  SpriteSourceRect source = {g.x0, g.y0, Saturated(int64_t(g.x1) - g.x0 + 1),
                             Saturated(int64_t(g.y1) - g.y0 + 1)};
  if (source.width <= 0 || source.height <= 0) return;
  SheetFonts.sprite->Draw(Saturated(x), Saturated(y), font.frame, &source);
}

// Draws text[from, to) with every glyph on the line at y.
void DrawRun(const SheetFont& font, int64_t x, int64_t y, const char* text, size_t from,
             size_t to) {
  for (size_t i = from; i < to; ++i) {
    const SheetGlyph& g = Glyph(font, text[i]);
    // The offset from the baseline in the sheet is carried over to the line: with y0 40 and
    // baseline 60 the glyph's top lies 20 above y.
    DrawGlyphAt(font, text[i], x, y + g.y0 - g.baseline);
    x += AdvanceOf(font, text[i]);
  }
}

}  // namespace

void SetSheetFontSprite(const char* spriteName) {
  if (SheetFonts.sprite != nullptr) SpriteList().Release(SheetFonts.sprite);
  // Cleared before Acquire runs, so the list never points at the released sprite in the meantime.
  SheetFonts.sprite = nullptr;
  SheetFonts.sprite = SpriteList().Acquire(spriteName);
}

int32_t LoadSheetFont(const char* fileName, int32_t frame, int32_t spacing) {
  DStream stream("font");
  CommonDataFile.OpenStream(stream, fileName);
  if (stream.kodw != kStreamOk) RaiseAssert(fileName, "main/gui/font", kMissingFileLine);
  auto font = std::make_unique<SheetFont>();
  // The six values are read in the file's order, so these lines cannot be rearranged.
  for (SheetGlyph& g : font->glyphs) {
    g.x0 = stream.ReadLE<int32_t>();
    g.y0 = stream.ReadLE<int32_t>();
    g.x1 = stream.ReadLE<int32_t>();
    g.y1 = stream.ReadLE<int32_t>();
    g.advance = stream.ReadLE<int32_t>();
    g.baseline = stream.ReadLE<int32_t>();
  }
  font->frame = frame;
  font->spacing = spacing;
  // The font joins the list after its records are read. Its index remains its number until
  // FreeSheetFonts, after which numbering restarts at 0.
  SheetFonts.fonts.push_back(std::move(font));
  return int32_t(SheetFonts.fonts.size() - 1);
}

void FreeSheetFonts() {
  SheetFonts.fonts.clear();
  if (SheetFonts.sprite != nullptr) SpriteList().Release(SheetFonts.sprite);
  SheetFonts.sprite = nullptr;
}

int32_t SheetFontCount() { return int32_t(SheetFonts.fonts.size()); }

const SheetFont* GetSheetFont(int32_t font) {
  return font >= 0 && font < SheetFontCount() ? SheetFonts.fonts[size_t(font)].get() : nullptr;
}

int32_t DrawSheetGlyph(int32_t character, int32_t font, float x, float y) {
  const SheetFont* f = GetSheetFont(font);
  if (f == nullptr) return 0;
  // Here y is the glyph's top, with no baseline offset, unlike in the text calls. The float
  // position is cut towards zero.
  DrawGlyphAt(*f, char(character), int64_t(x), int64_t(y));
  return Saturated(AdvanceOf(*f, char(character)));
}

int32_t SheetTextWidth(const char* text, int32_t font) {
  const SheetFont* f = GetSheetFont(font);
  if (f == nullptr || text == nullptr) return 0;
  int64_t width = 0;
  for (const char* p = text; *p; ++p) width += AdvanceOf(*f, *p);
  return Saturated(width);
}

void DrawSheetText(int32_t x, int32_t y, const char* text, int32_t font) {
  const SheetFont* f = GetSheetFont(font);
  if (f == nullptr || text == nullptr) return;
  // The run is a single line; "\n" gets no special treatment here, as it does in
  // DrawSheetTextLines.
  DrawRun(*f, x, y, text, 0, std::char_traits<char>::length(text));
}

void DrawSheetTextCentred(int32_t centreX, int32_t y, const char* text, int32_t font) {
  DrawSheetText(Saturated(int64_t(centreX) - SheetTextWidth(text, font) / 2), y, text, font);
}

void DrawSheetTextCentredIn(int32_t x, int32_t y, const char* text, int32_t boxWidth,
                            int32_t font) {
  // A text 50 wide in a box of 200 at x 10 starts at 85. One wider than the box gets a negative
  // offset and sticks out on both sides.
  const int64_t left = int64_t(x) + (int64_t(boxWidth) - SheetTextWidth(text, font)) / 2;
  DrawSheetText(Saturated(left), y, text, font);
}

void DrawSheetTextLines(int32_t x, int32_t y, const char* text, int32_t font) {
  const SheetFont* f = GetSheetFont(font);
  if (f == nullptr || text == nullptr) return;
  int64_t penX = x, penY = y;
  for (const char* p = text; *p; ++p) {
    if (*p == '\n') {
      penX = x;
      penY += LineStep(*f);
    }
    const SheetGlyph& g = Glyph(*f, *p);
    DrawGlyphAt(*f, *p, penX, penY + g.y0 - g.baseline);
    penX += AdvanceOf(*f, *p);
  }
}

// Breaks and optionally draws in one pass; with draw 0 it makes the same cuts and returns the same
// result, which measures a text beforehand. The height is the number of lines times LineStep.
SheetWrapResult DrawSheetTextWrapped(int32_t x, int32_t y, const char* text, int32_t maxWidth,
                                     int32_t font, int32_t maxLines, int32_t draw) {
  const SheetFont* f = GetSheetFont(font);
  if (f == nullptr || text == nullptr) return {nullptr, 0};
  const size_t length = std::char_traits<char>::length(text);
  size_t pos = 0;
  int32_t lines = 0;
  int64_t lineY = y;
  while (true) {
    int64_t sum = 0;
    // The value length stands for "no blank yet" and for "the line runs to the end", which holds
    // if nothing overflows.
    size_t end = length, next = length, lastBlank = length;
    for (size_t i = pos; i < length; ++i) {
      // Noted before the width test, so a blank that itself overflows ends the line. At 10 per
      // character and maxWidth 50, "ab cdefg" passes the limit at 'e' and breaks into "ab" and
      // "cdefg".
      if (text[i] == ' ') lastBlank = i;
      sum += AdvanceOf(*f, text[i]);
      if (sum <= maxWidth) continue;
      bool atBlank = lastBlank != length;
      end = atBlank ? lastBlank : i;
      next = atBlank ? lastBlank + 1 : i;
      // A line too narrow for its first character still takes it, so the text is used up.
      if (next == pos) end = next = pos + 1;
      break;
    }
    if (draw != 0) DrawRun(*f, x, lineY, text, pos, end);
    ++lines;
    lineY += LineStep(*f);
    pos = next;
    // Tested after the line, so an empty text still counts as one line of height.
    if (pos >= length || lines >= maxLines) break;
  }
  // Points into the caller's text, so it is valid only as long as that text is; null means that
  // all of it was placed.
  const char* rest = pos < length ? text + pos : nullptr;
  return {rest, Saturated(lineY - y)};
}

// Text output: newlines, colour tags ("<red>", "<kol>" for the entry colour) and measuring.
// Pen positions and sums are 64-bit: glyph sizes, spacing and text length together can pass
// 32 bits, and such text must neither overflow nor wrap around onto the canvas.
#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/gr2d/kanwa/font.h"
#include "core/gr2d/kanwa/kanwa.h"
#include "core/rdzen/state_reset.h"

constinit KanwaTextHook KanwaGlTextHook = nullptr;

namespace {

// The GL renderer installs the hook at run time; program start has none.
const StateReset textHookReset(ResetLayer::kCanvas, [] { KanwaGlTextHook = nullptr; });

constexpr int kPrintfCapacity = 1023;
constexpr int kEntryColourTag = -1;

struct Tag {
  int colour;  // a named colour index, or kEntryColourTag
  int length;  // characters after the "<"
};

// Matches the tag list case-sensitively at text (just after a "<"); length 0 when none does.
Tag MatchTag(const char* text) {
  if (strncmp(text, "kol>", 4) == 0) return {kEntryColourTag, 4};
  for (int i = 0; i < kNamedColourCount; ++i) {
    const char* name = kNamedColourTable[i].name;
    size_t n = strlen(name);
    if (strncmp(text, name, n) == 0 && text[n] == '>') return {i, int(n + 1)};
  }
  return {0, 0};
}

int32_t SaturateToInt32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Whether any of the glyph at pen position (x, y) reaches into the clip; only such glyphs
// are handed to the blits, so their coordinates always fit 32 bits.
bool GlyphVisible(const Kanwa& k, const KanwaImage* glyph, int64_t x, int64_t y) {
  if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) return false;
  const int64_t left = x + k.originX, top = y + k.originY;
  return left <= k.clipRight && left + glyph->width > k.clipLeft && top <= k.clipBottom &&
         top + glyph->height > k.clipTop;
}

void DrawGlyph(Kanwa& k, const KanwaImage* glyph, int32_t x, int32_t y) {
  // A mask glyph on a canvas of wider pixels cannot be drawn keyed; it is drawn as a mask.
  if (k.glyphMode != 0 || (glyph->bytesPerPixel == 1 && k.format.bytesPerPixel != 1))
    k.PutImageMask(x, y, glyph, k.textColour);
  else
    k.PutImageKeyed(x, y, glyph);
}

}  // namespace

void Kanwa::DrawText(const KanwaFont* textFont, int32_t x, int32_t y, const char* text) {
  const int32_t lineHeight = textFont->LineHeight();
  if (lineHeight == 0) return;
  const uint32_t entryColour = textColour;
  int64_t penX = x, penY = y;
  for (const char* p = text; *p; ++p) {
    if (*p == '\n') {
      penX = x;
      penY += int64_t(lineHeight) + lineSpacing;
      continue;
    }
    if (tagSwitch != 0 && *p == '<') {
      Tag tag = MatchTag(p + 1);
      if (tag.length > 0) {
        bool apply = tag.colour != kEntryColourTag && tagSwitch == 1;
        textColour = apply ? format.namedColours[tag.colour] : entryColour;
        p += tag.length;
        continue;
      }
    }
    const KanwaImage* glyph = textFont->glyphs[static_cast<uint8_t>(*p)];
    if (!glyph) continue;
    if (GlyphVisible(*this, glyph, penX, penY))
      DrawGlyph(*this, glyph, int32_t(penX), int32_t(penY));
    penX += int64_t(glyph->width) + charSpacing;
  }
}

void Kanwa::Printf(int32_t x, int32_t y, const char* fmt, ...) {
  char text[kPrintfCapacity];
  va_list args;
  va_start(args, fmt);
  vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  text[kPrintfCapacity - 1] = 0;
  if (KanwaGlTextHook)
    KanwaGlTextHook(font, SaturateToInt32(int64_t(x) + originX),
                    SaturateToInt32(int64_t(y) + originY), text, textColour);
  else
    DrawText(font, x, y, text);
}

int32_t Kanwa::TextWidth(const KanwaFont* textFont, const char* text) const {
  if (textFont->LineHeight() == 0) return 0;
  int64_t widest = 0, line = 0;
  for (const char* p = text; *p; ++p) {
    if (*p == '\n') {
      line = 0;
      continue;
    }
    if (tagSwitch != 0 && *p == '<') {
      Tag tag = MatchTag(p + 1);
      if (tag.length > 0) {
        p += tag.length;
        continue;
      }
    }
    const KanwaImage* glyph = textFont->glyphs[static_cast<uint8_t>(*p)];
    if (glyph) line += int64_t(glyph->width) + charSpacing;
    if (line > widest) widest = line;
  }
  return SaturateToInt32(widest);
}

int32_t Kanwa::TextHeight(const KanwaFont* textFont, const char* text) const {
  const int32_t lineHeight = textFont->LineHeight();
  if (!text[0] || lineHeight == 0) return 0;
  int64_t newlines = 0;
  for (const char* p = text; *p; ++p) newlines += *p == '\n';
  return SaturateToInt32((1 + newlines) * (int64_t(lineHeight) + lineSpacing));
}

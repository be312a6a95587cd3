/*
 * Keeps four bitmap fonts, each with an active glyph table and ten loaded variants, and measures,
 * wraps and draws text with the active one. Loading fills the tables from the data file; applying
 * a variant then overlays its glyph pointers on the active table. Measuring and wrapping add up
 * the same advance, glyph width minus one. Drawing goes either straight to the screen canvas or
 * through the GL text path. Fonts must be loaded before a variant is applied, and the variants
 * must stay loaded while the active font uses their glyphs.
 */
#include "main/gui/font/gui_fonts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/gr2d/kanwa/font.h"
#include "core/gr2d/kanwa/kanwa.h"
#include "core/gr2d/kanwa/pixel_format.h"
#include "core/rdzen/stream.h"
#include "core/ut/game_log.h"
#include "main/gui/strarray/str_array.h"
#include "main/other/datafile_amiga/data_file.h"
#include "renderapi/compositor.h"
#include "renderapi/render_system.h"
#include "renderapi/renderer_switch.h"

namespace {

// The index is the variant number. Entries 0 and 1 have no suffix, so variant 1 reads the same
// "<name>_1.fnt" as variant 0.
constexpr const char* kSuffixes[kGuiFontVariants] = {"",    "",    "_pl", "_de", "_fr",
                                                     "_cz", "_nl", "_sp", "_it", "_hu"};
constexpr uint8_t kShadowGrey = 10;
constexpr int32_t kTagsSkipped = 2, kTagsApplied = 1;

struct GuiFontEntry {
  const char* name;
  KanwaFont active;
  KanwaFont variants[kGuiFontVariants];
};
// Glyph tables start empty (null pointers) before any initialiser runs.
constinit GuiFontEntry GuiFonts[kGuiFontCount] = {
    {"01_credits", {}, {}}, {"02_dialog", {}, {}}, {"03_small", {}, {}}, {"04_system", {}, {}}};

bool ValidFont(int32_t font) { return font >= 0 && font < kGuiFontCount; }

// The cast keeps characters above 127 inside the glyph table. The 64-bit result lets callers add
// up long texts without overflow and clamp once at the end.
int64_t Advance(const KanwaFont& font, char c) { return int64_t(font.GlyphWidth(uint8_t(c))) - 1; }

int32_t Saturated(int64_t value) {
  return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Appends text[from, to) and the tail (a "\n" or nothing) when it all fits with the NUL.
bool AppendPiece(char* out, int32_t capacity, int32_t& used, const char* text, int32_t from,
                 int32_t to, const char* tail) {
  const int32_t length = to - from, tailLength = int32_t(strlen(tail));
  // The 1 is the NUL: with capacity 10 and 4 bytes used, 4 characters and a "\n" just fit, 5 do
  // not. A piece that does not fit writes nothing, so out keeps its earlier lines intact.
  if (int64_t(used) + length + tailLength + 1 > capacity) return false;
  memcpy(out + used, text + from, size_t(length));
  memcpy(out + used + length, tail, size_t(tailLength));
  used += length + tailLength;
  out[used] = '\0';
  return true;
}

void DrawSoftwareText(const KanwaFont& font, int32_t x, int32_t y, const char* text,
                      uint32_t colour, int32_t shadow) {
  Kanwa* screen = GetScreenCanvas();
  if (screen == nullptr) return;
  const uint32_t savedColour = screen->textColour;
  const int32_t savedTags = screen->tagSwitch;
  // Matches the width minus one that the measures use, so drawn and measured text agree.
  screen->charSpacing = -1;
  // The shadow goes first so that the text covers it. Skipping the tags keeps it in the one grey.
  if (shadow != 0) {
    screen->textColour = ScreenColour(kShadowGrey, kShadowGrey, kShadowGrey);
    screen->tagSwitch = kTagsSkipped;
    screen->DrawText(&font, x + 1, y + 1, text);
  }
  screen->textColour = colour;
  screen->tagSwitch = kTagsApplied;
  screen->DrawText(&font, x, y, text);
  // The canvas is shared, so its settings are put back for the next user; the spacing returns to 0
  // rather than to a saved value.
  screen->charSpacing = 0;
  screen->textColour = savedColour;
  screen->tagSwitch = savedTags;
}

}  // namespace

const char* LanguageSuffix(int32_t n) {
  // One buffer serves every call, so a result must be used before the next call overwrites it. Its
  // four bytes hold the longest suffix, three characters, and the NUL.
  static char suffix[4];
  snprintf(suffix, sizeof suffix, "%s", n >= 0 && n < kGuiFontVariants ? kSuffixes[n] : "");
  return suffix;
}

uint32_t ScreenColour(uint8_t red, uint8_t green, uint8_t blue) {
  return ScreenPixelFormat.MapRgb(red, green, blue, 255);
}

void LoadGuiFontFile(const char* fileName, KanwaFont& target) {
  DStream stream("font");
  CommonDataFile.OpenStream(stream, fileName);
  if (stream.kodw != kStreamOk) {
    GameLogPrintf("GUI font %s not found: its texts draw nothing", fileName);
    return;
  }
  target.LoadCzc1(stream);
}

void LoadGuiFontVariants(const char* name, int32_t font) {
  if (!ValidFont(font)) return;
  GuiFontEntry& entry = GuiFonts[font];
  char fileName[128];
  snprintf(fileName, sizeof fileName, "%s_1.fnt", name);
  // The base file is read twice, so that variant 0 still has the base glyphs after another variant
  // has overwritten the active table.
  LoadGuiFontFile(fileName, entry.active);
  LoadGuiFontFile(fileName, entry.variants[0]);
  for (int32_t i = 1; i < kGuiFontVariants; ++i) {
    // For "02_dialog" this gives "02_dialog_1.fnt", "02_dialog_2_pl.fnt" and so on up to
    // "02_dialog_9_hu.fnt".
    snprintf(fileName, sizeof fileName, "%s_%d%s.fnt", name, int(i), LanguageSuffix(i));
    LoadGuiFontFile(fileName, entry.variants[i]);
  }
}

void LoadGuiFonts() {
  for (int32_t font = 0; font < kGuiFontCount; ++font)
    LoadGuiFontVariants(GuiFonts[font].name, font);
  // Variants are applied after loading because the overlay copies pointers from the loaded tables.
  // A LanguageNumber outside 0..9 leaves the base glyphs active.
  for (int32_t font = 0; font < kGuiFontCount; ++font) ApplyGuiFontVariant(font, LanguageNumber);
}

void FreeGuiFonts() {
  for (GuiFontEntry& entry : GuiFonts) {
    entry.active.Free();
    for (KanwaFont& variant : entry.variants) variant.Free();
  }
}

void ApplyGuiFontVariant(int32_t font, int32_t variant) {
  if (!ValidFont(font) || variant < 0 || variant >= kGuiFontVariants) return;
  GuiFontEntry& entry = GuiFonts[font];
  // Overlays add up: variant 3 after variant 2 keeps the glyphs of 2 wherever 3 has none. Applying
  // 0 brings back the base glyphs, but not gaps that a variant has filled.
  for (int32_t c = 0; c < 256; ++c)
    if (KanwaImage* glyph = entry.variants[variant].glyphs[c]) entry.active.glyphs[c] = glyph;
}

void ApplyGuiFontVariantTag(int32_t font, const char* tag) {
  // The length test comes before tag[1] is read. The first character is not checked: "x3" applies
  // variant 3.
  if (tag == nullptr || strlen(tag) < 2 || tag[1] < '0' || tag[1] > '9') return;
  ApplyGuiFontVariant(font, tag[1] - '0');
}

const KanwaFont* GuiFont(int32_t font) {
  return ValidFont(font) ? &GuiFonts[font].active : nullptr;
}

int32_t GuiGlyphAdvance(int32_t font, int32_t character) {
  return ValidFont(font) ? Saturated(Advance(GuiFonts[font].active, char(character))) : -1;
}

int32_t GuiTextWidth(int32_t font, const char* text) {
  if (!ValidFont(font) || text == nullptr) return 0;
  int64_t width = 0;
  // Every character counts, so a "\n" or the characters of a colour tag add their advance too.
  for (const char* p = text; *p; ++p) width += Advance(GuiFonts[font].active, *p);
  return Saturated(width);
}

int32_t GuiTextHeight(int32_t font, const char* text) {
  if (!ValidFont(font) || text == nullptr || text[0] == '\0') return 0;
  const int64_t lineHeight = GuiFonts[font].active.LineHeight();
  if (lineHeight == 0) return 0;
  // A trailing "\n" counts as a further line: "a\nb\n" at line height 14 measures 42.
  return Saturated(lineHeight * (1 + std::count(text, text + strlen(text), '\n')));
}

// The lines as the wrap's rule cuts them; a line that overflows breaks at its last blank or,
// without one, before the character that overflowed. The first character of every later line
// is not measured, and the last character of the text never breaks.
void WrapGuiText(int32_t font, int32_t maxWidth, const char* text, char* out, int32_t capacity,
                 int32_t maxLines, int32_t* rest) {
  if (rest != nullptr) *rest = -1;
  if (capacity <= 0) return;
  out[0] = '\0';
  if (!ValidFont(font) || text == nullptr) return;
  const KanwaFont& glyphs = GuiFonts[font].active;
  const int32_t length = int32_t(std::min<size_t>(strlen(text), INT32_MAX));
  int32_t used = 0, start = 0, lastBlank = -1, lines = 0;
  int64_t sum = 0;
  // With 10 per character and maxWidth 50, "ab cdefg" overflows at 'e' with 60. The cut falls at
  // the blank, index 2, and the rest starts at 3, giving "ab\ncdefg". With maxLines 1, out is
  // "ab\n" and rest is 3.
  for (int32_t j = 0; j < length;) {
    if (j == length - 1) {
      if (!AppendPiece(out, capacity, used, text, start, length, "") && rest) *rest = start;
      return;
    }
    sum += Advance(glyphs, text[j]);
    if (sum <= maxWidth) {
      if (text[j] == ' ') lastBlank = j;
      ++j;
      continue;
    }
    // A blank that overflows ends the line itself rather than starting the next one (whose
    // next break would then leave it empty).
    if (lastBlank < 0 && text[j] == ' ') lastBlank = j;
    const int32_t end = lastBlank >= 0 ? lastBlank : j;
    // The blank at a cut is dropped, while a cut inside a word keeps the character that overflowed
    // for the next line.
    const int32_t next = lastBlank >= 0 ? lastBlank + 1 : j;
    if (!AppendPiece(out, capacity, used, text, start, end, "\n")) {
      if (rest != nullptr) *rest = start;
      return;
    }
    start = next;
    // The count is tested after a line is placed, so even maxLines 0 yields one. Stopping here
    // leaves a "\n" at the end of out.
    if (++lines >= maxLines) {
      if (rest != nullptr && start < length) *rest = start;
      return;
    }
    sum = 0;
    lastBlank = -1;
    j = start;
    // The skipped first character can still be a break place. Moving past it puts the next cut
    // after start, or at a leading blank that is then consumed, so the loop advances even when
    // maxWidth is tiny.
    if (j < length && text[j] == ' ') lastBlank = j;
    ++j;
  }
}

void DrawShadowedText(int32_t font, int32_t x, int32_t y, const char* text, uint32_t colour,
                      int32_t shadow) {
  if (!ValidFont(font) || text == nullptr || text[0] == '\0') return;
  const KanwaFont& glyphs = GuiFonts[font].active;
  if (IsSoftwareRenderer() != 0)
    DrawSoftwareText(glyphs, x, y, text, colour, shadow);
  else
    DrawTextGL(&glyphs, x, y, text, colour, shadow);
}

void DrawShadowedTextCentred(int32_t font, int32_t centreX, int32_t y, const char* text,
                             uint32_t colour, int32_t shadow) {
  // The whole string is measured as one line, so a text with "\n" is not centred line by line. A
  // width of 101 around 400 starts at 350.
  const int64_t x = int64_t(centreX) - GuiTextWidth(font, text) / 2;
  DrawShadowedText(font, Saturated(x), y, text, colour, shadow);
}

void DrawWrappedText(int32_t font, int32_t x, int32_t y, const char* text, int32_t maxWidth,
                     uint32_t colour, int32_t shadow, int32_t maxLines) {
  char wrapped[kWrapBufferSize];
  // Without a rest pointer, text beyond maxLines or the buffer is dropped silently.
  WrapGuiText(font, maxWidth, text, wrapped, sizeof wrapped, maxLines, nullptr);
  DrawShadowedText(font, x, y, wrapped, colour, shadow);
}

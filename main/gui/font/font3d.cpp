/*
 * Builds one 256-entry glyph table from two sets of files, then measures and draws text from it
 * glyph by glyph. Load takes the names for the current LanguageNumber, acquires two texture slots
 * and lets the second set replace characters of the first. The text methods move a pen by what
 * DrawGlyph returns, which rests on GlyphAdvance, as the measuring does. An installed hook
 * receives whole texts instead of having them drawn. Load has to come before drawing, and Free
 * gives both slots back.
 */
#include "main/gui/font/font3d.h"

#include <cmath>
#include <cstdio>

#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "core/rdzen/stream.h"
#include "main/bitmapengine/texture_manager.h"
#include "main/gui/font/gui_fonts.h"
#include "main/gui/strarray/str_array.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/other/datafile_amiga/resource_path.h"
#include "renderapi/screen_rects.h"
#include "renderapi/texture_slots.h"

namespace {

constexpr int32_t kTextureKind = 5;
constexpr int kMissingPrimaryLine = 361;
constexpr int kMissingSecondLine = 381;
constexpr char kMenuFont[] = "3d_menu";
constexpr char kMenuSecondSet[] = "3d_menu_1_1";

constinit Font3DTextHook TextHook = nullptr;
const StateReset font3dHookReset(ResetLayer::kInterface, [] { TextHook = nullptr; });

constexpr Font3DGlyph kNoGlyph = {0, 0, 0, 0, -1};

// Ignores letter case by setting bit 0x20 on both sides. The loop stops at the first NUL, so the
// final test holds only when both names end together: "3D_Menu" equals "3d_menu", "3d_men" does
// not.
bool SameName(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b)
    if ((*a | 0x20) != (*b | 0x20)) return false;
  return *a == *b;
}

// The glyph records of one set, each on the set's texture; a missing file is fatal.
void ReadGlyphSet(const char* fileName, int32_t texture, Font3DGlyph (&set)[256],
                  const char* missingText, int missingLine) {
  DStream stream("font3D");
  CommonDataFile.OpenStream(stream, fileName);
  if (stream.kodw != kStreamOk) RaiseAssert(missingText, "main/gui/font", missingLine);
  for (Font3DGlyph& glyph : set) {
    glyph.x = stream.ReadLE<int32_t>();
    glyph.y = stream.ReadLE<int32_t>();
    glyph.w = stream.ReadLE<int32_t>();
    glyph.h = stream.ReadLE<int32_t>();
    glyph.texture = texture;
  }
}

float Blank(const Font3D& font) { return float(font.spacing) + 0.5f * float(font.glyphs['w'].w); }

void DrawGlyphs(Font3D& font, const char* text, uint32_t colour, int32_t inPlace, float x, float y,
                float scale) {
  for (const char* p = text; *p != '\0'; ++p) x += font.DrawGlyph(*p, colour, inPlace, x, y, scale);
}

// Screen pixels of a float, held inside the 32-bit range.
int32_t Pixels(float value) {
  // NaN is the one value that differs from itself; it has no integer form, so it becomes 0.
  if (!(value == value)) return 0;
  // Converting a float beyond the int32_t range is undefined in C++, hence the limits just inside
  // it.
  return int32_t(std::fmax(std::fmin(value, 2.0e9f), -2.0e9f));
}

}  // namespace

void Font3DFileName(char* out, int32_t capacity, const char* name, int32_t language, int32_t second,
                    const char* extension) {
  // For "3d_msg" with ".fnt", language 3 gives the second name "3d_msg_3_de.fnt". Below language 2
  // the second name equals the primary, "3d_msg_1.fnt", except for the menu font, which gets
  // "3d_menu_1_1.fnt".
  if (second != 0 && language >= 2)
    snprintf(out, size_t(capacity), "%s_%d%s%s", name, int(language), LanguageSuffix(language),
             extension);
  else if (second != 0 && SameName(name, kMenuFont))
    snprintf(out, size_t(capacity), "%s%s", kMenuSecondSet, extension);
  else
    snprintf(out, size_t(capacity), "%s_1%s", name, extension);
}

void SetFont3DTextHook(Font3DTextHook hook) { TextHook = hook; }

Font3D::Font3D() {
  for (Font3DGlyph& glyph : glyphs) glyph = kNoGlyph;
}

void Font3D::Load(const char* name, int32_t width, int32_t height, int32_t fontSpacing) {
  Font3DGlyph primary[256], second[256];
  char file[160];
  Font3DFileName(file, sizeof file, name, LanguageNumber, 0, ".3df");
  primaryTexture = TxtMan::AddTexture(ResourcePath(kTextureKind, file));
  Font3DFileName(file, sizeof file, name, LanguageNumber, 1, ".3df");
  secondTexture = TxtMan::AddTexture(ResourcePath(kTextureKind, file));
  Font3DFileName(file, sizeof file, name, LanguageNumber, 0, ".fnt");
  ReadGlyphSet(file, primaryTexture, primary, file, kMissingPrimaryLine);
  Font3DFileName(file, sizeof file, name, LanguageNumber, 1, ".fnt");
  ReadGlyphSet(file, secondTexture, second, "Unable to load font file", kMissingSecondLine);
  // A record counts only with a positive width, so a character the second set lacks keeps its
  // primary glyph. Each glyph carries its own texture slot, which lets one text mix both sets.
  for (int32_t c = 0; c < 256; ++c) {
    glyphs[c] = kNoGlyph;
    if (primary[c].w > 0) glyphs[c] = primary[c];
    if (second[c].w > 0) glyphs[c] = second[c];
  }
  textureWidth = width;
  textureHeight = height;
  spacing = fontSpacing;
}

// The glyph table keeps its rectangles and old slot numbers, so the font must not be drawn again
// before another Load.
void Font3D::Free() {
  TxtMan::Release(primaryTexture);
  TxtMan::Release(secondTexture);
  primaryTexture = secondTexture = -1;
}

float Font3D::GlyphAdvance(int32_t character) const {
  // The cast maps a negative char to 128..255; without it such a character would index before the
  // table.
  const uint8_t c = uint8_t(character);
  return c == ' ' ? Blank(*this) : float(spacing) + float(glyphs[c].w);
}

float Font3D::TextWidth(const char* text) const {
  float width = 0.0f;
  for (const char* p = text; p != nullptr && *p != '\0'; ++p) width += GlyphAdvance(*p);
  return width;
}

// A glyph the font lacks draws nothing (binding no texture would draw a solid box).
float Font3D::DrawGlyph(int32_t character, uint32_t colour, int32_t inPlace, float x, float y,
                        float scale) {
  const uint8_t c = uint8_t(character);
  const float advance = GlyphAdvance(c);
  const Font3DGlyph& g = glyphs[c];
  // The size tests also protect the divisions below. A skipped glyph still returns its advance.
  if (c != ' ' && g.w > 0 && textureWidth > 0 && textureHeight > 0) {
    const float w = float(g.w + 1), h = float(g.h + 1);
    // In place, half the growth goes to the left: a glyph 20 wide at scale 1.5 becomes 30 and
    // starts 5 pixels before x.
    const float left = x - (inPlace != 0 ? (scale - 1.0f) * w / 2.0f : 0.0f);
    const float top = y - 0.75f * h * scale;
    BindTexture(g.texture);
    DrawTexturedRect(Pixels(left), Pixels(top), Pixels(w * scale), Pixels(h * scale), colour,
                     float(g.x) / float(textureWidth), float(g.y) / float(textureHeight),
                     float(g.x + g.w) / float(textureWidth),
                     float(g.y + g.h) / float(textureHeight), 0.0f);
  }
  // An advance of 21 at scale 1.5 moves the pen by 31, or by 21 in place.
  return inPlace != 0 ? advance : std::trunc(advance * scale);
}

void Font3D::DrawText(const char* text, uint32_t colour, int32_t inPlace, float x, float y,
                      float scale) {
  if (text == nullptr) return;
  if (TextHook != nullptr) {
    TextHook(*this, text, colour, inPlace, x, y, scale, false);
    return;
  }
  DrawGlyphs(*this, text, colour, inPlace, x, y, scale);
}

void Font3D::DrawTextCentered(const char* text, uint32_t colour, int32_t inPlace, float centreX,
                              float y, float scale) {
  if (text == nullptr) return;
  if (TextHook != nullptr) {
    TextHook(*this, text, colour, inPlace, centreX, y, scale, true);
    return;
  }
  // A text 100 wide at scale 2 around 400 starts at 300, or at 350 in place.
  const float width = inPlace != 0 ? TextWidth(text) : TextWidth(text) * scale;
  DrawGlyphs(*this, text, colour, inPlace, centreX - width / 2.0f, y, scale);
}

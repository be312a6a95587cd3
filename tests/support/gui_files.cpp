/*
 * Builds font, texture, model and sprite files in memory, for tests that need an interface without
 * sample data. The letter fonts share one source: Ink reads a pixel of the built-in font,
 * ScaledInk enlarges it, and the Letter functions copy the result into a GUI font, a glyph sheet
 * or a texture. A sheet or texture and its glyph records are made by separate functions that
 * repeat the same cell arithmetic, so a change to one layout must be made in both.
 */
#include "tests/support/gui_files.h"

#include <cmath>

#include "core/gr2d/kanwa/font.h"
#include "tests/support/font_writer.h"
#include "tests/support/model_writer.h"
#include "tests/support/panel_sprites.h"
#include "tests/support/sprite_writer.h"

namespace {

constexpr int kFirstLetter = 32, kLastLetter = 126;
constexpr int kCellWidth = 6, kCellHeight = 8, kBodyRows = 7;
constexpr int kSheetColumns = 16;
constexpr uint16_t kSheetKey = 0xF81F;

std::string Frames(int count, int width, int height, uint16_t colour) {
  SpriteWriter sprite;
  for (int i = 0; i < count; ++i)
    sprite.Raw(width, height, 0, true, std::vector<uint16_t>(size_t(width * height), colour));
  return sprite.Bytes();
}

// Codes without a glyph and positions outside the glyph's rectangle count as blank, so callers may
// loop over cells larger than the glyph.
bool Ink(int c, int x, int y) {
  const KanwaImage* glyph = BuiltinFont()->glyphs[uint8_t(c)];
  if (glyph == nullptr || x < 0 || y < 0 || x >= glyph->width || y >= glyph->height) return false;
  return glyph->Pixels()[y * glyph->width + x] != 0;
}

bool ScaledInk(int c, int x, int y, int scale, bool bold) {
  // Negative positions must go before the division: -1 / 2 is 0 in C++, which would read the
  // glyph's first column.
  if (x < 0 || y < 0) return false;
  // Bold also inks a pixel whose left neighbour has ink. At scale 2 a dot in column 1 fills x 2
  // and 3, and bold adds x 4.
  return Ink(c, x / scale, y / scale) || (bold && x > 0 && Ink(c, (x - 1) / scale, y / scale));
}

// The two spare pixels keep neighbouring glyphs apart on the sheet; at scale 2 a cell is 14 x 18.
int SheetCellWidth(int scale) { return kCellWidth * scale + 2; }
int SheetCellHeight(int scale) { return kCellHeight * scale + 2; }

}  // namespace

std::string SheetFontBytes(const std::vector<std::pair<int, SheetGlyphSpec>>& glyphs) {
  SheetGlyphSpec records[256];
  // Codes wrap to 0-255, and when two entries share a code the later one wins.
  for (const auto& [code, glyph] : glyphs) records[code & 0xFF] = glyph;
  LittleEndianBytes out;
  for (const SheetGlyphSpec& g : records)
    out.I32(g.x0).I32(g.y0).I32(g.x1).I32(g.y1).I32(g.advance).I32(g.baseline);
  return out.data;
}

std::string Font3DGlyphBytes(const std::vector<std::pair<int, Font3DGlyphSpec>>& glyphs) {
  Font3DGlyphSpec records[256];
  for (const auto& [code, glyph] : glyphs) records[code & 0xFF] = glyph;
  LittleEndianBytes out;
  for (const Font3DGlyphSpec& g : records) out.I32(g.x).I32(g.y).I32(g.w).I32(g.h);
  return out.data;
}

std::string InfFileText(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string text;
  for (const auto& [key, line] : entries)
    text.append(key).append("\r\n").append(line).append("\r\n");
  return text;
}

std::string LetterGuiFont(int32_t scale, bool bold) {
  FontWriter font;
  // A bold glyph needs a column for its extra ink as well as the blank one: at scale 2 that is 12
  // + 1 + 1 = 14.
  const int width = kCellWidth * scale + (bold ? 1 : 0) + 1, height = kCellHeight * scale;
  for (int c = kFirstLetter; c <= kLastLetter; ++c) {
    FontGlyphSpec glyph;
    glyph.width = width;
    glyph.height = height;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        glyph.pixels.push_back(ScaledInk(c, x, y, scale, bold) ? 15 : 0);
    font.AddGlyph(c, glyph);
  }
  std::vector<uint8_t> bytes = font.Build();
  return std::string(bytes.begin(), bytes.end());
}

std::vector<uint16_t> LetterSheetPixels(int32_t scale, uint16_t colour, int32_t* width,
                                        int32_t* height) {
  const int cw = SheetCellWidth(scale), ch = SheetCellHeight(scale);
  // Rounds up to whole rows: 95 letters give (94 + 16) / 16 = 6, the last row one cell short.
  const int rows = (kLastLetter - kFirstLetter + kSheetColumns) / kSheetColumns;
  *width = cw * kSheetColumns;
  *height = ch * rows;
  std::vector<uint16_t> pixels(size_t(*width) * size_t(*height), kSheetKey);
  for (int c = kFirstLetter; c <= kLastLetter; ++c) {
    const int left = ((c - kFirstLetter) % kSheetColumns) * cw;
    const int top = ((c - kFirstLetter) / kSheetColumns) * ch;
    for (int y = 0; y < kCellHeight * scale; ++y)
      for (int x = 0; x < kCellWidth * scale; ++x)
        if (ScaledInk(c, x, y, scale, false))
          pixels[size_t(top + y) * size_t(*width) + size_t(left + x)] = colour;
  }
  return pixels;
}

std::string LetterSheetFont(int32_t scale) {
  std::vector<std::pair<int, SheetGlyphSpec>> glyphs;
  for (int c = kFirstLetter; c <= kLastLetter; ++c) {
    SheetGlyphSpec g;
    // Must match the cells of LetterSheetPixels. At scale 2, 'A' (65) is glyph 33, so column 1 of
    // row 2: x0 14, y0 36, x1 25, y1 51, baseline 49.
    g.x0 = ((c - kFirstLetter) % kSheetColumns) * SheetCellWidth(scale);
    g.y0 = ((c - kFirstLetter) / kSheetColumns) * SheetCellHeight(scale);
    g.x1 = g.x0 + kCellWidth * scale - 1;
    g.y1 = g.y0 + kCellHeight * scale - 1;
    g.advance = kCellWidth * scale;
    g.baseline = g.y0 + kBodyRows * scale - 1;
    glyphs.push_back({c, g});
  }
  return SheetFontBytes(glyphs);
}

TdfTexture LetterTexture3D() {
  TdfTexture t;
  t.format = "p8";
  t.lodSmall = t.lodLarge = 256;
  t.palette.resize(256);
  for (int i = 0; i < 256; ++i) t.palette[size_t(i)] = 0xFF000000u | uint32_t(i) * 0x010101u;
  t.texels.assign(size_t(256) * 256, 0);
  for (int c = kFirstLetter; c <= kLastLetter; ++c) {
    // Cells are picked by the code itself, not counted from the first letter, so the top two rows
    // stay empty. 'A' starts at x 18, y 64; the 12-pixel letter leaves two blank columns on each
    // side of its cell.
    const int left = (c % 16) * 16 + 2, top = (c / 16) * 16;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 12; ++x)
        if (ScaledInk(c, x, y, 2, false)) t.texels[size_t(top + y) * 256 + size_t(left + x)] = 255;
  }
  return t;
}

std::string LetterGlyphs3D() {
  // The offsets repeat those of LetterTexture3D; 11 and 15 are one less than the 12 x 16 pixels
  // drawn there.
  std::vector<std::pair<int, Font3DGlyphSpec>> glyphs;
  for (int c = kFirstLetter; c <= kLastLetter; ++c)
    glyphs.push_back({c, {(c % 16) * 16 + 2, (c / 16) * 16, 11, 15}});
  return Font3DGlyphBytes(glyphs);
}

TdfTexture GlowTexture() {
  TdfTexture t;
  t.format = "p8";
  t.lodSmall = t.lodLarge = 32;
  t.palette.resize(256);
  for (int i = 0; i < 256; ++i) t.palette[size_t(i)] = 0xFF000000u | uint32_t(i) * 0x010101u;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // The centre lies between pixels, at 15.5, which keeps the glow symmetric. The four middle
      // texels get 243, and the value falls to 0 at a radius of 15.5, so the corners are black.
      const double d = std::hypot(x - 15.5, y - 15.5) / 15.5;
      t.texels.push_back(uint16_t(d >= 1.0 ? 0 : 255.0 * (1.0 - d)));
    }
  return t;
}

std::string SquareModelBytes() {
  ModelFile model;
  ModelFileSubMesh square;
  square.name = "square";
  square.vertices = {{-0.5f, -0.5f, 0, 0, 1},
                     {0.5f, -0.5f, 0, 1, 1},
                     {0.5f, 0.5f, 0, 1, 0},
                     {-0.5f, 0.5f, 0, 0, 0}};
  // The last two triangles repeat the first two in reverse order, so the square shows from both
  // sides even when back faces are culled.
  square.triangles = {{0, 1, 2}, {0, 2, 3}, {0, 2, 1}, {0, 3, 2}};
  model.subMeshes = {square};
  return ModelFileBytes(model);
}

std::vector<DataFileFixtureEntry> GuiSpriteEntries() {
  return {
      {"mouse.spr", Frames(7, 8, 8, 0xFFFF)},       {"border.spr", Frames(4, 4, 4, 0xFFE0)},
      {"border1.spr", Frames(1, 4, 4, 0xFFE0)},     {"fighterinfo.spr", Frames(1, 16, 8, 0x0010)},
      {"gscrollbar.spr", Frames(1, 8, 12, 0xC618)}, {"fonts.spr", Frames(3, 32, 32, 0xFFFF)},
      {"intro.spr", Frames(2, 64, 20, 0x07E0)},     {"game_box.spr", GameBoxSprite()}};
}

std::vector<DataFileFixtureEntry> GuiFontEntries() {
  // Only '0' and 'w' have records here, and the three sheet fonts share the same bytes.
  const std::string sheet = SheetFontBytes({{'0', {0, 0, 5, 7, 6, 6}}, {'w', {8, 0, 13, 7, 6, 6}}});
  return {{"01_inv.fnt", sheet},
          {"02_hp.fnt", sheet},
          {"03_sejf.fnt", sheet},
          {"3d_msg_1.fnt", Font3DGlyphBytes({{'A', {0, 0, 11, 15}}, {'w', {16, 0, 11, 15}}})}};
}

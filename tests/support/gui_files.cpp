#include "tests/support/gui_files.h"

#include "tests/support/model_writer.h"
#include "tests/support/sprite_writer.h"

namespace {

std::string Frames(int count, int width, int height, uint16_t colour) {
  SpriteWriter sprite;
  for (int i = 0; i < count; ++i)
    sprite.Raw(width, height, 0, true, std::vector<uint16_t>(size_t(width * height), colour));
  return sprite.Bytes();
}

}  // namespace

std::string SheetFontBytes(const std::vector<std::pair<int, SheetGlyphSpec>>& glyphs) {
  SheetGlyphSpec records[256];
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
  for (const auto& [key, line] : entries) text += key + "\r\n" + line + "\r\n";
  return text;
}

std::vector<DataFileFixtureEntry> GuiSpriteEntries() {
  return {
      {"mouse.spr", Frames(7, 8, 8, 0xFFFF)},       {"border.spr", Frames(4, 4, 4, 0xFFE0)},
      {"border1.spr", Frames(1, 4, 4, 0xFFE0)},     {"fighterinfo.spr", Frames(1, 16, 8, 0x0010)},
      {"gscrollbar.spr", Frames(1, 8, 12, 0xC618)}, {"fonts.spr", Frames(3, 32, 32, 0xFFFF)},
      {"intro.spr", Frames(2, 64, 20, 0x07E0)}};
}

std::vector<DataFileFixtureEntry> GuiFontEntries() {
  const std::string sheet = SheetFontBytes({{'0', {0, 0, 5, 7, 6, 6}}, {'w', {8, 0, 13, 7, 6, 6}}});
  return {{"01_inv.fnt", sheet},
          {"02_hp.fnt", sheet},
          {"03_sejf.fnt", sheet},
          {"3d_msg_1.fnt", Font3DGlyphBytes({{'A', {0, 0, 11, 15}}, {'w', {16, 0, 11, 15}}})}};
}

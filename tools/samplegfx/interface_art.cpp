#include "tools/samplegfx/interface_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/gr2d/kanwa/font.h"
#include "tools/sample_support.h"
#include "tools/samplegfx/combat_art.h"
#include "tools/samplegfx/sprite_blocks.h"

namespace {

constexpr int kFirstCode = 32, kLastCode = 126;
constexpr int kCellWidth = 6, kCellHeight = 8;  // the built-in font's cell
constexpr int kBodyRows = 7;                    // the eighth row holds descenders

// Whether the built-in glyph of c has ink at (x, y) of its 6x8 cell.
bool Ink(int c, int x, int y) {
  const KanwaImage* glyph = BuiltinFont()->glyphs[uint8_t(c)];
  if (glyph == nullptr || x < 0 || y < 0 || x >= glyph->width || y >= glyph->height) return false;
  return glyph->Pixels()[y * glyph->width + x] != 0;
}

// The built-in glyph scaled by (sx, sy); bold also inks the pixel right of every ink.
bool ScaledInk(int c, int x, int y, int sx, int sy, bool bold) {
  if (x < 0 || y < 0) return false;
  return Ink(c, x / sx, y / sy) || (bold && x > 0 && Ink(c, (x - 1) / sx, y / sy));
}

// --- The GUI fonts: "CZC1" files of one-byte mask glyphs (ink 15, key 0). ---

struct GuiFontArt {
  const char* name;
  int sx, sy;
  bool bold;
};
constexpr GuiFontArt kGuiFonts[] = {{"01_credits", 2, 2, true},
                                    {"02_dialog", 2, 2, false},
                                    {"03_small", 1, 1, false},
                                    {"04_system", 1, 1, true}};

std::string Czc1Font(const GuiFontArt& art) {
  // The text drawing overlaps neighbours by one column: each glyph keeps one blank column more.
  const int width = kCellWidth * art.sx + (art.bold ? 1 : 0) + 1, height = kCellHeight * art.sy;
  Bytes block;
  std::vector<uint32_t> offsets(256, 0xFFFFFFFFu);
  for (int c = kFirstCode; c <= kLastCode; ++c) {
    offsets[size_t(c)] = uint32_t(block.data.size());
    block.U32(uint32_t(width)).U32(uint32_t(height)).U32(1).U32(0);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        block.U8(ScaledInk(c, x, y, art.sx, art.sy, art.bold) ? 15 : 0);
    while (block.data.size() % 4 != 0) block.U8(0);
  }
  Bytes file;
  file.data = "CZC1";
  file.U32(uint32_t(block.data.size()));
  for (uint32_t offset : offsets) file.U32(offset);
  return file.data + block.data;
}

// --- The sheet fonts: a glyph sheet per frame of "fonts.spr" and its records. ---

struct SheetFontArt {
  const char* file;
  int scale;
  bool bold;
  uint16_t ink, shade;  // face and the row under it
};
constexpr int kSheetColumns = 16;
const SheetFontArt kSheetFonts[] = {
    {"01_inv.fnt", 1, false, Rgb555(250, 250, 240), Rgb555(150, 150, 140)},
    {"02_hp.fnt", 1, true, Rgb555(255, 90, 60), Rgb555(160, 40, 20)},
    {"03_sejf.fnt", 2, false, Rgb555(90, 255, 120), Rgb555(30, 140, 50)},
};

int SheetCellWidth(const SheetFontArt& f) { return kCellWidth * f.scale + 2; }
int SheetCellHeight(const SheetFontArt& f) { return kCellHeight * f.scale + 2; }
int SheetRows() { return (kLastCode - kFirstCode + kSheetColumns) / kSheetColumns; }

uint16_t SheetPixel(const SheetFontArt& f, int x, int y) {
  const int cw = SheetCellWidth(f), ch = SheetCellHeight(f);
  const int c = kFirstCode + (y / ch) * kSheetColumns + x / cw;
  if (c > kLastCode) return kKey555;
  const int gx = x % cw, gy = y % ch;
  if (ScaledInk(c, gx, gy, f.scale, f.scale, f.bold)) return f.ink;
  if (ScaledInk(c, gx, gy - 1, f.scale, f.scale, f.bold)) return f.shade;
  return kKey555;
}

std::string SheetFontFile(const SheetFontArt& f) {
  Bytes out;
  for (int c = 0; c < 256; ++c) {
    if (c < kFirstCode || c > kLastCode) {
      for (int i = 0; i < 6; ++i) out.U32(0);
      continue;
    }
    const int index = c - kFirstCode;
    const int x0 = (index % kSheetColumns) * SheetCellWidth(f);
    const int y0 = (index / kSheetColumns) * SheetCellHeight(f);
    out.U32(uint32_t(x0)).U32(uint32_t(y0));
    out.U32(uint32_t(x0 + kCellWidth * f.scale)).U32(uint32_t(y0 + kCellHeight * f.scale));
    out.U32(uint32_t(kCellWidth * f.scale + (f.bold ? 1 : 0)));
    out.U32(uint32_t(y0 + kBodyRows * f.scale - 1));
  }
  return out.data;
}

std::string FontSheets() {
  std::vector<Frame> frames;
  for (const SheetFontArt& f : kSheetFonts)
    frames.push_back(RawFrame(
        SheetCellWidth(f) * kSheetColumns, SheetCellHeight(f) * SheetRows(), kKey555, false,
        [&f](int x, int y, int) { return SheetPixel(f, x, y); }, 0));
  return Sprite(1, frames);
}

// --- The 3D message font: white letters on a 256x256 paletted texture, 16x16 cells. ---

constexpr int kTextureSide = 256, kMsgCell = 16, kMsgScale = 2;

int MessageTexel(int x, int y) {
  const int c = (y / kMsgCell) * (kTextureSide / kMsgCell) + x / kMsgCell;
  if (c < kFirstCode || c > kLastCode) return 0;
  const int gx = x % kMsgCell - 2, gy = y % kMsgCell;
  return gx >= 0 && ScaledInk(c, gx, gy, kMsgScale, kMsgScale, true) ? 255 : 0;
}

std::string MessageFontGlyphs() {
  Bytes out;
  for (int c = 0; c < 256; ++c) {
    const bool present = c >= kFirstCode && c <= kLastCode;
    const int x = (c % (kTextureSide / kMsgCell)) * kMsgCell + 2;
    const int y = (c / (kTextureSide / kMsgCell)) * kMsgCell;
    out.U32(present ? uint32_t(x) : 0).U32(present ? uint32_t(y) : 0);
    out.U32(present ? uint32_t(kCellWidth * kMsgScale) : 0);  // w + 1 texels drawn
    out.U32(present ? uint32_t(kMsgCell - 1) : 0);
  }
  return out.data;
}

uint32_t Grey(int i) { return 0xFF000000u | uint32_t(i) * 0x010101u; }

std::string SquareTexture(int side, const std::function<int(int, int)>& index) {
  std::string out = Paletted3dfHeader(side, side, Grey);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) out += char(index(x, y));
  return out;
}

// The 3D message font is drawn with alpha blending (floating texts, the end of the demo), and a
// paletted texture has no alpha on GL: its letters are an ARGB4444 texture, white ink opaque
// on a transparent black ground (black also adds nothing when it is drawn additively). The
// software path takes paletted textures only: "1.spt" names the "s_" copy in its place, keyed
// by its first texel, the ground.
std::string AlphaLetterTexture(int side, const std::function<int(int, int)>& ink) {
  std::string out = "3df v1.0\nargb4444\nlod range: " + std::to_string(side) + " " +
                    std::to_string(side) + "\naspect ratio: 1 1\n";
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const int level = ink(x, y) >> 4;  // alpha and grey alike, four bits each
      out += char(level << 4 | level);
      out += char(level << 4 | level);
    }
  return out;
}

// The selection marker's square: a soft round glow.
int Glow(int x, int y) {
  const float d = std::hypot(float(x) - 15.5f, float(y) - 15.5f) / 15.5f;
  return d >= 1.0f ? 0 : int(255.0f * (1.0f - d) * (1.0f - d));
}

// --- Sprites. ---

// The four corners of the selection marker, 10x10 each: 0 top-left, 1 top-right,
// 2 bottom-left, 3 bottom-right.
uint16_t Corner(int x, int y, int n) {
  const int cx = (n & 1) != 0 ? 9 - x : x, cy = (n & 2) != 0 ? 9 - y : y;
  return cx < 2 || cy < 2 ? Rgb555(255, 230, 60) : kKey555;
}

uint16_t Thumb(int x, int y, int) {
  if (x == 0 || y == 0 || x == 11 || y == 23) return Rgb555(40, 40, 60);
  return y % 6 == 3 ? Rgb555(120, 120, 160) : Rgb555(200, 200, 230);
}

// The signature: the name in large letters on a dark plaque, a second frame in gold.
constexpr int kSignatureWidth = 256, kSignatureHeight = 40;
uint16_t Signature(int x, int y, int n) {
  static const char kName[] = "QUARNEL";
  const int scale = 3, left = 20, top = 8, advance = kCellWidth * scale + 3;
  if (x == 0 || y == 0 || x == kSignatureWidth - 1 || y == kSignatureHeight - 1)
    return Rgb555(200, 170, 60);
  const int letter = (x - left) / advance;
  if (x >= left && y >= top && letter < int(sizeof kName) - 1 &&
      ScaledInk(kName[letter], (x - left) % advance, y - top, scale, scale, true))
    return n == 0 ? Rgb555(240, 240, 255) : Rgb555(255, 210, 80);
  return Rgb555(16, 20, 48);
}

std::vector<Frame> Frames(int count, int w, int h, uint16_t (*pixel)(int, int, int)) {
  std::vector<Frame> frames;
  frames.reserve(size_t(count));
  for (int n = 0; n < count; ++n) frames.push_back(RunLengthFrame(w, h, pixel, n));
  return frames;
}

// --- The 3D main menu. ---

// The menu font's glyphs take their whole cell and the blank columns after it, so with the
// menu's letter spacing of -6 the letters stand side by side. A blank advances by the spacing plus
// half the width of 'w': at the menu's spacing of -6 a 'w' in its 16-texel cell left two pixels
// between words. The menu fonts draw their 'w' wider, in the unused cells of the codes 0 and 1, so
// that a blank reads as the gap between two words.
constexpr int kWideW = 31, kWideScale = 4;  // its glyph width; its letter's horizontal scale

int MenuTexel(int x, int y) {
  if (x < 2 * kMsgCell && y < kMsgCell)
    return x >= 2 && ScaledInk('w', x - 2, y, kWideScale, kMsgScale, true) ? 255 : 0;
  return MessageTexel(x, y);
}

std::string MenuFontGlyphs() {
  Bytes out;
  for (int c = 0; c < 256; ++c) {
    const bool present = c >= kFirstCode && c <= kLastCode;
    const int x = (c % (kTextureSide / kMsgCell)) * kMsgCell;
    const int y = (c / (kTextureSide / kMsgCell)) * kMsgCell;
    if (c == 'w') {
      out.U32(0).U32(0).U32(kWideW).U32(uint32_t(kMsgCell - 1));
      continue;
    }
    out.U32(present ? uint32_t(x) : 0).U32(present ? uint32_t(y) : 0);
    out.U32(present ? uint32_t(kMsgCell + 1) : 0).U32(present ? uint32_t(kMsgCell - 1) : 0);
  }
  return out.data;
}

// The glow font's cells are twice as tall: the menu draws the glow 10 pixels below the item's
// line at menu_glow_scale (1.1), so a letter's glow sits 4 texels down its 32-texel cell, its
// rows spread by that scale, and the drawn glow wraps the letter drawn above it.
constexpr int kGlowCellHeight = 32, kGlowTop = 4;
constexpr float kGlowScale = 1.1f;

std::string GlowFontGlyphs() {
  Bytes out;
  for (int c = 0; c < 256; ++c) {
    const bool present = c >= kFirstCode && c <= kLastCode;
    const int x = (c % (kTextureSide / kMsgCell)) * kMsgCell;
    const int y = (c / (kTextureSide / kMsgCell)) * kGlowCellHeight;
    if (c == 'w') {
      out.U32(0).U32(0).U32(kWideW).U32(uint32_t(kGlowCellHeight - 1));
      continue;
    }
    out.U32(present ? uint32_t(x) : 0).U32(present ? uint32_t(y) : 0);
    out.U32(present ? uint32_t(kMsgCell + 1) : 0).U32(present ? uint32_t(kGlowCellHeight - 1) : 0);
  }
  return out.data;
}

// The glow at (cx, cy) of a glow cell whose letter lies in the menu texture at (left, top),
// width texels wide.
int LetterGlow(int left, int top, int width, int cx, int cy) {
  int ink = 0;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const int lx = cx + dx;
      const int ly = int(float(cy - kGlowTop + dy) * kGlowScale);
      if (lx < 0 || ly < 0 || lx >= width || ly >= kMsgCell) continue;
      if (MenuTexel(left + lx, top + ly) != 0) ink = std::max(ink, 120 - 20 * (dx * dx + dy * dy));
    }
  return ink;
}

// The menu font: the message font's letters; its glow font: the letters grown by two texels,
// dim enough that the selected item's letters, added over it, still stand out.
int GlowTexel(int x, int y) {
  if (x < 2 * kMsgCell && y < kGlowCellHeight) return LetterGlow(0, 0, 2 * kMsgCell, x, y);
  const int columns = kTextureSide / kMsgCell;
  const int c = (y / kGlowCellHeight) * columns + x / kMsgCell;
  if (c < kFirstCode || c > kLastCode) return 0;
  return LetterGlow((c % columns) * kMsgCell, (c / columns) * kMsgCell, kMsgCell, x % kMsgCell,
                    y % kGlowCellHeight);
}

// The title logo: "QUARNEL" in large letters across the middle of the texture; its light: the
// letters' glow.
int LogoTexel(int x, int y, bool light) {
  static const char kName[] = "QUARNEL";
  const int scale = 5, advance = kCellWidth * scale + 1, left = 4, top = 100;
  const auto ink = [&](int px, int py) {
    const int letter = (px - left) / advance;
    return px >= left && py >= top && letter < int(sizeof kName) - 1 &&
           ScaledInk(kName[letter], (px - left) % advance, py - top, scale, scale * 2, true);
  };
  if (!light) return ink(x, y) ? 255 : 0;
  // A soft light falling off within 7 texels of the nearest ink, dim where the gaps between
  // strokes fill, so it reads as a halo round the letters rather than a pale box.
  constexpr int kReach = 7;
  float nearest = kReach;
  for (int dy = -kReach; dy <= kReach; ++dy)
    for (int dx = -kReach; dx <= kReach; ++dx)
      if (ink(x + dx, y + dy)) nearest = std::min(nearest, std::hypot(float(dx), float(dy)));
  const float fall = 1.0f - nearest / kReach;
  return int(150.0f * fall * fall);
}

// A soft round spot, brightest at the centre (the light at the pointer, the lens images).
int Spot(int x, int y, int side, float power) {
  const float half = float(side) / 2.0f;
  const float d = std::hypot(float(x) + 0.5f - half, float(y) + 0.5f - half) / half;
  return d >= 1.0f ? 0 : int(255.0f * std::pow(1.0f - d, power));
}

// A ring: the second lens image.
int Ring(int x, int y) {
  const float d = std::hypot(float(x) - 31.5f, float(y) - 31.5f) / 31.5f;
  return d >= 1.0f ? 0 : int(200.0f * std::exp(-40.0f * (d - 0.8f) * (d - 0.8f)));
}

// The counter's arrow, pointing right.
int Arrow(int x, int y) {
  const int dy = std::abs(y - 16);
  return x >= 6 && x <= 26 && dy <= (26 - x) * 3 / 4 ? 255 : 0;
}

// The save page's frame around a slot picture (frame 0) and the empty slot (frame 1).
uint16_t SaveFrame(int x, int y, int) {
  const bool edge = x < 5 || y < 5 || x >= 218 || y >= 165;
  return edge ? Rgb555(150, 140, 110) : kKey555;
}
uint16_t EmptySlot(int x, int y, int) {
  return (x / 8 + y / 8) % 2 == 0 ? Rgb555(40, 40, 48) : Rgb555(56, 56, 64);
}

bool WriteMenuArt(const std::filesystem::path& root) {
  const std::filesystem::path sprites = root / "common", data = root / "other";
  const std::filesystem::path textures = data / "gfx_3d" / "textures";
  const auto texture = [&](const char* name, int side, const std::function<int(int, int)>& f) {
    return Write(textures / name, SquareTexture(side, f));
  };
  return Write(sprites / "scrollbar1.spr", Sprite(1, Frames(1, 12, 24, Thumb))) &&
         Write(sprites / "save.spr", Sprite(1, {RunLengthFrame(223, 170, SaveFrame, 0),
                                                RunLengthFrame(213, 160, EmptySlot, 0)})) &&
         Write(data / "3d_menu_1.fnt", MenuFontGlyphs()) &&
         Write(data / "3d_menu_1_1.fnt", MenuFontGlyphs()) &&
         Write(data / "3d_menug_1.fnt", GlowFontGlyphs()) &&
         texture("3d_menu_1.3df", kTextureSide, MenuTexel) &&
         texture("3d_menu_1_1.3df", kTextureSide, MenuTexel) &&
         texture("3d_menug_1.3df", kTextureSide, GlowTexel) &&
         texture("quarnel.3df", kTextureSide,
                 [](int x, int y) { return LogoTexel(x, y, false); }) &&
         texture("quarnel-light.3df", kTextureSide,
                 [](int x, int y) { return LogoTexel(x, y, true); }) &&
         texture("kursor.3df", 32, [](int x, int y) { return x >= 12 && x < 18 ? 255 : 0; }) &&
         texture("strzalka.3df", 32, Arrow) && texture("strzalka_glow.3df", 32, Glow) &&
         texture("menuflare.3df", 64, [](int x, int y) { return Spot(x, y, 64, 3.0f); }) &&
         texture("white_circle.3df", 64, [](int x, int y) { return Spot(x, y, 64, 1.0f); }) &&
         texture("lens.3df", 64, [](int x, int y) { return Spot(x, y, 64, 0.5f) / 2; }) &&
         texture("lens2.3df", 64, Ring);
}

}  // namespace

// The data tree on disk is lower case (the file layer folds the names it opens).
bool WriteInterfaceArt(const std::filesystem::path& root) {
  const std::filesystem::path sprites = root / "common", data = root / "other";
  bool written = Write(sprites / "mouse.spr", MouseSprite()) &&
                 Write(sprites / "border.spr", Sprite(1, Frames(4, 10, 10, Corner))) &&
                 Write(sprites / "border1.spr", Sprite(1, Frames(1, 10, 10, Corner))) &&
                 Write(sprites / "fighterinfo.spr", FighterInfoSprite()) &&
                 Write(sprites / "gscrollbar.spr", Sprite(1, Frames(1, 12, 24, Thumb))) &&
                 Write(sprites / "fonts.spr", FontSheets()) &&
                 Write(sprites / "intro.spr",
                       Sprite(1, Frames(2, kSignatureWidth, kSignatureHeight, Signature)));
  for (const GuiFontArt& font : kGuiFonts)
    written = written && Write(data / (std::string(font.name) + "_1.fnt"), Czc1Font(font));
  for (const SheetFontArt& font : kSheetFonts)
    written = written && Write(data / font.file, SheetFontFile(font));
  return written && Write(data / "3d_msg_1.fnt", MessageFontGlyphs()) &&
         Write(data / "gfx_3d" / "textures" / "3d_msg_1.3df",
               AlphaLetterTexture(kTextureSide, MessageTexel)) &&
         Write(data / "gfx_3d" / "textures" / "s_3d_msg_1.3df",
               SquareTexture(kTextureSide, MessageTexel)) &&
         Write(data / "gfx_3d" / "textures" / "sel.3df", SquareTexture(32, Glow)) &&
         WriteMenuArt(root) && WriteCombatArt(root);
}

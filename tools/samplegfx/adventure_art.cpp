#include "tools/samplegfx/adventure_art.h"

#include <cstdlib>
#include <vector>

#include "core/gr2d/kanwa/font.h"
#include "tools/sample_support.h"
#include "tools/samplegfx/sprite_blocks.h"

namespace {

const uint16_t kFace = Rgb555(24, 30, 52), kEdge = Rgb555(150, 170, 200);
const uint16_t kLight = Rgb555(90, 110, 150), kGold = Rgb555(220, 190, 80);

bool Ink(char c, int x, int y, int scale) {
  const KanwaImage* glyph = BuiltinFont()->glyphs[uint8_t(c)];
  x /= scale;
  y /= scale;
  if (glyph == nullptr || x < 0 || y < 0 || x >= glyph->width || y >= glyph->height) return false;
  return glyph->Pixels()[y * glyph->width + x] != 0;
}

// A panel of w x h with a light edge; `sides` 1 top, 2 bottom (the middle pieces have neither).
uint16_t PanelPixel(int x, int y, int w, int h, int sides) {
  const bool edge =
      x < 2 || x >= w - 2 || ((sides & 1) != 0 && y < 2) || ((sides & 2) != 0 && y >= h - 2);
  return edge ? kEdge : kFace;
}

template <class Pixel>
Frame Piece(int w, int h, Pixel pixel) {
  return RunLengthFrame(
      w, h, [&](int x, int y, int) { return pixel(x, y); }, 0);
}

// The examine box, 160 wide: 0 the top, 1-3 middle pieces, 4 unused, 5 the bottom, 6 a button
// row, 7 the pressed button's light.
std::vector<Frame> ExamineBox() {
  const int w = 160;
  std::vector<Frame> frames;
  frames.push_back(Piece(w, 14, [&](int x, int y) { return PanelPixel(x, y, w, 14, 1); }));
  for (int k = 0; k < 3; ++k)
    frames.push_back(Piece(w, 10, [&](int x, int y) { return PanelPixel(x, y, w, 10, 0); }));
  frames.push_back(Piece(4, 4, [](int, int) { return kKey555; }));
  frames.push_back(Piece(w, 8, [&](int x, int y) { return PanelPixel(x, y, w, 8, 2); }));
  frames.push_back(Piece(w, 30, [&](int x, int y) {
    return x < 4 || x >= w - 4 || y < 2 || y >= 28 ? kEdge : (y < 4 ? kLight : kFace);
  }));
  frames.push_back(
      Piece(148, 16, [](int x, int y) { return (x + y) % 3 == 0 ? kKey555 : kLight; }));
  return frames;
}

// The container box, 150 wide: 0 a slot row with its check box, 1 a button, 2 its pressed light,
// 3 the check mark.
std::vector<Frame> ContainerBox() {
  const int w = 150;
  std::vector<Frame> frames;
  frames.push_back(Piece(w, 62, [&](int x, int y) {
    const bool check = x >= 12 && x <= 31 && y >= 24 && y <= 44;
    const bool checkEdge = check && (x == 12 || x == 31 || y == 24 || y == 44);
    if (checkEdge) return kEdge;
    if (check) return Rgb555(8, 10, 20);
    return PanelPixel(x, y, w, 62, 3);
  }));
  frames.push_back(Piece(w, 30, [&](int x, int y) { return PanelPixel(x, y, w, 30, 3); }));
  frames.push_back(Piece(w, 30, [&](int x, int y) {
    return x < 3 || x >= w - 3 || y < 3 || y >= 27 ? kGold : kKey555;
  }));
  frames.push_back(Piece(16, 16, [](int x, int y) {
    return std::abs(x - y) < 2 || std::abs(x + y - 15) < 2 ? kGold : kKey555;
  }));
  return frames;
}

// The safe's pad: a 220 x 280 plate with twelve keys in the 40 x 40 cells from (40, 20) (the
// tunables of the key grid) and a display below them; frames 1-12 the pressed keys. Each key
// sits where the pad draws its pressed picture.
constexpr char kKeyLabels[] = "123456789<0C";
constexpr int kKeyAt[12][2] = {{46, 23},  {87, 24},  {126, 24},  {46, 67},  {87, 66},  {127, 67},
                               {45, 107}, {87, 108}, {125, 106}, {46, 143}, {85, 146}, {127, 143}};
uint16_t KeyPixel(int x, int y, int key, bool pressed) {
  if (x < 1 || y < 1 || x > 32 || y > 32) return pressed ? kGold : kEdge;
  if (Ink(kKeyLabels[key], x - 10, y - 8, 2)) return pressed ? Rgb555(60, 40, 0) : kGold;
  return pressed ? Rgb555(250, 220, 120) : Rgb555(60, 70, 100);
}
std::vector<Frame> SafePad() {
  std::vector<Frame> frames;
  frames.push_back(Piece(220, 280, [](int x, int y) {
    if (x < 3 || y < 3 || x >= 217 || y >= 277) return Rgb555(120, 120, 130);
    if (y >= 250 && y < 275 && x >= 20 && x < 205) return Rgb555(10, 30, 10);
    for (int key = 0; key < 12; ++key) {
      const int kx = x - kKeyAt[key][0], ky = y - kKeyAt[key][1];
      if (kx >= 0 && ky >= 0 && kx < 34 && ky < 34) return KeyPixel(kx, ky, key, false);
    }
    return Rgb555(70, 72, 80);
  }));
  for (int key = 0; key < 12; ++key)
    frames.push_back(Piece(34, 34, [key](int x, int y) { return KeyPixel(x, y, key, true); }));
  return frames;
}

// The dialog box: frame 0 a small corner, frame 1 the arrow that tells more text follows.
std::vector<Frame> DialogBox() {
  std::vector<Frame> frames;
  frames.push_back(Piece(8, 8, [](int x, int y) { return x < 2 || y < 2 ? kEdge : kKey555; }));
  frames.push_back(Piece(
      16, 12, [](int x, int y) { return std::abs(x - 8) <= (11 - y) * 8 / 11 ? kGold : kKey555; }));
  return frames;
}

}  // namespace

bool WriteAdventureArt(const std::filesystem::path& root) {
  const std::filesystem::path sprites = root / "common";
  return Write(sprites / "examine_box.spr", Sprite(1, ExamineBox())) &&
         Write(sprites / "ebox.spr", Sprite(1, ContainerBox())) &&
         Write(sprites / "sejf.spr", Sprite(1, SafePad())) &&
         Write(sprites / "dialog_box.spr", Sprite(1, DialogBox()));
}

/*
 * Paints the bar and the item list's window from small functions that give one pixel's colour
 * each, and packs the results into two sprites. The well table drives both the bar's picture and
 * the sizes of the pressed images, while the cover sizes are written out by hand and have to
 * follow it. A frame's number is just its place in the vector, so the order of the pushes is part
 * of the format.
 */
#include "tools/samplegfx/game_box_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/sample_support.h"
#include "tools/samplegfx/sprite_blocks.h"

namespace {

constexpr int kBarWidth = 640, kBarHeight = 68;

// Both corners are inclusive: the width is right - left + 1, so 40 to 73 is 34 pixels.
struct Box {
  int left, top, right, bottom;
};
// The bar's button wells (relative to the bar), the portraits' five after the first six.
constexpr Box kWells[] = {{4, 21, 35, 61},    {40, 21, 73, 61},   {85, 5, 153, 60},
                          {155, 6, 175, 60},  {188, 21, 218, 61}, {224, 21, 257, 61},
                          {270, 5, 313, 52},  {320, 5, 363, 52},  {370, 5, 413, 52},
                          {420, 5, 463, 52},  {470, 5, 513, 52},  {524, 21, 565, 60},
                          {574, 21, 602, 60}, {609, 20, 633, 41}, {608, 44, 633, 60}};
// Each button's sign colour (the hand, the portraits and the counter have none).
constexpr int kSignColours[][3] = {{200, 170, 90}, {120, 200, 120}, {0, 0, 0},      {170, 170, 200},
                                   {220, 120, 80}, {120, 160, 230}, {0, 0, 0},      {0, 0, 0},
                                   {0, 0, 0},      {0, 0, 0},       {0, 0, 0},      {0, 0, 0},
                                   {230, 200, 90}, {160, 220, 160}, {220, 160, 220}};

uint16_t Steel() { return Rgb555(150, 170, 180); }

bool Inside(const Box& b, int x, int y) {
  return x >= b.left && x <= b.right && y >= b.top && y <= b.bottom;
}

// The colour table runs parallel to kWells, so k indexes both and a new well needs a row in each.
// A colour of all zeros means no sign; otherwise a diamond reaching 6 pixels from the centre is
// drawn.
uint16_t WellPixel(int k, int x, int y) {
  const Box& b = kWells[k];
  if (x == b.left || y == b.top || x == b.right || y == b.bottom) return Steel();
  const int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
  const int* c = kSignColours[k];
  if ((c[0] | c[1] | c[2]) != 0 && std::abs(x - cx) + std::abs(y - cy) <= 6)
    return Rgb555(c[0], c[1], c[2]);
  return Rgb555(12, 14, 22);
}

uint16_t BarPixel(int x, int y, int) {
  // Wells come first, so the gradient never paints over them.
  for (int k = 0; k < int(std::size(kWells)); ++k)
    if (Inside(kWells[k], x, y)) return WellPixel(k, x, y);
  if (y < 2) return Steel();
  const int shade = 40 - y / 3;
  return Rgb555(shade, shade + 6, shade + 18);
}

// A round fist with knuckle lines.
uint16_t Fist(int x, int y, int) {
  const int dx = x - 20, dy = y - 20;
  if (dx * dx + dy * dy > 15 * 15) return kKey555;
  if (y < 16 && (x == 13 || x == 20 || x == 27)) return Rgb555(120, 80, 60);
  return Rgb555(210, 160, 130);
}

// Runs from red to green; the factors suit a width of 40, where x = 39 gives red 83 and green 216.
uint16_t HpBar(int x, int, int) { return Rgb555(200 - x * 3, 60 + x * 4, 40); }

// A border two pixels thick with key colour inside; w and h must be the size of the frame being
// drawn, or the right and bottom edges are misplaced.
uint16_t Outline(int x, int y, int w, int h, uint16_t colour) {
  return x < 2 || y < 2 || x >= w - 2 || y >= h - 2 ? colour : kKey555;
}

// A shutter closing from the top: frame n of `frames` covers n / (frames - 1) of the height.
Frame Cover(int w, int h, int n, int frames) {
  // Frame 0 covers nothing and the last one everything: for h = 41 and 6 frames, frame 2 covers 82
  // / 5 = 16 rows. At least two frames are needed, or this divides by zero.
  const int covered = h * n / (frames - 1);
  return RunLengthFrame(
      w, h,
      [=](int, int y, int) {
        if (y >= covered) return kKey555;
        return y % 5 == 4 ? Rgb555(60, 70, 80) : Rgb555(100, 112, 124);
      },
      0);
}

void Covers(std::vector<Frame>& frames, int w, int h, int count) {
  for (int n = 0; n < count; ++n) frames.push_back(Cover(w, h, n, count));
}

// The pressed images: frame, button, offset into the well.
struct Pressed {
  int well, dx, dy;
};
// These become frames 35 to 42 in this order; the hand, the portraits and the counter have no
// entry.
constexpr Pressed kPressed[] = {{0, 4, 1}, {1, 4, 1},  {3, 1, 1},  {4, 4, 1},
                                {5, 4, 1}, {12, 2, 1}, {13, 3, 1}, {14, 3, 1}};

// The offset is taken off both sides, which centres the image in its well: well 0 is 32 by 41, so
// offsets 4 and 1 give 24 by 39.
Frame PressedFrame(const Pressed& p) {
  const Box& b = kWells[p.well];
  const int w = std::max(b.right - b.left + 1 - 2 * p.dx, 4);
  const int h = std::max(b.bottom - b.top + 1 - 2 * p.dy, 4);
  return RunLengthFrame(
      w, h, [=](int x, int y, int) { return Outline(x, y, w, h, Rgb555(255, 210, 90)); }, 0);
}

uint16_t SpecialMark(int x, int y, int) {
  return std::abs(x - 5) + std::abs(y - 5) <= 5 ? Rgb555(240, 80, 200) : kKey555;
}

// A bar six rows high whose last three columns lose their top and bottom row, which gives it a
// blunt tip on the right.
Frame Mark(int r, int g, int b) {
  return RunLengthFrame(
      14, 10,
      [=](int x, int y, int) {
        if (y < 2 || y > 7) return kKey555;
        return x > 10 && (y < 3 || y > 6) ? kKey555 : Rgb555(r, g, b);
      },
      0);
}

std::string GameBoxPicture() {
  std::vector<Frame> frames = {
      RunLengthFrame(kBarWidth, kBarHeight, BarPixel, 0), RunLengthFrame(40, 40, Fist, 0),
      RawFrame(40, 4, kKey555, true, HpBar, 0),
      RunLengthFrame(
          44, 48, [](int x, int y, int) { return Outline(x, y, 44, 48, Rgb555(120, 220, 255)); },
          0)};
  // The cover sizes equal those of the wells they close: 34 by 41 is well 1, 69 by 56 well 2, 42
  // by 40 well 11 and 44 by 48 a portrait.
  Covers(frames, 34, 41, 6);   // 4-9: the buttons
  Covers(frames, 69, 56, 12);  // 10-21: the hand
  Covers(frames, 42, 40, 7);   // 22-28: the turn counter
  Covers(frames, 44, 48, 6);   // 29-34: the portraits
  for (const Pressed& p : kPressed) frames.push_back(PressedFrame(p));
  // Frame 43, directly after the eight pressed images.
  frames.push_back(RunLengthFrame(11, 11, SpecialMark, 0));
  frames.push_back(Mark(230, 200, 90));  // 44 ammunition
  frames.push_back(Mark(230, 130, 60));  // 45 recharging
  frames.push_back(Mark(90, 220, 240));  // 46 charged
  return Sprite(1, frames);
}

// The item list's window: four cells and the scroll bar's track.
constexpr Box kCells[] = {{6, 9, 80, 61}, {6, 61, 80, 114}, {6, 114, 80, 166}, {6, 166, 80, 219}};
constexpr int kListWidth = 100, kListHeight = 225;

uint16_t ListPixel(int x, int y, int) {
  if (x < 2 || y < 2 || x >= kListWidth - 2 || y >= kListHeight - 2) return Steel();
  if (x >= 82 && x <= 93 && y >= 26 && y <= 200) return Rgb555(40, 48, 64);
  // Neighbouring cells share a row, such as y = 61; the first match wins, and both would draw it
  // as a dividing line. The sides get no line.
  for (const Box& b : kCells)
    if (Inside(b, x, y))
      return y == b.top || y == b.bottom ? Rgb555(60, 70, 84) : Rgb555(16, 20, 30);
  return Rgb555(26, 30, 44);
}

}  // namespace

bool WriteGameBoxArt(const std::filesystem::path& root) {
  const std::filesystem::path sprites = root / "common";
  return Write(sprites / "game_box.spr", GameBoxPicture()) &&
         Write(sprites / "item_list.spr",
               Sprite(1, {RunLengthFrame(kListWidth, kListHeight, ListPixel, 0)}));
}

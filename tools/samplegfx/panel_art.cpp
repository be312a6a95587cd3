/*
 * Paints panels, portraits, icons and marks from formulas and writes them as sprite files. A
 * painter takes a pixel's x and y plus a frame number n and returns its colour; the frame makers
 * call it over a given width and height, and Sprite joins the frames in the order given, so that
 * order is each picture's numbering. Many painters repeat their frame's size as literals, so
 * painter and frame call have to change together. Portraits use RGB565 colours and Sprite(0, ...),
 * the other pictures 555 colours and Sprite(1, ...). WritePanelArt at the end builds every picture
 * and stops at the first failed write.
 */
#include "tools/samplegfx/panel_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/sample_support.h"
#include "tools/samplegfx/sprite_blocks.h"

namespace {

// Sizes used both by the painters, to find the far edges, and by the frame calls.
constexpr int kStatsWidth = 220, kStatsHeight = 372;
constexpr int kSkillWidth = 140, kSkillHeight = 320;
constexpr int kBarWidth = 150, kBarHeight = 8;
constexpr int kButtonSide = 16;

// A dark panel with a two-pixel steel edge and cut corners; `rows` lighter bands (the rows'
// places) from `firstRow`, `rowStep` apart.
uint16_t PanelPixel(int x, int y, int w, int h, int firstRow, int rowStep, int rowHeight,
                    int rows) {
  // dx and dy are distances to the nearest vertical and horizontal side, so one test serves all
  // four corners. Their sum cuts the corner diagonally: (2, 3) gives 5 and is left out, (3, 3)
  // gives 6 and is steel, (4, 4) gives 8 and is inside.
  const int corner = 6;
  const int dx = std::min(x, w - 1 - x), dy = std::min(y, h - 1 - y);
  if (dx + dy < corner) return kKey555;
  if (dx < 2 || dy < 2 || dx + dy < corner + 2) return Rgb555(150, 170, 180);
  for (int k = 0; k < rows; ++k) {
    const int top = firstRow + k * rowStep;
    // Bands stop ten pixels short of either side, and the edge was already returned above, so a
    // band can't paint over the steel.
    if (y >= top && y < top + rowHeight && x >= 10 && x < w - 10) return Rgb555(34, 42, 58);
  }
  return Rgb555(20, 24, 36);
}

// The portrait's frame has to be tested first: PanelPixel returns a colour for every pixel, so
// nothing after it could show.
uint16_t StatsPanel(int x, int y, int) {
  // The portrait's frame at (13, 13) .. (80, 80).
  if (x >= 13 && x <= 80 && y >= 13 && y <= 80 && (x == 13 || x == 80 || y == 13 || y == 80))
    return Rgb555(120, 140, 150);
  // Seven bands with tops at 99, 132 and so on to 297; the last covers rows 297 to 323, inside the
  // height of 372.
  return PanelPixel(x, y, kStatsWidth, kStatsHeight, 99, 33, 27, 7);
}

uint16_t SkillPanel(int x, int y, int) {
  // A 68 x 68 outline, one pixel thick; both limits are inclusive.
  if (x >= 12 && x <= 79 && y >= 14 && y <= 81 && (x == 12 || x == 79 || y == 14 || y == 81))
    return Rgb555(120, 140, 150);
  // The scroll bar's track right of the rows.
  if (x >= 119 && x <= 128 && y >= 119 && y <= 292) return Rgb555(40, 48, 64);
  // Three bands with tops at 100, 168 and 236, two pixels apart. They reach x 129 and so run under
  // the scroll track at 119 to 128, which is why the track is returned before this call.
  return PanelPixel(x, y, kSkillWidth, kSkillHeight, 100, 68, 66, 3);
}

uint16_t BarFill(int x, int y, int) {
  // Brightest on row 3 with green 200, falling by 6 a row: row 1 gets 188 and row 6 gets 182. The
  // first and last rows drop to 120 as an outline. Red climbs along the bar from 40 to 89.
  const int shade = y == 0 || y == kBarHeight - 1 ? 120 : 200 - 6 * std::abs(y - 3);
  return Rgb555(40 + x / 3, shade, 60);
}

uint16_t BarBack(int x, int y, int) {
  // Same size as BarFill, but with a one-pixel outline on all four sides.
  return y == 0 || y == kBarHeight - 1 || x == 0 || x == kBarWidth - 1 ? Rgb555(90, 100, 110)
                                                                       : Rgb555(12, 14, 20);
}

// The buttons grow into place over six frames: n 0 a dot, n 5 the whole sign.
uint16_t Button(int x, int y, int n, bool plus) {
  // The centre lies between pixels, at 7.5, so that the even-sided square stays symmetric.
  const float c = (kButtonSide - 1) / 2.0f;
  // Reach grows from 1.25 at n 0 to 7.5 at n 5. At n 0 only the middle four pixels, 0.5 from the
  // centre, are within it; at n 5 the outermost pixels are exactly 7.5 away and still count, so
  // the square fills the frame.
  const float reach = c * float(n + 1) / 6.0f;
  // The larger of the two distances, which makes the shape a square rather than a circle.
  const float d = std::max(std::fabs(float(x) - c), std::fabs(float(y) - c));
  if (d > reach) return kKey555;
  // The rim is tested before the sign. At n 0 its inner limit is negative, so the whole dot is
  // rim; at n 5 it is the outer two pixels.
  if (d > reach - 1.5f) return Rgb555(180, 200, 210);
  // Under 1.5 from 7.5 leaves rows 7 and 8, a bar two pixels thick; the stem does the same with
  // columns.
  const bool bar = std::fabs(float(y) - c) < 1.5f;
  const bool stem = plus && std::fabs(float(x) - c) < 1.5f;
  if (bar || stem) return Rgb555(255, 255, 255);
  return plus ? Rgb555(40, 120, 60) : Rgb555(140, 40, 40);
}
uint16_t Minus(int x, int y, int n) { return Button(x, y, n, false); }
uint16_t Plus(int x, int y, int n) { return Button(x, y, n, true); }

uint16_t OkButton(int x, int y, int) {
  // 185 and 25 are the last column and row of the 186 x 26 frame made in HeroStats.
  const int dx = std::min(x, 185 - x), dy = std::min(y, 25 - y);
  if (dx + dy < 3) return kKey555;
  if (dx < 2 || dy < 2) return Rgb555(200, 180, 120);
  return Rgb555(70, 60, 40);
}

uint16_t RemainingBox(int x, int y, int) {
  // 49 and 69 are the last column and row of the 50 x 70 frame made in HeroStats.
  const int dx = std::min(x, 49 - x), dy = std::min(y, 69 - y);
  if (dx + dy < 4) return kKey555;
  if (dx < 2 || dy < 2) return Rgb555(150, 170, 180);
  return Rgb555(30, 20, 40);
}

// One transparent pixel: it holds a frame number in the sequence without showing anything.
uint16_t Dot(int, int, int) { return kKey555; }

// Frame numbers follow the order of the pushes: 0 panel, 1 bar fill, 2 bar ground, 3 to 8 minus, 9
// blank, 10 to 15 plus, 16 blank, 17 the OK button, 18 the remaining box. Inserting a frame shifts
// all those after it.
std::string HeroStats() {
  std::vector<Frame> frames;
  frames.push_back(RunLengthFrame(kStatsWidth, kStatsHeight, StatsPanel, 0));
  // The bars are raw: the fill is drawn cut to the value's width.
  frames.push_back(RawFrame(kBarWidth, kBarHeight, kKey555, true, BarFill, 0));
  frames.push_back(RawFrame(kBarWidth, kBarHeight, kKey555, true, BarBack, 0));
  for (int n = 0; n < 6; ++n) frames.push_back(RunLengthFrame(kButtonSide, kButtonSide, Minus, n));
  frames.push_back(RunLengthFrame(1, 1, Dot, 0));
  for (int n = 0; n < 6; ++n) frames.push_back(RunLengthFrame(kButtonSide, kButtonSide, Plus, n));
  frames.push_back(RunLengthFrame(1, 1, Dot, 0));
  frames.push_back(RunLengthFrame(186, 26, OkButton, 0));
  frames.push_back(RunLengthFrame(50, 70, RemainingBox, 0));
  return Sprite(1, frames);
}

// A portrait: a face in the hero's colour on a dark ground (frame 0 a small version).
struct PortraitArt {
  // Used as the file name: kPortraits gets ".spr" added when written, kNamedPortraits is used
  // exactly as spelled.
  const char* name;
  // Colour of the body only, 0 to 255 a channel; head, eyes and ground are the same for everyone.
  int r, g, b;
};
constexpr PortraitArt kPortraits[] = {{"walker", 90, 150, 230},
                                      {"champion", 230, 140, 60},
                                      {"bt", 70, 170, 80},
                                      {"zazuz", 200, 60, 50}};
// The dialogs' portraits of speakers that are no actor, by the sprite names the dialog asks for
// (data file names are lower case; their look-up ignores case).
constexpr PortraitArt kNamedPortraits[] = {{"head quarters", 210, 190, 60},
                                           {"lamare", 150, 80, 200}};

// Loose sprite files are drawn as stored: their pixels are the display's RGB565.
uint16_t Rgb565(int r, int g, int b) {
  // Keeps the top 5, 6 and 5 bits. For example (210, 190, 60) becomes 26, 47 and 7, packed as
  // 0xD5E7.
  return uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

uint16_t Face(int x, int y, int side, const PortraitArt& art) {
  // Samples pixel centres in a unit square, u from the middle and v from the top, so one set of
  // proportions serves sides of 32, 40 and 64.
  const float u = (float(x) + 0.5f) / float(side) - 0.5f, v = (float(y) + 0.5f) / float(side);
  const bool head = u * u / 0.06f + (v - 0.38f) * (v - 0.38f) / 0.08f < 1.0f;
  const bool body = v > 0.72f && std::fabs(u) < 0.45f - (v - 0.72f) * 0.2f;
  const bool eye = std::fabs(v - 0.36f) < 0.03f && std::fabs(std::fabs(u) - 0.09f) < 0.03f;
  // Eyes lie inside the head's oval, so they must be returned before it. The body comes before the
  // border and therefore covers the middle of the bottom edge.
  if (eye) return Rgb565(20, 20, 30);
  if (head) return Rgb565(230, 200, 170);
  if (body) return Rgb565(art.r, art.g, art.b);
  return x == 0 || y == 0 || x == side - 1 || y == side - 1 ? Rgb565(120, 140, 150)
                                                            : Rgb565(28, 34, 48);
}

// Half as bright: the bar's portrait of a hero without moves left.
uint16_t Dimmed(uint16_t pixel) { return uint16_t((pixel >> 1) & 0x7BEF); }

// Frames 0 (dialogs) and 1 (panels), then the bar's 2 (moves left) and 3 (none left).
std::string Portrait(const PortraitArt& art) {
  std::vector<Frame> frames;
  // The key 0xF81F is full red and blue without green. No colour in Face has that value, so the
  // portraits have no transparent pixels.
  for (int side : {32, 64})
    frames.push_back(RawFrame(
        side, side, 0xF81F, true, [&](int x, int y, int) { return Face(x, y, side, art); }, 0));
  constexpr int kBarSide = 40;
  // False comes first, which puts the bright picture at frame 2 and the dimmed one at frame 3.
  for (bool spent : {false, true})
    frames.push_back(RawFrame(
        kBarSide, kBarSide, 0xF81F, true,
        [&](int x, int y, int) {
          const uint16_t pixel = Face(x, y, kBarSide, art);
          return spent ? Dimmed(pixel) : pixel;
        },
        0));
  return Sprite(0, frames);
}

// An item's icon: a silhouette of its shape on nothing, lit from above (frame 0 small, frame 1
// 48 x 32). A shape is a few parts in the icon's unit square: rectangles, ovals (by their squared
// radii) and slants (a rectangle whose right edge leans left by `slope` as v grows).
enum class PartKind { kBox, kEllipse, kWedge };
// The four numbers depend on the kind: opposite corners for a box or wedge, but centre and squared
// radii for an ellipse. Build parts with Rect, Oval and Slant to keep them straight.
struct IconPart {
  PartKind kind;
  float u0, v0, u1, v1, slope;
};
// Slots an icon doesn't fill are zeroed, which makes them boxes of no size that InPart never
// matches. A longer parts list needs a larger value here or it won't compile.
constexpr int kMaxParts = 5;
struct IconArt {
  const char* name;
  int r, g, b;
  IconPart parts[kMaxParts];
};
constexpr IconPart Rect(float u0, float v0, float u1, float v1) {
  return {PartKind::kBox, u0, v0, u1, v1, 0.0f};
}
// Centre (u, v), squared radii (ru2, rv2).
constexpr IconPart Oval(float u, float v, float ru2, float rv2) {
  // Radii are fractions of a 3:2 icon, so a round shape needs unequal ones. The coin's 0.03 and
  // 0.07 give half-axes of about 0.173 and 0.265, roughly 8.3 and 8.5 pixels at 48 x 32.
  return {PartKind::kEllipse, u, v, ru2, rv2, 0.0f};
}
constexpr IconPart Slant(float u0, float v0, float u1, float v1, float slope) {
  // With the first icon's wedge the right edge starts at 0.3 where v is 0.5 and has moved left to
  // about 0.24 at v 0.8.
  return {PartKind::kWedge, u0, v0, u1, v1, slope};
}

constexpr IconArt kIcons[] = {
    {"riffle",
     140,
     150,
     165,
     {Rect(0.05f, 0.35f, 0.95f, 0.5f), Slant(0.1f, 0.5f, 0.3f, 0.8f, 0.2f)}},
    {"pistolet",
     140,
     150,
     165,
     {Rect(0.2f, 0.25f, 0.85f, 0.45f), Rect(0.25f, 0.45f, 0.42f, 0.85f)}},
    {"fist", 140, 150, 165, {Oval(0.5f, 0.5f, 0.06f, 0.12f)}},
    {"shotgun",
     150,
     120,
     90,
     {Rect(0.05f, 0.3f, 0.9f, 0.52f), Slant(0.06f, 0.52f, 0.28f, 0.85f, 0.25f),
      Rect(0.45f, 0.52f, 0.7f, 0.62f)}},
    {"rocketluncher",
     110,
     150,
     100,
     {Rect(0.03f, 0.28f, 0.97f, 0.55f), Rect(0.35f, 0.55f, 0.45f, 0.85f),
      Rect(0.6f, 0.55f, 0.68f, 0.75f)}},
    {"flamethrower",
     200,
     120,
     60,
     {Rect(0.35f, 0.3f, 0.97f, 0.45f), Oval(0.2f, 0.55f, 0.02f, 0.08f),
      Rect(0.45f, 0.45f, 0.55f, 0.8f)}},
    {"ionrifle",
     90,
     170,
     220,
     {Rect(0.05f, 0.35f, 0.9f, 0.5f), Rect(0.55f, 0.22f, 0.62f, 0.63f),
      Rect(0.72f, 0.22f, 0.79f, 0.63f), Slant(0.1f, 0.5f, 0.3f, 0.8f, 0.2f)}},
    {"blaster",
     200,
     110,
     200,
     {Rect(0.15f, 0.3f, 0.7f, 0.5f), Oval(0.78f, 0.4f, 0.012f, 0.05f),
      Rect(0.22f, 0.5f, 0.38f, 0.85f)}},
    {"grenade",
     110,
     140,
     80,
     {Oval(0.5f, 0.58f, 0.04f, 0.09f), Rect(0.44f, 0.15f, 0.56f, 0.3f),
      Rect(0.56f, 0.15f, 0.72f, 0.22f)}},
    {"bomb_time",
     180,
     70,
     60,
     {Rect(0.15f, 0.3f, 0.85f, 0.85f), Rect(0.35f, 0.15f, 0.65f, 0.3f),
      Oval(0.5f, 0.58f, 0.015f, 0.03f)}},
    {"molotov",
     150,
     110,
     70,
     {Oval(0.5f, 0.65f, 0.02f, 0.06f), Rect(0.45f, 0.2f, 0.55f, 0.45f),
      Rect(0.46f, 0.06f, 0.52f, 0.2f)}},
    {"liquidthrower",
     120,
     200,
     230,
     {Rect(0.1f, 0.3f, 0.45f, 0.85f), Rect(0.45f, 0.42f, 0.9f, 0.52f),
      Rect(0.2f, 0.15f, 0.35f, 0.3f)}},
    {"radio",
     160,
     160,
     110,
     {Rect(0.25f, 0.35f, 0.75f, 0.9f), Rect(0.62f, 0.05f, 0.67f, 0.35f),
      Oval(0.4f, 0.55f, 0.006f, 0.012f)}},
    {"knife_throwing",
     200,
     200,
     210,
     {Slant(0.1f, 0.4f, 0.7f, 0.55f, 1.5f), Rect(0.1f, 0.3f, 0.65f, 0.4f),
      Rect(0.7f, 0.32f, 0.92f, 0.5f)}},
    {"napalmthrower",
     220,
     90,
     40,
     {Rect(0.03f, 0.28f, 0.97f, 0.5f), Oval(0.3f, 0.68f, 0.02f, 0.04f),
      Rect(0.55f, 0.5f, 0.65f, 0.85f)}},
    {"rounds",
     220,
     190,
     90,
     {Rect(0.25f, 0.3f, 0.35f, 0.85f), Rect(0.45f, 0.3f, 0.55f, 0.85f),
      Rect(0.65f, 0.3f, 0.75f, 0.85f)}},
    {"pistol_rounds",
     200,
     170,
     110,
     {Rect(0.3f, 0.45f, 0.42f, 0.85f), Rect(0.58f, 0.45f, 0.7f, 0.85f)}},
    {"shells",
     210,
     60,
     50,
     {Rect(0.25f, 0.25f, 0.45f, 0.85f), Rect(0.55f, 0.25f, 0.75f, 0.85f),
      Rect(0.22f, 0.75f, 0.78f, 0.85f)}},
    {"napalm_cans",
     200,
     110,
     50,
     {Rect(0.2f, 0.3f, 0.45f, 0.85f), Rect(0.55f, 0.3f, 0.8f, 0.85f), Rect(0.25f, 0.2f, 0.4f, 0.3f),
      Rect(0.6f, 0.2f, 0.75f, 0.3f)}},
    {"rockets",
     170,
     170,
     150,
     {Rect(0.1f, 0.4f, 0.75f, 0.6f), Oval(0.78f, 0.5f, 0.015f, 0.01f),
      Rect(0.1f, 0.3f, 0.2f, 0.7f)}},
    {"medkit", 220, 70, 60, {Rect(0.2f, 0.35f, 0.8f, 0.85f), Rect(0.4f, 0.22f, 0.6f, 0.35f)}},
    {"coat",
     80,
     150,
     90,
     {Rect(0.32f, 0.18f, 0.68f, 0.9f), Rect(0.14f, 0.18f, 0.32f, 0.7f),
      Rect(0.68f, 0.18f, 0.86f, 0.7f)}},
    {"letter", 230, 220, 180, {Rect(0.15f, 0.3f, 0.85f, 0.75f)}},
    {"coin", 230, 190, 60, {Oval(0.5f, 0.55f, 0.03f, 0.07f)}},
};

bool InPart(const IconPart& p, float u, float v) {
  switch (p.kind) {
    case PartKind::kBox:
      return u > p.u0 && u < p.u1 && v > p.v0 && v < p.v1;
    case PartKind::kEllipse:
      // The check on u1 comes first so that a zeroed radius is rejected before the division.
      return p.u1 > 0.0f && (u - p.u0) * (u - p.u0) / p.u1 + (v - p.v0) * (v - p.v0) / p.v1 < 1.0f;
    case PartKind::kWedge:
      return v >= p.v0 && v < p.v1 && u > p.u0 && u < p.u1 - (v - p.v0) * p.slope;
  }
  return false;
}

bool Silhouette(const IconArt& art, float u, float v) {
  // The parts form a union in a single colour, so their order makes no difference.
  for (const IconPart& part : art.parts)
    if (InPart(part, u, v)) return true;
  return false;
}

std::string Icon(const IconArt& art) {
  std::vector<Frame> frames;
  for (int w : {24, 48}) {
    // Gives 24 x 16 and 48 x 32.
    const int h = w * 2 / 3;
    frames.push_back(RunLengthFrame(
        w, h,
        [&](int x, int y, int) {
          const float u = (float(x) + 0.5f) / float(w), v = (float(y) + 0.5f) / float(h);
          if (!Silhouette(art, u, v)) return kKey555;
          // Falls from 59 on the top row of the large icon to 0 on the bottom row. It is added to
          // each channel, hence the clamp: a red of 230 would pass 255 with any light above 25.
          const int light = int(60.0f * (1.0f - v));
          return Rgb555(std::min(art.r + light, 255), std::min(art.g + light, 255),
                        std::min(art.b + light, 255));
        },
        0));
  }
  return Sprite(1, frames);
}

// --- The inventory: the full screen with its zones drawn as recessed boxes. ---

struct Box {
  // All four limits are inclusive, so a width is right - left + 1.
  int left, top, right, bottom;
};
constexpr Box kInventoryBoxes[] = {
    {14, 68, 160, 437}, {222, 112, 299, 161}, {222, 244, 299, 291}, {203, 344, 437, 437},
    {18, 21, 63, 46},   {72, 21, 117, 46},    {127, 21, 172, 46},   {202, 17, 241, 63},
    {252, 17, 291, 63}, {302, 17, 339, 63},   {351, 17, 389, 63},   {399, 17, 437, 63},
    {9, 453, 490, 475}, {503, 454, 625, 475}, {168, 87, 179, 421},  {448, 8, 632, 438}};

uint16_t InventoryScreen(int x, int y, int) {
  for (const Box& b : kInventoryBoxes) {
    // The test is one pixel wider than the box on each side, because the rim is drawn around the
    // box and not within it.
    if (x < b.left - 1 || x > b.right + 1 || y < b.top - 1 || y > b.bottom + 1) continue;
    // Dark on the left and top, light on the right and bottom, makes the box look sunk. The dark
    // test comes first and so takes the corners where the two meet.
    if (x == b.left - 1 || y == b.top - 1) return Rgb555(10, 12, 18);
    if (x == b.right + 1 || y == b.bottom + 1) return Rgb555(110, 125, 140);
    // The grid's cells: a faint line between them.
    if (b.left == 14 && b.top == 68 && ((y - 70) % 46 == 0 || x == 86 || x == 87))
      return Rgb555(40, 48, 62);
    return Rgb555(24, 28, 40);
  }
  // Outside the boxes, a faint chequer of 4 x 4 pixel squares.
  return ((x / 4 + y / 4) % 2 == 0) ? Rgb555(46, 52, 66) : Rgb555(42, 48, 62);
}

uint16_t Outline(int x, int y, int w, int h, uint16_t colour) {
  // A two-pixel frame with a transparent middle, so what lies under the mark stays visible. w and
  // h must equal the frame's size, or the right and bottom sides land in the wrong place.
  return x < 2 || y < 2 || x >= w - 2 || y >= h - 2 ? colour : kKey555;
}
uint16_t HeroMark(int x, int y, int) { return Outline(x, y, 41, 47, Rgb555(120, 220, 255)); }
uint16_t ActedMark(int x, int y, int) {
  // Draws a cross: x * 47 equals y * 41 along one diagonal of the 41 x 47 frame, and 40 - x
  // mirrors it for the other. The limit of 60 allows about 1.3 pixels to either side.
  if (std::abs(x * 47 - y * 41) < 60 || std::abs((40 - x) * 47 - y * 41) < 60)
    return Rgb555(200, 60, 50);
  return kKey555;
}
uint16_t CategoryMark(int x, int y, int) { return Outline(x, y, 46, 26, Rgb555(255, 210, 90)); }
// Sized to the inventory box at (9, 453): 490 - 9 + 1 is 482 and 475 - 453 + 1 is 23. CategoryMark
// and SkillsPressed match their boxes in the same way, so moving a box's edge means changing its
// mark too.
uint16_t ClosePressed(int x, int y, int) { return Outline(x, y, 482, 23, Rgb555(255, 210, 90)); }
uint16_t SkillsPressed(int x, int y, int) { return Outline(x, y, 123, 22, Rgb555(255, 210, 90)); }
uint16_t GridMark(int x, int y, int) {
  // A diamond reaching three pixels from the centre of its 7 x 7 frame.
  return std::abs(x - 3) + std::abs(y - 3) <= 3 ? Rgb555(255, 210, 90) : kKey555;
}

// Frames in order: 0 screen, 1 blank, 2 hero mark, 3 acted mark, 4 to 6 the category marks, 7
// close, 8 skills, 9 grid mark.
std::string InventoryPicture() {
  return Sprite(1,
                {RunLengthFrame(640, 480, InventoryScreen, 0), RunLengthFrame(1, 1, Dot, 0),
                 RunLengthFrame(41, 47, HeroMark, 0), RunLengthFrame(41, 47, ActedMark, 0),
                 RunLengthFrame(46, 26, CategoryMark, 0), RunLengthFrame(46, 26, CategoryMark, 0),
                 RunLengthFrame(46, 26, CategoryMark, 0), RunLengthFrame(482, 23, ClosePressed, 0),
                 RunLengthFrame(123, 22, SkillsPressed, 0), RunLengthFrame(7, 7, GridMark, 0)});
}

// --- The give window: minus and plus beside the amount, give and cancel below. ---

constexpr Box kGiveButtons[] = {
    {10, 81, 41, 116}, {102, 81, 133, 150}, {15, 133, 73, 154}, {74, 133, 132, 154}};

uint16_t GiveWindow(int x, int y, int) {
  // 141 and 162 leave a two-pixel edge on the right and bottom of the 144 x 165 frame.
  if (x < 2 || y < 2 || x > 141 || y > 162) return Rgb555(150, 170, 180);
  for (const Box& b : kGiveButtons)
    if (x >= b.left && x <= b.right && y >= b.top && y <= b.bottom)
      return x == b.left || y == b.top || x == b.right || y == b.bottom ? Rgb555(150, 170, 180)
                                                                        : Rgb555(40, 48, 64);
  return Rgb555(20, 24, 36);
}

std::string GiveManPicture() {
  std::vector<Frame> frames = {RunLengthFrame(144, 165, GiveWindow, 0)};
  // Frames 1 to 4 are highlights in the order of kGiveButtons, each sized from its box: the first
  // is 32 x 36. Window and highlights share the table, so an edited box changes both.
  for (const Box& b : kGiveButtons) {
    const int w = b.right - b.left + 1, h = b.bottom - b.top + 1;
    frames.push_back(RunLengthFrame(
        w, h, [&](int x, int y, int) { return Outline(x, y, w, h, Rgb555(255, 210, 90)); }, 0));
  }
  return Sprite(1, frames);
}

}  // namespace

// Returns false as soon as one write fails: && skips the rest, and later pictures aren't even
// built. Files written before the failure stay in place.
bool WritePanelArt(const std::filesystem::path& root) {
  const std::filesystem::path sprites = root / "common";
  bool written = Write(sprites / "herostats.spr", HeroStats()) &&
                 Write(sprites / "weaponskill.spr",
                       Sprite(1, {RunLengthFrame(kSkillWidth, kSkillHeight, SkillPanel, 0)})) &&
                 Write(sprites / "inventory.spr", InventoryPicture()) &&
                 Write(sprites / "giveman.spr", GiveManPicture());
  for (const PortraitArt& art : kPortraits)
    written = written &&
              Write(root / "loose" / "icons" / (std::string(art.name) + ".spr"), Portrait(art));
  // These go straight into the common folder without an extension, unlike the other sprites
  // written here.
  for (const PortraitArt& art : kNamedPortraits)
    written = written && Write(sprites / art.name, Portrait(art));
  for (const IconArt& art : kIcons)
    written = written && Write(sprites / "icons" / (std::string(art.name) + ".spr"), Icon(art));
  return written;
}

/*
 * Converts between 8-bit colour levels and packed pixel values. ComputeShifts turns each channel's
 * position and width into a mask and one signed shift, which Place and Level apply in opposite
 * directions. Prepare builds on that to cache the named colours, so it must run again after a
 * change to the layout, palette, orMask or alphaByte. MapRgb packs levels, or searches the palette
 * when there is one, and ParseColour feeds it numbers read from text.
 */
#include "core/gr2d/kanwa/pixel_format.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/rdzen/state_reset.h"

constinit KanwaPixelFormat ScreenPixelFormat = {};

namespace {
// Cleared as at program start; the render system prepares it again when it sets up a display.
const StateReset screenFormatReset(ResetLayer::kCanvas, [] { ScreenPixelFormat = {}; });
}  // namespace

const NamedColourLevels kNamedColourTable[kNamedColourCount] = {
    {"black", 0, 0, 0},       {"blue", 0, 0, 168},        {"green", 0, 168, 0},
    {"cyan", 0, 168, 168},    {"red", 168, 0, 0},         {"magenta", 168, 0, 168},
    {"brown", 168, 84, 0},    {"lgray", 168, 168, 168},   {"dgray", 84, 84, 84},
    {"lblue", 84, 84, 255},   {"lgreen", 84, 255, 84},    {"lcyan", 84, 255, 255},
    {"lred", 255, 84, 84},    {"lmagenta", 255, 84, 255}, {"yellow", 255, 255, 84},
    {"white", 255, 255, 255}, {"gray1", 208, 208, 208},   {"gray2", 152, 152, 152},
    {"gray3", 132, 132, 132}, {"gray4", 88, 88, 88},
};

namespace {

// Shift counts of 32 or more leave nothing of a 32-bit pixel.
uint32_t ShiftLeft(uint32_t v, uint32_t n) { return n >= 32 ? 0 : v << n; }
uint32_t ShiftRight(uint32_t v, uint32_t n) { return n >= 32 ? 0 : v >> n; }

void ComputeChannel(KanwaChannel& c) {
  // The distance from a level's top bit to the channel's top bit. RGB565 red (shift 11, 5 bits)
  // gives 8, a left shift; blue (shift 0, 5 bits) gives -3, kept as 3 with the flag, so Place
  // drops a level's low three bits.
  int32_t derived = c.shift + c.bits - 8;
  c.derivedShift =
      derived >= 0 ? uint32_t(derived) : (uint32_t(-derived) | KanwaChannel::kRightShiftFlag);
  if (c.shift < 0 || c.shift >= 32 || c.bits <= 0) {
    c.mask = 0;
    return;
  }
  // Working in 64 bits keeps the shift by 32 defined for a full-width channel; bits pushed past
  // bit 31 are then cut off.
  uint64_t bits = c.bits > 32 ? 32 : uint64_t(c.bits);
  c.mask = uint32_t((((uint64_t(1) << bits) - 1) << c.shift) & 0xFFFFFFFFu);
}

uint32_t NearestPaletteIndex(const uint8_t* palette, int r, int g, int b) {
  // Only entries nearer than 2(r²+g²+b²) can win, so black is index 0 without a search; when
  // no entry is that near the result stays 0 even if 0 is farther than some other entry.
  int64_t best = 2 * (int64_t(r) * r + int64_t(g) * g + int64_t(b) * b);
  uint32_t bestIndex = 0;
  for (uint32_t i = 0; i < 256 && best > 0; ++i) {
    const uint8_t* e = palette + 4 * i;
    int64_t dr = r - e[0], dg = g - e[1], db = b - e[2];
    int64_t d = dr * dr + dg * dg + db * db;
    if (d == 0) return i;
    // The strict comparison keeps the lowest index among equally near entries.
    if (d < best) {
      best = d;
      bestIndex = i;
    }
  }
  return bestIndex;
}

}  // namespace

uint32_t KanwaChannel::Place(uint32_t level) const {
  uint32_t magnitude = derivedShift & ~kRightShiftFlag;
  uint32_t v =
      (derivedShift & kRightShiftFlag) ? ShiftRight(level, magnitude) : ShiftLeft(level, magnitude);
  // RGB565 green shifts left by 3, so 255 becomes 0x7F8 and the mask cuts it to 0x7E0; unmasked,
  // the low level bits would spill into blue.
  return v & mask;
}

uint32_t KanwaChannel::Level(uint32_t pixel) const {
  uint32_t magnitude = derivedShift & ~kRightShiftFlag;
  uint32_t v = pixel & mask;
  return (derivedShift & kRightShiftFlag) ? ShiftLeft(v, magnitude) : ShiftRight(v, magnitude);
}

void KanwaPixelFormat::Clear() { *this = KanwaPixelFormat{}; }

void KanwaPixelFormat::ComputeShifts() {
  for (KanwaChannel* c : {&red, &green, &blue, &alpha}) ComputeChannel(*c);
}

void KanwaPixelFormat::Prepare() {
  ComputeShifts();
  for (int i = 0; i < kNamedColourCount; ++i) {
    const NamedColourLevels& n = kNamedColourTable[i];
    namedColours[i] = MapRgb(n.r, n.g, n.b, int(alphaByte));
  }
}

void KanwaPixelFormat::SetLayout(int32_t bytes, int32_t redShift, int32_t redBits,
                                 int32_t greenShift, int32_t greenBits, int32_t blueShift,
                                 int32_t blueBits, int32_t alphaShift, int32_t alphaBits) {
  // This also zeroes palette, orMask and alphaByte, so a caller that needs them sets them
  // afterwards and calls Prepare again.
  Clear();
  bytesPerPixel = bytes;
  red.shift = redShift;
  red.bits = redBits;
  green.shift = greenShift;
  green.bits = greenBits;
  blue.shift = blueShift;
  blue.bits = blueBits;
  alpha.shift = alphaShift;
  alpha.bits = alphaBits;
  Prepare();
}

uint32_t KanwaPixelFormat::MapRgb(int r, int g, int b, int a) const {
  if (palette) return NearestPaletteIndex(palette, r, g, b);
  uint32_t v = orMask;
  v |= red.Place(uint32_t(r));
  v |= green.Place(uint32_t(g));
  v |= blue.Place(uint32_t(b));
  v |= alpha.Place(uint32_t(a));
  return v;
}

uint32_t KanwaPixelFormat::ParseColour(const char* text) const {
  // With only three numbers in the text, alpha keeps the format's alphaByte.
  int level[4] = {0, 0, 0, int(alphaByte)};
  if (sscanf(text, "%d,%d,%d,%d", &level[0], &level[1], &level[2], &level[3]) < 3)
    return namedColours[kColourWhite];
  // Levels wrap into 0-255 also when negative (a plain % would keep the sign).
  for (int& l : level) l &= 255;
  return MapRgb(level[0], level[1], level[2], level[3]);
}

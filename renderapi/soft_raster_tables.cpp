// Rasteriser state setters, the screen-door patterns, colour ramps and shade tables.
#include <cmath>
#include <initializer_list>
#include <limits>

#include "core/rdzen/state_reset.h"
#include "renderapi/soft_raster_state.h"

// Setters here write straight into the one global state, and the triangle code reads it at draw
// time, so a change applies from the next triangle on. Alpha becomes one of twelve constant
// patterns, and the triangle code recognises the empty and solid ones by address. The ramp and the
// shade table share one scheme of sixteen brightness levels, with level 0 black and level 15
// unscaled. Buffers and textures are kept as bare pointers, so they must stay alive for as long as
// triangles are drawn with them.
constinit RasterState Raster;

namespace {

// Nothing bound, the default switches and masks, no primitive rejected: the state at start.
const StateReset kRasterReset(ResetLayer::kRender, [] { Raster = RasterState{}; });

// The multiplication copies the byte into all four lanes, 0x22 becoming 0x22222222, so a word
// tested at bit x & 31 repeats every 8 pixels.
constexpr uint32_t Row(uint32_t byte) { return byte * 0x01010101u; }

// Alpha levels 0 (empty) to 11 (solid), as row bytes repeated across the word.
constexpr uint8_t kPatternBytes[12][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x04, 0x00, 0x00, 0x40, 0x00, 0x00},
    {0x04, 0x00, 0x40, 0x00, 0x01, 0x00, 0x10, 0x00},
    {0x04, 0x40, 0x01, 0x10, 0x04, 0x40, 0x01, 0x20},
    {0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88},
    {0x55, 0x22, 0x55, 0x88, 0x55, 0x22, 0x55, 0x88},
    {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA},
    {0xAA, 0xDD, 0xAA, 0x77, 0xAA, 0xDD, 0xAA, 0x77},
    {0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77},
    {0xFB, 0xBF, 0xFE, 0xEF, 0xFB, 0xBF, 0xFE, 0xEF},
    {0xFF, 0xFB, 0xFF, 0xFF, 0xFF, 0xBF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
};

struct PatternSet {
  ScreenDoorPattern levels[12];
};

constexpr PatternSet MakePatterns() {
  PatternSet set{};
  for (int level = 0; level < 12; ++level)
    for (int row = 0; row < 8; ++row) set.levels[level].rows[row] = Row(kPatternBytes[level][row]);
  return set;
}

// Built at compile time as a single table, because callers compare pattern addresses; a copy of a
// level would no longer count as empty or solid.
constinit const PatternSet kPatterns = MakePatterns();

// The shifts come in pairs, right then left, for red, green and blue. With 3, 11, 2, 5, 3, 0 a
// white of 255, 255, 255 packs to 0xFFFF.
uint32_t Pack(uint32_t red, uint32_t green, uint32_t blue, const int32_t shifts[6]) {
  return ((red >> shifts[0]) << shifts[1]) | ((green >> shifts[2]) << shifts[3]) |
         ((blue >> shifts[4]) << shifts[5]);
}

// Level 7 turns 255 into 255 x 8 / 16 = 127. Level 0 would still leave a sixteenth, so the table
// builders store black there themselves.
uint32_t Scale(uint32_t channel, int32_t level) { return channel * (level + 1) / 16; }

}  // namespace

const ScreenDoorPattern* EmptyPattern() { return &kPatterns.levels[0]; }
const ScreenDoorPattern* SolidPattern() { return &kPatterns.levels[11]; }

const ScreenDoorPattern& RasterPattern(int32_t level) {
  if (level < 0) level = 0;
  if (level > 11) level = 11;
  return kPatterns.levels[level];
}

// Returns -1 to 11, truncating towards zero: alpha 0.5 scales to 5.75 and gives 5, and 1.0 scales
// to 11.5 and gives 11. The range tests come before the cast because converting an out-of-range
// float is undefined.
int32_t RasterAlphaLevel(float alpha) {
  if (!(alpha == alpha)) return 0;  // NaN draws nothing
  float scaled = alpha * 11.5f;
  if (scaled >= 12.0f) return 11;
  if (scaled <= -1.0f) return -1;
  int32_t level = static_cast<int32_t>(scaled);
  return level > 11 ? 11 : level;
}

void BindRasterTarget(uint16_t* depthBuffer, uint16_t* colourBuffer, int32_t pitch) {
  BindRasterTarget(depthBuffer, colourBuffer, pitch, kRasterDefaultWidth, kRasterDefaultHeight);
}

void BindRasterTarget(uint16_t* depthBuffer, uint16_t* colourBuffer, int32_t pitch, int32_t width,
                      int32_t height) {
  // Null buffers are accepted here; the draw functions test for them and count the triangle as
  // rejected.
  Raster.depthBuffer = depthBuffer;
  Raster.colourBuffer = colourBuffer;
  Raster.pitch = pitch;
  // Pixels take two bytes, so a pitch of 1280 caps the width at 640 whatever the caller asks for.
  int32_t rowPixels = pitch > 0 ? pitch / 2 : 0;
  Raster.width = width < 0 ? 0 : (width > rowPixels ? rowPixels : width);
  Raster.height = height < 0 ? 0 : height;
}

// Some switch combinations draw nothing: DrawRasterTriangle without a texture needs the test on
// and writing off.
void SetRasterDepthTest(int32_t on) { Raster.depthTest = on != 0; }
void SetRasterDepthWrite(int32_t on) { Raster.depthWrite = on != 0; }

void SetRasterBlend(int32_t blendCode, uint32_t colour) {
  Raster.blendCode = blendCode;
  Raster.blendColour = colour;
}

void SetRasterAlpha(float alpha) {
  int32_t level = RasterAlphaLevel(alpha);
  // Level -1 has no table entry and would index before the array, so it maps to the empty pattern.
  Raster.pattern = level < 0 ? EmptyPattern() : &kPatterns.levels[level];
}

void SetRasterChannelMasks(uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
  Raster.redMask = redMask;
  Raster.greenMask = greenMask;
  Raster.blueMask = blueMask;
}

void GetRasterChannelMasks(uint32_t masks[3]) {
  masks[0] = Raster.redMask;
  masks[1] = Raster.greenMask;
  masks[2] = Raster.blueMask;
}

void BindRasterTexture(const SoftwareTexture* texture) {
  Raster.texture = texture;
  // The range test keeps the shifts below defined; log2Width 8 gives the mask 255. An unusable
  // texture is still stored, with zero masks, and is tested again when drawn.
  bool sane = texture != nullptr && texture->log2Width >= 0 && texture->log2Width < 16 &&
              texture->log2Height >= 0 && texture->log2Height < 16;
  Raster.widthMask = sane ? (1 << texture->log2Width) - 1 : 0;
  Raster.heightMask = sane ? (1 << texture->log2Height) - 1 : 0;
}

void BuildColourRamp(int32_t red, int32_t green, int32_t blue, int32_t redRight, int32_t redLeft,
                     int32_t greenRight, int32_t greenLeft, int32_t blueRight, int32_t blueLeft) {
  const int32_t shifts[6] = {redRight, redLeft, greenRight, greenLeft, blueRight, blueLeft};
  // Only the low 8 bits of each channel count, so 256 acts as 0.
  uint32_t r = static_cast<uint32_t>(red) & 0xFF, g = static_cast<uint32_t>(green) & 0xFF,
           b = static_cast<uint32_t>(blue) & 0xFF;
  Raster.ramp.entries[0] = 0;
  for (int32_t k = 1; k < 15; ++k)
    Raster.ramp.entries[k] = Pack(Scale(r, k), Scale(g, k), Scale(b, k), shifts);
  Raster.ramp.entries[15] = Pack(r, g, b, shifts);
}

// The flat spans always read the global ramp, so binding only has to make sure the ramp is the
// one in use; it is kept for the callers' order of calls.
void BindRasterRamp() {}

void BuildShadeTable(ShadeTable* table, const uint8_t* palette, int32_t redRight, int32_t redLeft,
                     int32_t greenRight, int32_t greenLeft, int32_t blueRight, int32_t blueLeft,
                     int32_t mode) {
  // Mode 1 fills 256 entries and mode 0 fills 16 x 256 = 4096, so the caller's table must have
  // room for the mode it asks for. The palette holds four bytes per entry, of which the fourth is
  // ignored.
  if ((mode != 0 && mode != 1) || table == nullptr || palette == nullptr) return;
  const int32_t shifts[6] = {redRight, redLeft, greenRight, greenLeft, blueRight, blueLeft};
  for (int32_t index = 0; index < 256; ++index) {
    const uint8_t* entry = palette + index * 4;
    uint32_t full = Pack(entry[0], entry[1], entry[2], shifts);
    if (mode == 1) {
      table[index] = full;
      continue;
    }
    table[index] = 0;
    for (int32_t level = 1; level < 15; ++level)
      table[level * 256 + index] =
          Pack(Scale(entry[0], level), Scale(entry[1], level), Scale(entry[2], level), shifts);
    table[15 * 256 + index] = full;
  }
}

int32_t RasterCoordinate(float value) {
  // NaN becomes the smallest integer, which VerticesInside refuses as negative.
  if (!(value == value)) return std::numeric_limits<int32_t>::min();
  // 2147483520 is the largest float below 2^31, so everything from there up saturates before the
  // cast could overflow.
  if (value >= 2147483520.0f) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

uint32_t RasterRejectedCount() { return Raster.rejected; }

bool VerticesInside(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                    int32_t width, int32_t height) {
  for (const RasterVertex* v : {&a, &b, &c})
    if (v->x < 0 || v->x > width || v->y < 0 || v->y > height) return false;
  return true;
}

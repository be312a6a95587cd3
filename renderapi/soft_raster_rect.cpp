// Screen rectangles of the rasteriser: stippled fills and keyed textured rectangles.
#include <algorithm>
#include <cstdlib>

#include "core/gr2d/kanwa/spans.h"
#include "renderapi/soft_raster_state.h"

namespace {

constexpr int64_t kModulateLookupPixels = 512;

bool RectInside(int64_t x, int64_t y, int64_t width, int64_t height) {
  return x >= 0 && y >= 0 && x + width <= Raster.width && y + height <= Raster.height;
}

uint16_t* ColourRow(int32_t y, int32_t pitch) {
  return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(Raster.colourBuffer) +
                                     static_cast<size_t>(y) * pitch);
}

uint16_t* DepthRow(int32_t y, int32_t pitch) {
  return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(Raster.depthBuffer) +
                                     static_cast<size_t>(y) * pitch);
}

// Per channel m AND ((f x (m AND source)) >> 8).
uint16_t Modulate(uint32_t source, const AdditiveBlend& f) {
  uint32_t result = 0;
  for (int c = 0; c < 3; ++c) result |= f.masks[c] & ((f.factors[c] * (f.masks[c] & source)) >> 8);
  return static_cast<uint16_t>(result);
}

// One axis of a rectangle's texel walk in 16.16; 64 bits, since a texture edge of 32768 texels
// does not fit 16.16 in 32.
struct TexelAxis {
  int64_t start, step;
};

// From texel edge `from` toward `to` over `pixels`, both clamped to 0..size as the triangles
// clamp their texels. The walk stops short of `to`; one that starts on the far edge (a mirrored
// rectangle) starts one unit inside, so no read leaves the texture.
TexelAxis MakeTexelAxis(int32_t from, int32_t to, int64_t pixels, int32_t log2Size) {
  int64_t size = int64_t{1} << log2Size;
  int64_t a = std::clamp<int64_t>(from, 0, size), b = std::clamp<int64_t>(to, 0, size);
  TexelAxis axis{a * 65536, pixels > 0 ? (b - a) * 65536 / pixels : 0};
  axis.start = std::min(axis.start, size * 65536 - 1);
  return axis;
}

// Extents in 64 bits, so that corners far outside the target are measured, then rejected.
struct RectWalk {
  int64_t left, top, width, height;
  TexelAxis u, v;
};

RectWalk MakeRectWalk(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t u0, int32_t v0,
                      int32_t u1, int32_t v1, int32_t log2Width, int32_t log2Height) {
  RectWalk w;
  w.left = std::min(x0, x1);
  w.top = std::min(y0, y1);
  w.width = std::abs(int64_t{x1} - x0);
  w.height = std::abs(int64_t{y1} - y0);
  w.u = x0 <= x1 ? MakeTexelAxis(u0, u1, w.width, log2Width)
                 : MakeTexelAxis(u1, u0, w.width, log2Width);
  w.v = y0 <= y1 ? MakeTexelAxis(v0, v1, w.height, log2Height)
                 : MakeTexelAxis(v1, v0, w.height, log2Height);
  return w;
}

bool Log2SizeUsable(int32_t log2Size) { return log2Size >= 0 && log2Size <= 15; }

// The screen and additive modes add; normal and screen-door rectangles write the modulated
// colour (an opaque rectangle is not additive).
bool AddsToFrame(int32_t mode) {
  return mode == kRasterBlendAdditive || mode == kRasterBlendScreen;
}

}  // namespace

void StippleFillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t pixel,
                     float alpha) {
  int32_t level = RasterAlphaLevel(alpha);
  if (width <= 0 || height <= 0 || level < 0) return;
  if (Raster.colourBuffer == nullptr || !RectInside(x, y, width, height)) {
    RejectPrimitive();
    return;
  }
  const ScreenDoorPattern& pattern = RasterPattern(level);
  for (int32_t row = y; row < y + height; ++row) {
    uint32_t word = pattern.rows[row & 7];
    if (word == 0) continue;
    uint16_t* to = ColourRow(row, Raster.pitch) + x;
    if (word == 0xFFFFFFFFu) {
      FillSpan16(to, width, pixel);
      continue;
    }
    for (int32_t px = x; px < x + width; ++px)
      if (word & (0x80000000u >> (px & 31))) to[px - x] = static_cast<uint16_t>(pixel);
  }
}

void DrawRasterRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t u0, int32_t v0,
                    int32_t u1, int32_t v1, const uint8_t* texels, const ShadeTable* colourTable,
                    int32_t log2Width, int32_t log2Height, int32_t keyIndex, int32_t redFactor,
                    int32_t greenFactor, int32_t blueFactor, uint32_t redMask, uint32_t greenMask,
                    uint32_t blueMask, int32_t depth, int32_t mode) {
  if (x0 == x1 || y0 == y1) return;
  bool depthTest = Raster.depthTest != 0;
  if (Raster.colourBuffer == nullptr || texels == nullptr || colourTable == nullptr ||
      !Log2SizeUsable(log2Width) || !Log2SizeUsable(log2Height) ||
      (depthTest && Raster.depthBuffer == nullptr)) {
    RejectPrimitive();
    return;
  }
  RectWalk w = MakeRectWalk(x0, y0, x1, y1, u0, v0, u1, v1, log2Width, log2Height);
  if (!RectInside(w.left, w.top, w.width, w.height)) {
    RejectPrimitive();
    return;
  }
  AdditiveBlend factors{{redMask, greenMask, blueMask},
                        {static_cast<uint32_t>(std::clamp(redFactor, 0, 255)),
                         static_cast<uint32_t>(std::clamp(greenFactor, 0, 255)),
                         static_cast<uint32_t>(std::clamp(blueFactor, 0, 255))}};
  bool add = AddsToFrame(mode);
  // Large modulated rectangles look the colour up once per palette index instead of per pixel.
  uint16_t modulated[256];
  bool lookup = !add && int64_t{w.width} * w.height >= kModulateLookupPixels;
  if (lookup)
    for (int32_t i = 0; i < 256; ++i) modulated[i] = Modulate(colourTable[i], factors);
  int32_t pitch = Raster.pitch & ~1;
  int64_t v = w.v.start;
  int32_t left = static_cast<int32_t>(w.left), width = static_cast<int32_t>(w.width);
  int32_t top = static_cast<int32_t>(w.top), bottom = static_cast<int32_t>(w.top + w.height);
  for (int32_t row = top; row < bottom; ++row, v += w.v.step) {
    uint16_t* colour = ColourRow(row, pitch) + left;
    const uint16_t* stored = depthTest ? DepthRow(row, pitch) + left : nullptr;
    const uint8_t* texelRow = texels + (static_cast<size_t>(v >> 16) << log2Width);
    int64_t u = w.u.start;
    for (int32_t n = 0; n < width; ++n, u += w.u.step) {
      int32_t texel = texelRow[u >> 16];
      // A depth past 65535 lies behind every stored depth and hides the pixel.
      if (texel == keyIndex || (stored != nullptr && int32_t{stored[n]} < depth)) continue;
      if (lookup) {
        colour[n] = modulated[texel];
        continue;
      }
      uint32_t source = colourTable[texel];
      colour[n] = add ? factors.Apply(colour[n], source) : Modulate(source, factors);
    }
  }
}

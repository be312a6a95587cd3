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

struct RectWalk {
  int32_t left, top, width, height;
  int32_t u, du, v, dv;  // 16.16
};

RectWalk MakeRectWalk(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t u0, int32_t v0,
                      int32_t u1, int32_t v1) {
  RectWalk w;
  w.left = std::min(x0, x1);
  w.top = std::min(y0, y1);
  w.width = std::abs(x1 - x0);
  w.height = std::abs(y1 - y0);
  int32_t uStart = x0 <= x1 ? u0 : u1, uEnd = x0 <= x1 ? u1 : u0;
  int32_t vStart = y0 <= y1 ? v0 : v1, vEnd = y0 <= y1 ? v1 : v0;
  w.u = uStart * 65536;
  w.v = vStart * 65536;
  w.du = w.width > 0 ? static_cast<int32_t>((int64_t{uEnd} - uStart) * 65536 / w.width) : 0;
  w.dv = w.height > 0 ? static_cast<int32_t>((int64_t{vEnd} - vStart) * 65536 / w.height) : 0;
  return w;
}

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
                    int32_t log2Width, int32_t keyIndex, int32_t redFactor, int32_t greenFactor,
                    int32_t blueFactor, uint32_t redMask, uint32_t greenMask, uint32_t blueMask,
                    int32_t depth, int32_t mode) {
  RectWalk w = MakeRectWalk(x0, y0, x1, y1, u0, v0, u1, v1);
  if (w.width == 0 || w.height == 0) return;
  bool depthTest = Raster.depthTest != 0;
  if (Raster.colourBuffer == nullptr || texels == nullptr || colourTable == nullptr ||
      log2Width < 0 || log2Width > 15 || (depthTest && Raster.depthBuffer == nullptr) ||
      !RectInside(w.left, w.top, w.width, w.height) || u0 < 0 || u1 < 0 || v0 < 0 || v1 < 0) {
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
  int32_t v = w.v;
  for (int32_t row = w.top; row < w.top + w.height; ++row, v += w.dv) {
    uint16_t* colour = ColourRow(row, pitch) + w.left;
    const uint16_t* stored = depthTest ? DepthRow(row, pitch) + w.left : nullptr;
    const uint8_t* texelRow = texels + (static_cast<size_t>(v >> 16) << log2Width);
    int32_t u = w.u;
    for (int32_t n = 0; n < w.width; ++n, u += w.du) {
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

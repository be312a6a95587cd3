// The rasteriser's one global state, shared by its source files only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "renderapi/soft_raster.h"

struct RasterState {
  uint16_t* depthBuffer = nullptr;
  uint16_t* colourBuffer = nullptr;
  int32_t pitch = 0;  // bytes per row of both buffers
  int32_t width = 0;  // pixels the guards allow, at most pitch / 2
  int32_t height = 0;
  uint8_t depthTest = 1;
  uint8_t depthWrite = 1;
  int32_t blendCode = kRasterBlendNormal;
  uint32_t blendColour = 0;
  uint32_t redMask = 0xF800, greenMask = 0x07E0, blueMask = 0x001F;
  const ScreenDoorPattern* pattern = nullptr;  // null until set: solid
  const SoftwareTexture* texture = nullptr;
  int32_t widthMask = 0, heightMask = 0;
  ColourRamp ramp = {};
  uint32_t rejected = 0;
};

extern RasterState Raster;

// The two patterns the triangle code compares by identity.
const ScreenDoorPattern* EmptyPattern();
const ScreenDoorPattern* SolidPattern();
inline const ScreenDoorPattern* CurrentPattern() {
  return Raster.pattern != nullptr ? Raster.pattern : SolidPattern();
}

inline void RejectPrimitive() { ++Raster.rejected; }

// Additive blend of one pixel: per channel dst + src x factor / 256, saturated at the mask.
struct AdditiveBlend {
  uint32_t masks[3];
  uint32_t factors[3];
  uint16_t Apply(uint32_t destination, uint32_t source) const {
    uint32_t result = 0;
    for (int c = 0; c < 3; ++c) {
      uint32_t m = masks[c];
      uint32_t s = (destination & m) + (((source & m) * factors[c]) >> 8);
      result |= s > m ? m : (s & m);
    }
    return static_cast<uint16_t>(result);
  }
};

inline AdditiveBlend BlendFromColour(uint32_t colour) {
  return {{Raster.redMask, Raster.greenMask, Raster.blueMask},
          {(colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF}};
}

// True when every x lies in 0..width and every y in 0..height of the target: the walkers never
// touch the right end of a span nor the bottom row, so the far edges themselves are allowed.
bool VerticesInside(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                    int32_t width, int32_t height);

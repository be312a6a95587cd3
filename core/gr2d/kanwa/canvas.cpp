/*
 * Sets up a canvas over the caller's pixel memory and does its clipped single-pixel access. Reset
 * leaves the clip empty, Attach then binds the memory and opens the clip to the full surface, and
 * SetClip may narrow it. GetPixel and PutPixel add the origin before testing the inclusive clip
 * edges, so the clip itself is in surface coordinates and does not move with the origin.
 */
#include <algorithm>

#include "core/gr2d/kanwa/font.h"
#include "core/gr2d/kanwa/kanwa.h"
#include "core/gr2d/kanwa/pixel_access.h"

void Kanwa::Reset() {
  *this = Kanwa{};
  clipRight = clipBottom = -1;
  glyphMode = 1;
  tagSwitch = 1;
  font = BuiltinFont();
}

void Kanwa::Attach(void* pixelMemory, int32_t w, int32_t h, int32_t rowPitch,
                   const KanwaPixelFormat& pixelFormat) {
  width = w;
  height = h;
  pitch = rowPitch;
  pixels = static_cast<uint8_t*>(pixelMemory);
  format = pixelFormat;
  originX = originY = 0;
  clipLeft = clipTop = 0;
  clipRight = w - 1;
  clipBottom = h - 1;
  textColour = format.namedColours[kColourWhite];
}

void Kanwa::SetClip(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // The corners may come in either order: x1 = 700, x2 = 600 on a 640-wide canvas gives 600 to
  // 639.
  int32_t left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), width - 1);
  int32_t top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), height - 1);
  if (right < left || bottom < top) {
    // A box wholly off the canvas is stored as 0 to -1, which no coordinate can satisfy.
    left = top = 0;
    right = bottom = -1;
  }
  clipLeft = left;
  clipTop = top;
  clipRight = right;
  clipBottom = bottom;
}

namespace {

// 64-bit: a coordinate near the 32-bit limit plus the origin must not wrap into the clip.
bool InsideClip(const Kanwa& k, int64_t x, int64_t y) {
  return x >= k.clipLeft && x <= k.clipRight && y >= k.clipTop && y <= k.clipBottom;
}

}  // namespace

uint32_t Kanwa::GetPixel(int32_t x, int32_t y) const {
  const int64_t sx = int64_t(x) + originX, sy = int64_t(y) + originY;
  if (!InsideClip(*this, sx, sy)) return 0;
  return LoadPixel(Row(int32_t(sy)) + sx * format.bytesPerPixel, format.bytesPerPixel);
}

void Kanwa::PutPixel(int32_t x, int32_t y, uint32_t value) {
  const int64_t sx = int64_t(x) + originX, sy = int64_t(y) + originY;
  if (!InsideClip(*this, sx, sy)) return;
  StorePixel(Row(int32_t(sy)) + sx * format.bytesPerPixel, format.bytesPerPixel, value);
}

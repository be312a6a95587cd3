// Lines: outcode clipping to the clip rectangle, then Bresenham; every pixel size is drawn.
#include <cstdlib>
#include <utility>

#include "core/gr2d/kanwa/kanwa.h"
#include "core/gr2d/kanwa/pixel_access.h"

namespace {

enum : int { kLeft = 1, kRight = 2, kAbove = 4, kBelow = 8 };

int OutCode(const Kanwa& k, int64_t x, int64_t y) {
  int code = 0;
  if (x < k.clipLeft) code |= kLeft;
  if (x > k.clipRight) code |= kRight;
  if (y < k.clipTop) code |= kAbove;
  if (y > k.clipBottom) code |= kBelow;
  return code;
}

// Moves (x, y) along the line to the border of the code's highest bit (bottom, top, right,
// left). 64-bit products: coordinates far outside the screen must not overflow.
void MoveToBorder(const Kanwa& k, int code, int64_t& x, int64_t& y, int64_t x1, int64_t y1,
                  int64_t x2, int64_t y2) {
  if (code & (kBelow | kAbove)) {
    int64_t border = (code & kBelow) ? k.clipBottom : k.clipTop;
    x = x1 + (border - y1) * (x2 - x1) / (y2 - y1);
    y = border;
  } else {
    int64_t border = (code & kRight) ? k.clipRight : k.clipLeft;
    y = y1 + (border - x1) * (y2 - y1) / (x2 - x1);
    x = border;
  }
}

bool ClipLine(const Kanwa& k, int64_t& x1, int64_t& y1, int64_t& x2, int64_t& y2) {
  int c1 = OutCode(k, x1, y1), c2 = OutCode(k, x2, y2);
  // Each pass puts one end on a border; rounding can need a few passes, never many.
  for (int pass = 0; c1 | c2; ++pass) {
    if ((c1 & c2) || pass == 16) return false;
    if (c1) {
      MoveToBorder(k, c1, x1, y1, x1, y1, x2, y2);
      c1 = OutCode(k, x1, y1);
    } else {
      MoveToBorder(k, c2, x2, y2, x1, y1, x2, y2);
      c2 = OutCode(k, x2, y2);
    }
  }
  return true;
}

void Plot(const Kanwa& k, int64_t x, int64_t y, uint32_t colour) {
  StorePixel(k.Row(int32_t(y)) + x * k.format.bytesPerPixel, k.format.bytesPerPixel, colour);
}

}  // namespace

void Kanwa::DrawLine(int32_t ax, int32_t ay, int32_t bx, int32_t by, uint32_t colour) {
  if (ClipEmpty()) return;
  int64_t x1 = int64_t(ax) + originX, y1 = int64_t(ay) + originY;
  int64_t x2 = int64_t(bx) + originX, y2 = int64_t(by) + originY;
  if (!ClipLine(*this, x1, y1, x2, y2)) return;
  if (x2 < x1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int64_t dx = x2 - x1, dy = std::llabs(y2 - y1);
  const int64_t stepY = y2 >= y1 ? 1 : -1;
  const bool xMajor = dx >= dy;
  const int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  int64_t decision = 2 * minor - major;
  int64_t x = x1, y = y1;
  for (int64_t i = 0; i <= major; ++i) {
    Plot(*this, x, y, colour);
    const bool minorStep = decision >= 1;
    if (minorStep) decision -= 2 * major;
    decision += 2 * minor;
    if (xMajor) {
      ++x;
      if (minorStep) y += stepY;
    } else {
      y += stepY;
      if (minorStep) ++x;
    }
  }
}

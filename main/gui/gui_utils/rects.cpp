/*
 * Tests points against rectangles and works out the top left corner at which a sprite frame must
 * be drawn to sit centred.
 */
#include "main/gui/gui_utils/rects.h"

#include "main/bitmapengine/sprite.h"

namespace {

int32_t Half(int64_t value) { return int32_t(value / 2); }

}  // namespace

int32_t PointInRect(const PortRect& rect, int32_t x, int32_t y) {
  return rect.left <= x && x <= rect.right && rect.top <= y && y <= rect.bottom ? 1 : 0;
}

// Edges 10 and 20 with w = 4 give 10 + (20 - 10 - 4) / 2 = 13. A larger picture gets a negative
// offset and hangs over both sides. The 64-bit subtraction keeps extreme edges from overflowing.
void CentreInRect(const PortRect& rect, int32_t w, int32_t h, int32_t* x, int32_t* y) {
  *x = rect.left + Half(int64_t(rect.right) - rect.left - w);
  *y = rect.top + Half(int64_t(rect.bottom) - rect.top - h);
}

void DrawFrameCentredInRect(const PortRect& rect, const Sprite* sprite, int32_t frame) {
  if (sprite == nullptr) return;
  int32_t x = 0, y = 0;
  CentreInRect(rect, sprite->FrameWidth(frame), sprite->FrameHeight(frame), &x, &y);
  sprite->Draw(x, y, frame);
}

void DrawShadowCentredInRect(const PortRect& rect, const Sprite* sprite, int32_t frame) {
  if (sprite == nullptr) return;
  int32_t x = 0, y = 0;
  CentreInRect(rect, sprite->FrameWidth(frame), sprite->FrameHeight(frame), &x, &y);
  sprite->DrawShadow(x, y, frame);
}

void DrawFrameCentredAt(const Sprite* sprite, int32_t x, int32_t y, int32_t frame) {
  if (sprite == nullptr) return;
  sprite->Draw(x - sprite->FrameWidth(frame) / 2, y - sprite->FrameHeight(frame) / 2, frame);
}

// Rectangle operations: one clip per rectangle, then one span call per row.
#include <algorithm>
#include <climits>

#include "core/gr2d/kanwa/kanwa.h"
#include "core/gr2d/kanwa/spans.h"

namespace {

// A rectangle after clipping: its surface position and size, and how many of the caller's
// leading columns and rows fell outside.
struct ClippedRect {
  int32_t x, y, w, h;
  int32_t skipColumns, skipRows;
};

// Moves the rectangle by the origin and cuts it to the clip, whose right and bottom edges are
// inclusive. With a clip of 0 to 99 and origin 0, x = -5 and w = 20 give skipX 5, sx 0 and cw 15.
// False means nothing is visible and out is left unwritten, so callers must return before using
// it.
bool ClipRect(const Kanwa& k, int32_t x, int32_t y, int32_t w, int32_t h, ClippedRect& out) {
  if (w <= 0 || h <= 0 || k.ClipEmpty()) return false;
  int64_t sx = int64_t(x) + k.originX, sy = int64_t(y) + k.originY;
  if (sx > k.clipRight || sy > k.clipBottom) return false;
  int64_t skipX = sx < k.clipLeft ? k.clipLeft - sx : 0;
  int64_t skipY = sy < k.clipTop ? k.clipTop - sy : 0;
  if (skipX >= w || skipY >= h) return false;
  sx += skipX;
  sy += skipY;
  int64_t cw = std::min<int64_t>(w - skipX, k.clipRight - sx + 1);
  int64_t ch = std::min<int64_t>(h - skipY, k.clipBottom - sy + 1);
  out = {int32_t(sx), int32_t(sy), int32_t(cw), int32_t(ch), int32_t(skipX), int32_t(skipY)};
  return true;
}

uint16_t* Row16(const Kanwa& k, int32_t x, int32_t y) {
  return reinterpret_cast<uint16_t*>(k.Row(y) + int64_t(x) * 2);
}

// Source row r of an image, starting at column c.
const uint8_t* ImageAt(const KanwaImage* image, int32_t c, int32_t r) {
  // Image rows are packed without padding: the stride is width pixels, counted in 64 bits before
  // scaling to bytes.
  return image->Pixels() + (int64_t(r) * image->width + c) * image->bytesPerPixel;
}

}  // namespace

// Fills the whole surface, ignoring origin and clip; pixel sizes other than 1 and 2 bytes are left
// untouched.
void Kanwa::Clear(uint32_t value) {
  if (width <= 0 || height <= 0) return;
  for (int32_t y = 0; y < height; ++y) {
    if (format.bytesPerPixel == 1) FillSpan8(Row(y), width, value);
    if (format.bytesPerPixel == 2) FillSpan16(reinterpret_cast<uint16_t*>(Row(y)), width, value);
  }
}

void Kanwa::FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t value) {
  ClippedRect c;
  if (!ClipRect(*this, x, y, w, h, c)) return;
  // Whole rows back to back are filled as one span.
  if (int64_t(pitch) == int64_t(c.w) * format.bytesPerPixel && int64_t(c.w) * c.h <= INT32_MAX) {
    // The pitch equals the clipped width only when full rows are visible and carry no padding. A
    // 640x480 canvas of 2-byte pixels with pitch 1280 becomes one span of 307200 pixels.
    c.w *= c.h;
    c.h = 1;
  }
  for (int32_t r = 0; r < c.h; ++r) {
    if (format.bytesPerPixel == 1) FillSpan8(Row(c.y + r) + c.x, c.w, value);
    if (format.bytesPerPixel == 2) FillSpan16(Row16(*this, c.x, c.y + r), c.w, value);
  }
}

void Kanwa::RemapRect(int32_t x, int32_t y, int32_t w, int32_t h, const ColourTable* table) {
  ClippedRect c;
  if (!table || format.bytesPerPixel != 2 || !ClipRect(*this, x, y, w, h, c)) return;
  for (int32_t r = 0; r < c.h; ++r)
    RemapSpan16(Row16(*this, c.x, c.y + r), c.w, table->Entries16());
}

// The header is written before the clipping test, so image describes w by h pixels even when
// nothing is copied. Pixels outside the clip keep whatever the caller's memory held; the caller
// provides room for the full w * h pixels of 2 bytes.
void Kanwa::GetImage(int32_t x, int32_t y, int32_t w, int32_t h, KanwaImage* image) const {
  *image = {w, h, format.bytesPerPixel, 0};
  ClippedRect c;
  if (format.bytesPerPixel != 2 || !ClipRect(*this, x, y, w, h, c)) return;
  for (int32_t r = 0; r < c.h; ++r) {
    // Stepping over the clipped columns and rows keeps each visible pixel at its own place in the
    // w-wide image.
    auto* to = reinterpret_cast<uint16_t*>(image->Pixels() +
                                           (int64_t(c.skipRows + r) * w + c.skipColumns) * 2);
    CopySpan16(to, Row16(*this, c.x, c.y + r), c.w);
  }
}

// Images are drawn only in the canvas's own pixel size: a smaller image would be read past
// its end.
void Kanwa::PutImage(int32_t x, int32_t y, const KanwaImage* image) {
  ClippedRect c;
  if (format.bytesPerPixel != 2 || image->bytesPerPixel != 2 ||
      !ClipRect(*this, x, y, image->width, image->height, c))
    return;
  const auto* from = reinterpret_cast<const uint16_t*>(ImageAt(image, c.skipColumns, c.skipRows));
  // Whole rows on both sides lie back to back: one copy does them all.
  if (c.w == image->width && int64_t(pitch) == int64_t(c.w) * 2 &&
      int64_t(c.w) * c.h <= INT32_MAX) {
    CopySpan16(Row16(*this, c.x, c.y), from, c.w * c.h);
    return;
  }
  for (int32_t r = 0; r < c.h; ++r)
    CopySpan16(Row16(*this, c.x, c.y + r), from + int64_t(r) * image->width, c.w);
}

void Kanwa::PutImageKeyed(int32_t x, int32_t y, const KanwaImage* image) {
  ClippedRect c;
  if (format.bytesPerPixel != 2 || image->bytesPerPixel != 2 ||
      !ClipRect(*this, x, y, image->width, image->height, c))
    return;
  for (int32_t r = 0; r < c.h; ++r) {
    const auto* from =
        reinterpret_cast<const uint16_t*>(ImageAt(image, c.skipColumns, c.skipRows + r));
    CopySpanKeyed16(Row16(*this, c.x, c.y + r), from, c.w, uint32_t(image->key));
  }
}

// Takes 1-byte images only and draws on canvases of 2 or 4 bytes a pixel; other combinations draw
// nothing.
void Kanwa::PutImageMask(int32_t x, int32_t y, const KanwaImage* image, uint32_t colour) {
  ClippedRect c;
  const int32_t bytes = format.bytesPerPixel;
  if (image->bytesPerPixel != 1 || (bytes != 2 && bytes != 4) ||
      !ClipRect(*this, x, y, image->width, image->height, c))
    return;
  for (int32_t r = 0; r < c.h; ++r) {
    const uint8_t* mask = ImageAt(image, c.skipColumns, c.skipRows + r);
    uint8_t* to = Row(c.y + r) + int64_t(c.x) * bytes;
    if (bytes == 2)
      MaskSpan16(reinterpret_cast<uint16_t*>(to), mask, c.w, image->key, colour);
    else
      MaskSpan32(reinterpret_cast<uint32_t*>(to), mask, c.w, image->key, colour);
  }
}

void Kanwa::CopyRegion(int32_t x, int32_t y, const Kanwa& source, int32_t sx, int32_t sy, int32_t w,
                       int32_t h) {
  // Different pixel sizes would copy the wrong byte counts.
  if (format.bytesPerPixel != 2 || source.format.bytesPerPixel != 2) return;
  if (sx >= source.width || sy >= source.height || source.ClipEmpty()) return;
  ClippedRect c;
  if (!ClipRect(*this, x, y, w, h, c)) return;
  // sx and sy are raw surface positions: the source's origin is not added and its clip is only
  // tested for being empty. What the destination clip cut off at the left and top must be skipped
  // in the source too, or the picture would shift.
  int64_t srcX = int64_t(sx) + c.skipColumns, srcY = int64_t(sy) + c.skipRows;
  int64_t dstX = c.x, dstY = c.y, cw = c.w, ch = c.h;
  // Columns left of the source move the destination right and shorten the span, leaving its right
  // end in place: srcX = -3 with cw = 10 gives dstX + 3, cw = 7 and srcX = 0.
  if (srcX < 0) {
    dstX -= srcX;
    cw += srcX;
    srcX = 0;
  }
  if (srcY < 0) {
    dstY -= srcY;
    ch += srcY;
    srcY = 0;
  }
  cw = std::min<int64_t>(cw, source.width - srcX);
  ch = std::min<int64_t>(ch, source.height - srcY);
  for (int64_t r = 0; r < ch; ++r)
    CopySpan16(Row16(*this, int32_t(dstX), int32_t(dstY + r)),
               Row16(source, int32_t(srcX), int32_t(srcY + r)), int32_t(cw));
}

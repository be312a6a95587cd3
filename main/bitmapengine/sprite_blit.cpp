// Software drawing of sprite frames into a view: clipping, keyed and opaque raw rows, run-length
// rows cut to the visible columns, row limits, and the soft drop shadow. Blocks were checked
// when the sprite took them, so every row and run read here lies inside the block; runs are
// also cut to the frame's width and the visible columns.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/gr2d/kanwa/pixel_format.h"
#include "core/gr2d/kanwa/spans.h"
#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/sprite.h"
#include "main/bitmapengine/sprite_rows.h"
#include "renderapi/render_system.h"

namespace {

// The rows a shadow keeps decoded: its own and the three above.
constexpr int32_t kShadowRing = 4;

struct SpriteDrawState {
  std::vector<uint8_t> shadowMasks;  // kShadowRing rows of frame-width coverage bytes
};
SpriteDrawState drawState;
const StateReset drawStateReset(ResetLayer::kResources, [] { drawState = SpriteDrawState(); });

// A frame rectangle placed on the view and cut to its clip: the first visible frame column and
// row, how many of each, and where the first lands.
struct ClippedBox {
  int32_t x, y;
  int32_t firstColumn, firstRow;
  int32_t columns, rows;
};

bool ClipBox(const SpriteView& view, int64_t x, int64_t y, int64_t width, int64_t height,
             ClippedBox* out) {
  if (view.pixels == nullptr || width <= 0 || height <= 0) return false;
  if (x > view.clipRight || y > view.clipBottom) return false;
  int64_t firstColumn = 0, firstRow = 0;
  if (x < view.clipLeft) {
    firstColumn = view.clipLeft - x;
    x = view.clipLeft;
  }
  if (y < view.clipTop) {
    firstRow = view.clipTop - y;
    y = view.clipTop;
  }
  const int64_t columns = std::min(width - firstColumn, view.clipRight - x + 1);
  const int64_t rows = std::min(height - firstRow, view.clipBottom - y + 1);
  if (columns <= 0 || rows <= 0) return false;
  *out = {int32_t(x),        int32_t(y),       int32_t(firstColumn),
          int32_t(firstRow), int32_t(columns), int32_t(rows)};
  return true;
}

uint16_t* ViewRow(const SpriteView& view, int32_t screenRow, bool bottomUp) {
  const int32_t row = bottomUp ? kScreenHeight - 1 - screenRow : screenRow;
  return reinterpret_cast<uint16_t*>(view.pixels + int64_t(row) * view.pitch);
}

const uint16_t* Words(const uint8_t* p) { return reinterpret_cast<const uint16_t*>(p); }

void BlitRaw(const SpriteView& view, const SpriteFrame& f, int64_t x, int64_t y,
             const SpriteBlit& how) {
  // A source rectangle is cut to the frame; its pixels stay where the whole rectangle puts them.
  int64_t left = 0, top = 0, right = f.width, bottom = f.height;
  if (how.source != nullptr) {
    const SpriteSourceRect& s = *how.source;
    left = std::max<int64_t>(s.x, 0);
    top = std::max<int64_t>(s.y, 0);
    right = std::min<int64_t>(int64_t(s.x) + s.width, f.width);
    bottom = std::min<int64_t>(int64_t(s.y) + s.height, f.height);
    x += left - s.x;
    y += top - s.y;
  }
  ClippedBox box;
  if (!ClipBox(view, x, y, right - left, bottom - top, &box)) return;
  const uint16_t* frameWords = Words(f.data);
  const uint16_t key = frameWords[0];
  const bool opaque = frameWords[1] != 0;
  const uint16_t* pixels = frameWords + kRawFrameHeaderWords;
  if (!how.rowLimits || view.rowLimits == nullptr) {
    // The whole box in one call: per-row work is a pointer step.
    const uint16_t* from = pixels + (top + box.firstRow) * f.width + left + box.firstColumn;
    uint16_t* out = ViewRow(view, box.y, how.bottomUp) + box.x;
    const int64_t stride = (how.bottomUp ? -view.pitch : view.pitch) / 2;
    if (opaque)
      CopyRect16(out, stride, from, f.width, box.columns, box.rows);
    else
      CopyRectKeyed16(out, stride, from, f.width, box.columns, box.rows, key);
    return;
  }
  for (int32_t r = 0; r < box.rows; ++r) {
    const int32_t screenRow = box.y + r;
    int32_t to = box.x, count = box.columns;
    if (screenRow >= 0 && screenRow < view.rowLimitCount) {
      const BackgroundRowLimit& limit = view.rowLimits[screenRow];
      const int32_t from = std::max(to, limit.left);
      const int32_t last = std::min(to + count - 1, limit.right);
      if (last < from) continue;
      count = last - from + 1;
      to = from;
    }
    const int64_t sourceRow = top + box.firstRow + r;
    const int64_t sourceColumn = left + box.firstColumn + (to - box.x);
    const uint16_t* from = pixels + sourceRow * f.width + sourceColumn;
    uint16_t* out = ViewRow(view, screenRow, how.bottomUp) + to;
    if (opaque)
      CopySpan16(out, from, count);
    else
      CopySpanKeyed16(out, from, count, key);
  }
}

// Runs are short: fixed-size moves of eight, four, two and one pixels beat a library call or a
// pixel loop per run.
void CopyRun(uint16_t* to, const uint16_t* from, int32_t n) {
  int32_t k = 0;
  for (; k + 8 <= n; k += 8) memcpy(to + k, from + k, 16);
  if (n & 4) memcpy(to + k, from + k, 8), k += 4;
  if (n & 2) memcpy(to + k, from + k, 4), k += 2;
  if (n & 1) to[k] = from[k];
}
void FillRun(uint16_t* to, uint16_t pixel, int32_t n) {
  const uint16_t eight[8] = {pixel, pixel, pixel, pixel, pixel, pixel, pixel, pixel};
  int32_t k = 0;
  for (; k + 8 <= n; k += 8) memcpy(to + k, eight, 16);
  if (n & 4) memcpy(to + k, eight, 8), k += 4;
  if (n & 2) memcpy(to + k, eight, 4), k += 2;
  if (n & 1) to[k] = pixel;
}

// A row with no column clipped, decoded straight into the view; runs still end at the frame's
// width.
void RunLengthRowWhole(uint16_t* out, const uint16_t* codes, int32_t codeCount, int32_t width) {
  int32_t column = 0;
  for (int32_t i = 0; i < codeCount && column < width;) {
    const uint16_t code = codes[i++];
    if (code == 0) return;
    if (code < kRepeatRun) {
      column += code;
      continue;
    }
    const int32_t n = code & kRunCountMask;
    const int32_t values = int32_t(RunValueCount(code));
    if (values > codeCount - i) return;  // a run cut off by its row's end draws nothing
    const int32_t count = std::min(n, width - column);
    uint16_t* to = out + column;
    if (code >= kLiteralRun)
      CopyRun(to, codes + i, count);
    else
      FillRun(to, codes[i], count);
    column += n;
    i += values;
  }
}

void BlitRunLength(const SpriteView& view, const SpriteFrame& f, int64_t x, int64_t y,
                   bool bottomUp) {
  ClippedBox box;
  if (!ClipBox(view, x, y, f.width, f.height, &box)) return;
  const bool whole = box.firstColumn == 0 && box.columns == f.width;
  const uint8_t* row = f.data;
  for (int32_t r = 0; r < box.firstRow + box.rows; ++r) {
    const uint16_t* words = Words(row);
    if (r >= box.firstRow) {
      uint16_t* out = ViewRow(view, box.y + r - box.firstRow, bottomUp) + box.x;
      if (whole)
        RunLengthRowWhole(out, words + 1, int32_t(words[0]) - 1, f.width);
      else
        RunLengthSpan16(out, words + 1, int32_t(words[0]) - 1, box.firstColumn, box.columns);
    }
    row += size_t(words[0]) * 2;
  }
}

// Coverage of one run-length row: 1 under literal and repeat runs, 0 under skips and after the
// row's end.
void DecodeRowMask(uint8_t* mask, int32_t width, const uint16_t* codes, int32_t codeCount) {
  memset(mask, 0, size_t(width));
  int64_t column = 0;
  for (int32_t i = 0; i < codeCount && column < width;) {
    const uint16_t code = codes[i++];
    if (code == 0) break;
    const int64_t n = code & kRunCountMask;
    if (code < kRepeatRun) {
      column += code;
      continue;
    }
    const int32_t values = int32_t(RunValueCount(code));
    if (values > codeCount - i) break;
    const int64_t end = std::min<int64_t>(column + n, width);
    if (end > column) memset(mask + column, 1, size_t(end - column));
    column += n;
    i += values;
  }
}

// Darkening by channel: halving, and the quarter and eighth added to it, with the masks that
// keep every channel's shifted bits inside the channel.
struct ShadowMasks {
  uint16_t half, quarter, eighth;
};
ShadowMasks ScreenShadowMasks() {
  if (ScreenPixelFormat.green.mask == 0x03E0) return {0x3DEF, 0x1CE7, 0x0C63};  // RGB555
  return {0x7BEF, 0x39E7, 0x18E3};                                              // RGB565
}

}  // namespace

void Sprite::Blit(const SpriteView& view, int32_t x, int32_t y, int32_t frame,
                  const SpriteBlit& how) const {
  SpriteFrame f;
  if (!Frame(frame, &f) || f.data == nullptr) return;
  if (f.raw)
    BlitRaw(view, f, x, y, how);
  else
    BlitRunLength(view, f, x, y, how.bottomUp);
}

// The frame's box from its fourth row down: a pixel the frame does not cover is halved when the
// frame covers the pixel one up and one left, else brought to 5/8 when it covers two up and two
// left, else to 3/4 for three up and three left.
void Sprite::BlitShadow(const SpriteView& view, int32_t x, int32_t y, int32_t frame) const {
  SpriteFrame f;
  if (!Frame(frame, &f) || f.data == nullptr || f.raw || f.height <= 3) return;
  ClippedBox box;
  if (!ClipBox(view, x, int64_t(y) + 3, f.width, f.height - 3, &box)) return;
  std::vector<uint8_t>& masks = drawState.shadowMasks;
  masks.resize(size_t(kShadowRing) * size_t(f.width));
  auto maskRow = [&](int32_t frameRow) {
    return masks.data() + size_t(frameRow % kShadowRing) * f.width;
  };
  const ShadowMasks m = ScreenShadowMasks();
  const int32_t firstRow = 3 + box.firstRow, lastRow = firstRow + box.rows - 1;
  const uint8_t* row = f.data;
  for (int32_t r = 0; r <= lastRow; ++r) {
    const uint16_t* words = Words(row);
    DecodeRowMask(maskRow(r), f.width, words + 1, int32_t(words[0]) - 1);
    row += size_t(words[0]) * 2;
    if (r < firstRow) continue;
    const uint8_t* own = maskRow(r);
    const uint8_t* up[3] = {maskRow(r - 1), maskRow(r - 2), maskRow(r - 3)};
    uint16_t* out = ViewRow(view, box.y + (r - firstRow), false) + box.x;
    for (int32_t k = 0; k < box.columns; ++k) {
      const int32_t c = box.firstColumn + k;
      if (own[c]) continue;
      const uint16_t p = out[k];
      const uint16_t half = uint16_t((p >> 1) & m.half);
      if (c >= 1 && up[0][c - 1])
        out[k] = half;
      else if (c >= 2 && up[1][c - 2])
        out[k] = uint16_t(half + ((p >> 3) & m.eighth));
      else if (c >= 3 && up[2][c - 3])
        out[k] = uint16_t(half + ((p >> 2) & m.quarter));
    }
  }
}

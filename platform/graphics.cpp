/*
 * Shows off-screen bitmaps in windows and counts the blits, buffer swaps and vertical-blank waits
 * requested here. The counters sit in one object that other platform code changes through
 * MutablePresentationStats, as the timer wait does. BltBitMapRastPort picks its path by the kind
 * of bitmap.
 */
#include "platform/graphics.h"

#include <SDL.h>

#include "platform/bitmap_internal.h"
#include "platform/presentation_stats.h"
#include "platform/vertical_blank.h"
#include "platform/window_internal.h"

namespace {
constinit PresentationStats stats;
}  // namespace

const PresentationStats& GetPresentationStats() { return stats; }
PresentationStats& MutablePresentationStats() { return stats; }
void ResetPresentationStats() { stats = PresentationStats(); }

void BltBitMapRastPort(BitMap* source, int32_t sourceX, int32_t sourceY, Window* window, int32_t x,
                       int32_t y, int32_t width, int32_t height) {
  if (source == nullptr || window == nullptr) return;
  ++stats.bitMapBlits;
  if (source->IsRgb()) {
    ShowRgbBitMap(*source, sourceX, sourceY, window, x, y, width, height, 1.0);
    return;
  }
  // The bitmap stands for the GL back buffer here, so the whole frame is swapped and the rectangle
  // plays no part.
  if (source->glWindow != nullptr) {
    ++stats.glSwaps;
    if (window->sdl != nullptr) SDL_GL_SwapWindow(window->sdl);
    return;
  }
  ShowPixelsInWindow(window, source->pixels.data(), source->width * 2, x, y, width, height);
}

void BltBitMapScaled(BitMap* source, Window* window, int32_t x, int32_t y, int32_t fixedScale) {
  if (source == nullptr || window == nullptr || !source->IsRgb() || fixedScale <= 0) return;
  ++stats.bitMapBlits;
  // The scale is 16.16 fixed point: 98304 / 65536 gives 1.5.
  ShowRgbBitMap(*source, 0, 0, window, x, y, source->width, source->height,
                double(fixedScale) / 65536.0);
}

void WaitTOF() {
  ++stats.verticalBlankWaits;
  WaitForVerticalBlank();
}

int32_t CompositeTags(uint32_t op, BitMap* source, BitMap* destination, uint32_t flags) {
  return 1;
}

/*
 * Reports display modes and board data, and keeps off-screen bitmaps in plain memory. Mode queries
 * build a fresh list each time, from SDL or from the list a test installed. Bitmaps hold either
 * 16-bit pixels or 3-byte pixels, and each write function checks which kind it was given. Window
 * writes go through ShowFormattedPixels, which clips, converts into SDL's window surface and puts
 * the result on screen.
 */
#include "platform/picasso96.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/bitmap_internal.h"
#include "platform/fail_on_demand.h"
#include "platform/presentation_stats.h"
#include "platform/window_internal.h"

namespace {

// Ids of system modes are this base plus the mode's index; the last id is the window mode.
constexpr uint32_t kModeIdBase = 0x50010000;
constexpr uint64_t kReportedVideoMemory = 256ull * 1024 * 1024;

std::vector<DisplayModeInfo>& TestModes() {
  static std::vector<DisplayModeInfo> modes;
  return modes;
}
// Kept apart from the list so that an installed but empty list means no modes at all, rather than
// a return to the system's.
constinit bool testModesSet = false;

std::vector<DisplayModeInfo> SystemModes() {
  std::vector<DisplayModeInfo> modes;
  // SDL can list modes only while video is running. Before that the list holds just the window
  // mode, so the same index may name another mode once video has started.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
      SDL_DisplayMode mode;
      // A mode that cannot be read is skipped without renumbering: ids follow SDL's index, not the
      // position in this list.
      if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
      // Depth is reported as 16 whatever the monitor's own format, matching the 16-bit pixels the
      // window writes take.
      modes.push_back({kModeIdBase + uint32_t(i), mode.w, mode.h, 16});
    }
  }
  // A window of the game's own size can always be opened.
  modes.push_back({kModeIdBase + 0xFFF, 640, 480, 16, true});
  return modes;
}

std::vector<DisplayModeInfo> Modes() { return testModesSet ? TestModes() : SystemModes(); }

// The result points into the vector passed in, so the caller must keep that vector in a local
// variable while using it.
const DisplayModeInfo* Find(const std::vector<DisplayModeInfo>& modes, uint32_t id) {
  for (const DisplayModeInfo& mode : modes)
    if (mode.id == id) return &mode;
  return nullptr;
}

}  // namespace

int32_t DisplayModeCount() { return int32_t(Modes().size()); }

DisplayModeInfo DisplayModeAt(int32_t index) {
  std::vector<DisplayModeInfo> modes = Modes();
  if (index < 0 || index >= int32_t(modes.size())) return {kInvalidModeId, 0, 0, 0};
  return modes[size_t(index)];
}

void SetDisplayModesForTests(const DisplayModeInfo* modes, int32_t count) {
  // The list is copied, so the caller's array may go away afterwards. A null list or a count of
  // zero or less leaves it empty.
  TestModes().assign(modes, modes + (modes != nullptr && count > 0 ? count : 0));
  testModesSet = modes != nullptr;
}

int32_t p96GetModeIDAttr(uint32_t modeId, uint32_t attribute) {
  std::vector<DisplayModeInfo> modes = Modes();
  const DisplayModeInfo* mode = Find(modes, modeId);
  // Tested before the null check below because 0 is a valid board number, so an unknown mode needs
  // -1 here.
  if (attribute == P96IDA_BOARDNUMBER) return mode != nullptr ? 0 : -1;
  if (mode == nullptr) return 0;
  switch (attribute) {
    case P96IDA_WIDTH:
      return mode->width;
    case P96IDA_HEIGHT:
      return mode->height;
    case P96IDA_DEPTH:
      return mode->depth;
    default:
      return 0;
  }
}

// Distance is the width difference plus the height difference. For 800x600, a 640x480 mode scores
// 160 + 120 = 280 and beats 1024x768 at 224 + 168 = 392. Depth must match exactly.
uint32_t p96BestModeIDTags(int32_t nominalWidth, int32_t nominalHeight, int32_t depth) {
  uint32_t best = kInvalidModeId;
  int64_t bestDistance = INT64_MAX;
  for (const DisplayModeInfo& mode : Modes()) {
    if (mode.depth != depth) continue;
    int64_t distance = std::abs(int64_t(mode.width) - nominalWidth) +
                       std::abs(int64_t(mode.height) - nominalHeight);
    // Strictly less, so the earlier mode wins a tie: a monitor mode of 640x480 is preferred to the
    // window mode, which SystemModes lists last.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = mode.id;
    }
  }
  return best;
}

bool p96GetBoardDataTags(uint32_t board, uint32_t tag, uint64_t* value) {
  // On failure the caller's value is left untouched.
  if (board != 0 || tag != P96BD_TOTALMEMORY || value == nullptr) return false;
  *value = kReportedVideoMemory;
  return true;
}

BitMap* p96AllocBitMap(int32_t width, int32_t height, int32_t bitsPerPixel, uint32_t flags,
                       Window* friendWindow, uint32_t rgbFormat) {
  if (width <= 0 || height <= 0 || PlatformCallFails(PlatformCall::kBitMap)) return nullptr;
  BitMap* bitMap = new BitMap;
  bitMap->width = width;
  bitMap->height = height;
  // Just one of the two buffers gets a size, and the drawing functions pick theirs by IsRgb.
  // Widening to size_t before multiplying keeps large sizes from overflowing 32 bits.
  if (rgbFormat == RGBFB_R8G8B8) {
    bitMap->bitsPerPixel = 24;
    bitMap->rgb.assign(size_t(width) * size_t(height) * 3, 0);
  } else {
    bitMap->bitsPerPixel = bitsPerPixel;
    bitMap->pixels.assign(size_t(width) * size_t(height), 0);
  }
  return bitMap;
}

void p96FreeBitMap(BitMap* bitMap) {
  // The texture is released while the bitmap still exists; the null check is needed because the
  // bitmap is passed by reference.
  if (bitMap != nullptr) FreeBitMapTexture(*bitMap);
  delete bitMap;
}

// One conversion straight into the window surface (no surface made per frame), clipped to it.
void ShowFormattedPixels(Window* window, const void* pixels, uint32_t sdlFormat,
                         int32_t bytesPerPixel, int32_t bytesPerRow, int32_t x, int32_t y,
                         int32_t width, int32_t height) {
  if (window == nullptr || window->sdl == nullptr || pixels == nullptr) return;
  // Fetched anew for each call because SDL invalidates the surface when the window is resized.
  SDL_Surface* surface = SDL_GetWindowSurface(window->sdl);
  if (surface == nullptr) return;
  int32_t left = std::max(x, 0), top = std::max(y, 0);
  // The sum is made in 64 bits so that a large x plus width cannot overflow before it is clipped.
  int32_t right = int32_t(std::min(int64_t(x) + width, int64_t(surface->w)));
  int32_t bottom = int32_t(std::min(int64_t(y) + height, int64_t(surface->h)));
  if (right <= left || bottom <= top) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  // Skips the source rows and pixels cut off at the top and left. With x = -10 and 2 bytes a
  // pixel, left is 0 and reading starts 20 bytes into the row.
  const uint8_t* from = static_cast<const uint8_t*>(pixels) + int64_t(top - y) * bytesPerRow +
                        int64_t(left - x) * bytesPerPixel;
  uint8_t* to = static_cast<uint8_t*>(surface->pixels) + int64_t(top) * surface->pitch +
                int64_t(left) * surface->format->BytesPerPixel;
  SDL_ConvertPixels(right - left, bottom - top, sdlFormat, from, bytesPerRow,
                    surface->format->format, to, surface->pitch);
  // The surface must be unlocked before SDL copies it to the screen.
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(window->sdl);
}

void ShowPixelsInWindow(Window* window, const uint16_t* pixels, int32_t bytesPerRow, int32_t x,
                        int32_t y, int32_t width, int32_t height) {
  ShowFormattedPixels(window, pixels, SDL_PIXELFORMAT_RGB565, 2, bytesPerRow, x, y, width, height);
}

void p96WritePixelArray(const void* pixels, int32_t bytesPerRow, Window* window, int32_t x,
                        int32_t y, int32_t width, int32_t height) {
  // Counts the call even if nothing can be shown, unlike the bitmap version, which counts after
  // its checks.
  ++MutablePresentationStats().pixelArrayWrites;
  ShowPixelsInWindow(window, static_cast<const uint16_t*>(pixels), bytesPerRow, x, y, width,
                     height);
}

void p96WritePixelArrayToBitMap(const void* pixels, int32_t bytesPerRow, BitMap* bitMap, int32_t x,
                                int32_t y, int32_t width, int32_t height) {
  if (bitMap == nullptr || pixels == nullptr || bitMap->IsRgb()) return;
  ++MutablePresentationStats().pixelArrayWrites;
  const uint8_t* from = static_cast<const uint8_t*>(pixels);
  for (int32_t row = 0; row < height; ++row) {
    int32_t toY = y + row;
    if (toY < 0 || toY >= bitMap->height) continue;
    // Cuts the row at the right edge: x = 600 and width = 100 in a 640-wide bitmap copy 40 pixels.
    // A negative x copies nothing.
    int32_t count = std::min(width, bitMap->width - x);
    if (x < 0 || count <= 0) continue;
    memcpy(&bitMap->pixels[size_t(toY) * size_t(bitMap->width) + size_t(x)],
           from + int64_t(row) * bytesPerRow, size_t(count) * 2);
  }
}

void p96WriteRGBPixelArrayToBitMap(const void* rgb, int32_t bytesPerRow, BitMap* bitMap, int32_t x,
                                   int32_t y, int32_t width, int32_t height) {
  if (bitMap == nullptr || rgb == nullptr || !bitMap->IsRgb()) return;
  const int32_t left = std::max(x, 0),
                right = int32_t(std::min<int64_t>(int64_t(x) + width, bitMap->width));
  if (right <= left) return;
  const uint8_t* from = static_cast<const uint8_t*>(rgb);
  // Starts at the first row inside the bitmap: with y = -3, source row 3 lands on bitmap row 0.
  // Columns are cut likewise, at 3 bytes a pixel.
  for (int32_t row = std::max(0, -y); row < height && y + row < bitMap->height; ++row)
    memcpy(&bitMap->rgb[(size_t(y + row) * size_t(bitMap->width) + size_t(left)) * 3],
           from + int64_t(row) * bytesPerRow + int64_t(left - x) * 3, size_t(right - left) * 3);
}

void p96RectFill(BitMap* bitMap, int32_t x, int32_t y, int32_t width, int32_t height,
                 uint32_t argb) {
  if (bitMap == nullptr) return;
  const int32_t left = std::max(x, 0), top = std::max(y, 0);
  // Right and bottom are exclusive, so a rectangle wholly outside the bitmap, or of no size,
  // leaves the loops with nothing to do.
  const int32_t right = int32_t(std::min<int64_t>(int64_t(x) + width, bitMap->width));
  const int32_t bottom = int32_t(std::min<int64_t>(int64_t(y) + height, bitMap->height));
  const uint8_t r = uint8_t(argb >> 16), g = uint8_t(argb >> 8), b = uint8_t(argb);
  // Keeps the top 5, 6 and 5 bits of red, green and blue. 0xFFFF8000 gives 31 << 11 | 32 << 5 | 0
  // = 0xFC00; alpha is ignored.
  const uint16_t pixel = uint16_t((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
  for (int32_t row = top; row < bottom; ++row)
    for (int32_t column = left; column < right; ++column) {
      const size_t at = size_t(row) * size_t(bitMap->width) + size_t(column);
      if (bitMap->IsRgb()) {
        bitMap->rgb[at * 3] = r;
        bitMap->rgb[at * 3 + 1] = g;
        bitMap->rgb[at * 3 + 2] = b;
      } else {
        bitMap->pixels[at] = pixel;
      }
    }
}

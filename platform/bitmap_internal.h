// What the stand-ins share about an off-screen bitmap; never included outside platform/.
#pragma once

#include <cstdint>
#include <vector>

struct Window;

struct BitMap {
  int32_t width = 0, height = 0, bitsPerPixel = 16;
  std::vector<uint16_t> pixels;  // RGB565, width per row (16-bit bitmaps)
  std::vector<uint8_t> rgb;      // red, green, blue bytes, width x 3 per row (24-bit bitmaps)
  Window* glWindow = nullptr;    // set while the bitmap is a GL context's back buffer
  // The texture a GL window shows a 24-bit bitmap through, and the context it belongs to.
  uint32_t glTexture = 0;
  void* glTextureContext = nullptr;

  bool IsRgb() const { return bitsPerPixel == 24; }
};

// Copies rows of an SDL pixel format into the window's surface at x, y, clipped to it, and
// shows it.
void ShowFormattedPixels(Window* window, const void* pixels, uint32_t sdlFormat,
                         int32_t bytesPerPixel, int32_t bytesPerRow, int32_t x, int32_t y,
                         int32_t width, int32_t height);
// Copies RGB565 rows into the window's surface and shows it.
void ShowPixelsInWindow(Window* window, const uint16_t* pixels, int32_t bytesPerRow, int32_t x,
                        int32_t y, int32_t width, int32_t height);
// A 24-bit bitmap's part (sourceX, sourceY, width x height) shown in the window at x, y, its
// size multiplied by `scale`: on a software window scaled into the surface; on a GL window as a
// texture drawn into a frame of its own (black where the picture is not), swapped at once.
void ShowRgbBitMap(const BitMap& source, int32_t sourceX, int32_t sourceY, Window* window,
                   int32_t x, int32_t y, int32_t width, int32_t height, double scale);
// Gives back the GL texture of a 24-bit bitmap (while its context is current).
void FreeBitMapTexture(BitMap& bitMap);

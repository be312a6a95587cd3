// What the stand-ins share about an off-screen bitmap; never included outside platform/.
#pragma once

#include <cstdint>
#include <vector>

struct Window;

struct BitMap {
  int32_t width = 0, height = 0, bitsPerPixel = 16;
  std::vector<uint16_t> pixels;  // RGB565, width per row
  Window* glWindow = nullptr;    // set while the bitmap is a GL context's back buffer
};

// Copies RGB565 rows into the window's surface and shows it.
void ShowPixelsInWindow(Window* window, const uint16_t* pixels, int32_t bytesPerRow, int32_t x,
                        int32_t y, int32_t width, int32_t height);

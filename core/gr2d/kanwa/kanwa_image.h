// KanwaImage: a block of four header words followed by its rows of pixels, without padding.
#pragma once

#include <cstdint>

struct KanwaImage {
  int32_t width;
  int32_t height;
  int32_t bytesPerPixel;
  // Keyed drawing skips this pixel value; mask drawing treats it as empty.
  int32_t key;

  uint8_t* Pixels() { return reinterpret_cast<uint8_t*>(this) + sizeof(KanwaImage); }
  const uint8_t* Pixels() const {
    return reinterpret_cast<const uint8_t*>(this) + sizeof(KanwaImage);
  }
  int64_t RowBytes() const { return int64_t(width) * bytesPerPixel; }
  // Header plus pixels: what a block must hold for an image of this size.
  static int64_t BlockBytes(int32_t w, int32_t h, int32_t bytes) {
    return int64_t(sizeof(KanwaImage)) + int64_t(w) * h * bytes;
  }
};
static_assert(sizeof(KanwaImage) == 16);

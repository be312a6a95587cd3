// Small canvases over vectors, shared by the canvas tests.
#pragma once

#include <cstdint>
#include <vector>

#include "core/gr2d/kanwa/kanwa.h"

inline KanwaPixelFormat Rgb565() {
  KanwaPixelFormat f;
  f.SetLayout(2, 11, 5, 5, 6, 0, 5);
  return f;
}

inline KanwaPixelFormat Argb8888() {
  KanwaPixelFormat f;
  f.SetLayout(4, 16, 8, 8, 8, 0, 8, 24, 8);
  return f;
}

// A canvas with its own zeroed pixels.
struct OwnedCanvas {
  std::vector<uint8_t> memory;
  Kanwa canvas;

  OwnedCanvas(int32_t w, int32_t h, const KanwaPixelFormat& f, int32_t pitchExtra = 0) {
    const int32_t pitch = w * f.bytesPerPixel + pitchExtra;
    memory.assign(size_t(pitch) * size_t(h) + 8, 0);
    canvas.Reset();
    canvas.Attach(memory.data(), w, h, pitch, f);
  }
  uint16_t At16(int32_t x, int32_t y) const {
    return reinterpret_cast<const uint16_t*>(memory.data() + size_t(y) * canvas.pitch)[x];
  }
};

// A KanwaImage block of 16-bit or 8-bit pixels.
struct OwnedImage {
  std::vector<uint32_t> words;  // keeps the block word-aligned
  KanwaImage* image;

  OwnedImage(int32_t w, int32_t h, int32_t bytes, int32_t key) {
    words.assign(size_t(KanwaImage::BlockBytes(w, h, bytes) + 3) / 4, 0);
    image = reinterpret_cast<KanwaImage*>(words.data());
    *image = {w, h, bytes, key};
  }
  uint16_t* Pixels16() { return reinterpret_cast<uint16_t*>(image->Pixels()); }
};

// Canvases for the picture and text targets: the pixels sit between guard rows in a vector of
// their own, so a write outside the canvas shows as damaged guards (or as an ASan report when it
// leaves the vector).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/gr2d/kanwa/kanwa.h"

enum class FuzzPixels { kRgb565, kArgb8888, kRgb888, kPalette8 };

inline KanwaPixelFormat FuzzPixelFormat(FuzzPixels kind) {
  static uint8_t grey[256 * 4];
  for (int i = 0; i < 256; ++i) grey[4 * i] = grey[4 * i + 1] = grey[4 * i + 2] = uint8_t(i);
  KanwaPixelFormat f;
  switch (kind) {
    case FuzzPixels::kRgb565:
      f.SetLayout(2, 11, 5, 5, 6, 0, 5);
      break;
    case FuzzPixels::kArgb8888:
      f.SetLayout(4, 16, 8, 8, 8, 0, 8, 24, 8);
      break;
    case FuzzPixels::kRgb888:
      f.SetLayout(3, 16, 8, 8, 8, 0, 8);
      break;
    case FuzzPixels::kPalette8:
      f.Clear();
      f.bytesPerPixel = 1;
      f.palette = grey;
      f.Prepare();
      break;
  }
  return f;
}

class GuardedCanvas {
 public:
  static constexpr int32_t kGuardRows = 4;
  static constexpr uint8_t kFill = 0xA5;

  GuardedCanvas(int32_t width, int32_t height, FuzzPixels kind, int32_t pitchExtra = 0) {
    const KanwaPixelFormat format = FuzzPixelFormat(kind);
    pitch_ = width * format.bytesPerPixel + pitchExtra;
    rows_ = height;
    memory_.assign(size_t(pitch_) * size_t(height + 2 * kGuardRows), kFill);
    canvas.Reset();
    canvas.Attach(memory_.data() + size_t(pitch_) * size_t(kGuardRows), width, height, pitch_,
                  format);
  }

  // Aborts when a byte outside the canvas rows (or in a row's padding) changed.
  void CheckGuards(const char* what) const {
    const int32_t rowBytes = canvas.width * canvas.format.bytesPerPixel;
    for (size_t i = 0; i < memory_.size(); ++i) {
      const int64_t row = int64_t(i / size_t(pitch_)) - kGuardRows;
      const int64_t column = int64_t(i % size_t(pitch_));
      const bool inside = row >= 0 && row < rows_ && column < rowBytes;
      if (!inside && memory_[i] != kFill) {
        fprintf(stderr, "fuzz: %s wrote outside the canvas (row %lld, byte %lld)\n", what,
                static_cast<long long>(row), static_cast<long long>(column));
        abort();
      }
    }
  }

  Kanwa canvas;

 private:
  std::vector<uint8_t> memory_;
  int32_t pitch_;
  int32_t rows_;
};

// The screen pixel whose combat grid cell is (col, row), for the combat screens' tests: the
// middle of the pixels that ScreenToCell puts in that cell, with the view as it is.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "main/gameobj/actor/combat_map.h"

inline void PixelOfCell(int32_t col, int32_t row, int16_t* x, int16_t* y) {
  int64_t sx = 0, sy = 0, n = 0;
  for (int32_t py = 0; py < 480; py += 2)
    for (int32_t px = 0; px < 640; px += 2) {
      int32_t c = px, r = py;
      ScreenToCell(&c, &r);
      if (c != col || r != row) continue;
      sx += px, sy += py, ++n;
    }
  ASSERT_GT(n, 0) << "cell " << col << "," << row << " is off the screen";
  *x = int16_t(sx / n);
  *y = int16_t(sy / n);
}

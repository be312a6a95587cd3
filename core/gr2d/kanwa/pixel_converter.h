// PixelConverter: converts runs of pixels from one KanwaPixelFormat to another.
#pragma once

#include <cstdint>

#include "core/gr2d/kanwa/pixel_format.h"

struct PixelConverter {
  KanwaPixelFormat destination;
  KanwaPixelFormat source;

  // Copies both formats and prepares them.
  void Set(const KanwaPixelFormat& destinationFormat, const KanwaPixelFormat& sourceFormat);
  // Converts count pixels; in place is allowed when destination pixels are not larger.
  // A palette source reads indexes; a palette destination gets no palette search. Sizes
  // other than 1-4 bytes read 0 and write nothing, and their pointer does not move.
  void Convert(void* to, const void* from, int32_t count) const;
};

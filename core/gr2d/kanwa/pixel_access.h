// One pixel of 1-4 bytes: 2- and 4-byte pixels are native words, 3-byte pixels little-endian.
#pragma once

#include <cstdint>
#include <cstring>

// Sizes other than 1-4 read 0.
inline uint32_t LoadPixel(const uint8_t* p, int32_t bytes) {
  uint32_t v = 0;
  if (bytes == 1) v = p[0];
  if (bytes == 2) {
    uint16_t w;
    memcpy(&w, p, 2);
    v = w;
  }
  if (bytes == 3) v = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
  if (bytes == 4) memcpy(&v, p, 4);
  return v;
}

// Writes the low `bytes` bytes of v; sizes other than 1-4 write nothing.
inline void StorePixel(uint8_t* p, int32_t bytes, uint32_t v) {
  if (bytes == 1) p[0] = uint8_t(v);
  if (bytes == 2) {
    const uint16_t w = uint16_t(v);
    memcpy(p, &w, 2);
  }
  if (bytes == 3) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
  }
  if (bytes == 4) memcpy(p, &v, 4);
}

inline bool PixelSizeKnown(int32_t bytes) { return bytes >= 1 && bytes <= 4; }

// Explicit little-endian loads and stores: data files are little-endian on every host.
#pragma once

#include <cstdint>

inline uint16_t LoadLE16(const void* bytes) {
  const uint8_t* b = static_cast<const uint8_t*>(bytes);
  return uint16_t(b[0] | (b[1] << 8));
}
inline uint32_t LoadLE32(const void* bytes) {
  const uint8_t* b = static_cast<const uint8_t*>(bytes);
  // Each byte is widened before its shift: b[3] << 24 as int would reach the sign bit from 0x80
  // up. Bytes 78 56 34 12 load as 0x12345678, at any address, aligned or not.
  return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}
inline void StoreLE16(void* bytes, uint16_t v) {
  uint8_t* b = static_cast<uint8_t*>(bytes);
  b[0] = uint8_t(v);
  b[1] = uint8_t(v >> 8);
}
inline void StoreLE32(void* bytes, uint32_t v) {
  uint8_t* b = static_cast<uint8_t*>(bytes);
  for (int i = 0; i < 4; ++i) b[i] = uint8_t(v >> (8 * i));
}

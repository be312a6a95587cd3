// The scrambling of "adjust.kdt" records: each byte is mixed with a key that depends on its
// index in the record, then rotated; unscrambling undoes both steps.
#pragma once

#include <cstddef>
#include <cstdint>

inline uint8_t TunableKey(size_t index) { return uint8_t(0xA7u + 0x1Du * uint32_t(index)); }

inline uint8_t ScrambleTunableByte(uint8_t plain, size_t index) {
  uint8_t mixed = uint8_t(plain ^ TunableKey(index));
  return uint8_t((mixed << 3) | (mixed >> 5));
}

inline uint8_t UnscrambleTunableByte(uint8_t scrambled, size_t index) {
  uint8_t mixed = uint8_t((scrambled >> 3) | (scrambled << 5));
  return uint8_t(mixed ^ TunableKey(index));
}

inline void ScrambleTunableRecord(uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) bytes[i] = ScrambleTunableByte(bytes[i], i);
}

inline void UnscrambleTunableRecord(uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) bytes[i] = UnscrambleTunableByte(bytes[i], i);
}

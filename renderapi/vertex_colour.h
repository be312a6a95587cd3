// Vertex colour words, packed in one place for every caller. The GL path hands colour words to
// GL as four unsigned bytes (glColorPointer, glColor4ub), so a word holds red, green, blue and
// alpha in memory order, the order the GL reads; on this little-endian host that is the value
// 0xAABBGGRR. The software path reads its words as values, 0xAARRGGBB. A colour word of a mesh
// position, an emitted vertex, a textured rectangle or a shadow texel is always made and read
// through these helpers, never by shifting bytes into a literal.
#pragma once

#include <cstdint>
#include <cstring>

#include "renderapi/renderer_switch.h"

struct ColourBytes {
  uint8_t red, green, blue, alpha;
};

// Red, green, blue and alpha in memory order.
inline uint32_t PackGLColour(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
  const uint8_t bytes[4] = {red, green, blue, alpha};
  uint32_t word;
  memcpy(&word, bytes, sizeof word);
  return word;
}

inline ColourBytes UnpackGLColour(uint32_t word) {
  ColourBytes bytes;
  memcpy(&bytes, &word, sizeof bytes);
  return bytes;
}

inline constexpr uint32_t PackSoftwareColour(uint8_t red, uint8_t green, uint8_t blue,
                                             uint8_t alpha) {
  return (uint32_t{alpha} << 24) | (uint32_t{red} << 16) | (uint32_t{green} << 8) | blue;
}

inline constexpr ColourBytes UnpackSoftwareColour(uint32_t word) {
  return {uint8_t(word >> 16), uint8_t(word >> 8), uint8_t(word), uint8_t(word >> 24)};
}

// The word the active back end reads.
inline uint32_t PackVertexColour(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
  return IsSoftwareRenderer() ? PackSoftwareColour(red, green, blue, alpha)
                              : PackGLColour(red, green, blue, alpha);
}

inline ColourBytes UnpackVertexColour(uint32_t word) {
  return IsSoftwareRenderer() ? UnpackSoftwareColour(word) : UnpackGLColour(word);
}

// A colour channel 0..1 as a byte: x 255 truncated, held inside 0..255 (NaN gives 0).
inline uint8_t ColourChannelByte(float value) {
  float scaled = value * 255.0f;
  if (!(scaled > 0.0f)) return 0;
  if (scaled >= 255.0f) return 255;
  return uint8_t(scaled);
}

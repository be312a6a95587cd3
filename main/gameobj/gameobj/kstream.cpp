// The position-keyed scrambling of save-game texts.
#include "main/gameobj/gameobj/kstream.h"

namespace {

uint8_t PositionKey(uint32_t position) {
  uint32_t x = position * 0x9E3779B1u + 0x7F4A7C15u;
  x ^= x >> 15;
  x *= 0x2C1B3C6Du;
  x ^= x >> 12;
  return uint8_t(x ^ (x >> 24));
}

uint8_t RotateLeft(uint8_t value, uint32_t by) {
  by &= 7u;
  // A shift count of 0 returns early; the other counts carry the bits pushed out at the top back
  // in at the bottom, so 0x81 by 1 gives 0x03.
  return by == 0 ? value : uint8_t((value << by) | (value >> (8u - by)));
}

// Right by n is left by 8 - n: 3 becomes 5, and the outer mask turns the 8 that comes from 0 back
// into 0.
uint8_t RotateRight(uint8_t value, uint32_t by) { return RotateLeft(value, (8u - (by & 7u)) & 7u); }

}  // namespace

void ScrambleBytes(uint8_t* bytes, int32_t count, int32_t position) {
  for (int32_t i = 0; i < count; ++i) {
    uint32_t at = uint32_t(position) + uint32_t(i);
    bytes[i] = RotateLeft(uint8_t(bytes[i] ^ PositionKey(at)), at);
  }
}

void UnscrambleBytes(uint8_t* bytes, int32_t count, int32_t position) {
  for (int32_t i = 0; i < count; ++i) {
    uint32_t at = uint32_t(position) + uint32_t(i);
    // The steps of ScrambleBytes in reverse order: the rotation is undone first, because the key
    // was combined before it.
    bytes[i] = uint8_t(RotateRight(bytes[i], at) ^ PositionKey(at));
  }
}

void KStream::Read(void* destination, int32_t length) {
  auto* out = static_cast<uint8_t*>(destination);
  while (length > 0) {
    int32_t part = length < kChunk ? length : kChunk;
    // Taken before the read, since the key belongs to the position of the part's first byte, not
    // to the one after it.
    int32_t at = Tell();
    DStream::Read(out, part);
    UnscrambleBytes(out, part, at);
    out += part;
    length -= part;
  }
}

void KStream::Write(const void* source, int32_t length) {
  const auto* in = static_cast<const uint8_t*>(source);
  uint8_t chunk[kChunk];
  while (length > 0) {
    int32_t part = length < kChunk ? length : kChunk;
    // Scrambling works in place, so it is done on a copy and the caller's source stays as it was.
    for (int32_t i = 0; i < part; ++i) chunk[i] = in[i];
    ScrambleBytes(chunk, part, Tell());
    DStream::Write(chunk, part);
    in += part;
    length -= part;
  }
}

int32_t KStream::GetDirectPtr(const uint8_t** out) {
  if (out != nullptr) *out = nullptr;
  return 0;
}

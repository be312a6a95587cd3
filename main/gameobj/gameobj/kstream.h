// The scrambling text stream of save games (save_encryption on): every byte is combined with a
// key computed from its absolute position in the file, so any range reads back as long as the
// read starts where its write did. Byte b at position p is stored as
// rotl8(b ^ K(p), p mod 8), where K(p) is the low byte of a 32-bit mix of p (kstream.cpp);
// reading applies rotr8 and the same exclusive or. It offers no direct buffer, so line reading
// goes byte by byte through Read.
#pragma once

#include <cstdint>

#include "core/rdzen/stream.h"

// The stored form of count bytes written from the position on, in place, and its inverse.
void ScrambleBytes(uint8_t* bytes, int32_t count, int32_t position);
void UnscrambleBytes(uint8_t* bytes, int32_t count, int32_t position);

class KStream : public DStream {
 public:
  KStream() : DStream("KStream") {}
  ~KStream() override = default;

  // Up to 1,024 bytes at a time, each unscrambled for its position.
  void Read(void* destination, int32_t length) override;
  // Through a 1,024-byte buffer of scrambled bytes.
  void Write(const void* source, int32_t length) override;
  // None: the stream's bytes are not the text.
  int32_t GetDirectPtr(const uint8_t** out) override;

  static constexpr int32_t kChunk = 1024;
};

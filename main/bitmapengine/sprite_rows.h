// What the sprite files share about "spr1" frame data.
#pragma once

#include <bit>
#include <cstdint>

#include "core/rdzen/byte_fields.h"

// Blocks are in the host's order once the data-file layer has read them.
constexpr ByteOrder kNativeOrder =
    std::endian::native == std::endian::big ? ByteOrder::kBig : ByteOrder::kLittle;

constexpr int32_t kRawFrameHeaderWords = 2;  // key, opaque
constexpr uint16_t kLiteralRun = 0xC000;
constexpr uint16_t kRepeatRun = 0x8000;
constexpr uint16_t kRunCountMask = 0x3FFF;

// The pixel values that follow a run-length code: a literal's count, one for a repeat, none
// for a skip.
constexpr uint32_t RunValueCount(uint16_t code) {
  return code >= kLiteralRun ? uint32_t(code & kRunCountMask) : code >= kRepeatRun ? 1u : 0u;
}

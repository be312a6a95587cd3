// IMA ADPCM over interleaved channels, as the movies' "APCM" sound chunks hold it: 4-bit codes,
// two to a byte with the high nibble first, code k belonging to channel k mod channels.
#pragma once

#include <cstdint>

constexpr int32_t kAdpcmLastStepIndex = 88;

// One channel's decoder (and encoder) state.
struct AdpcmState {
  int16_t predictor = 0;
  uint8_t index = 0;  // into the 89-entry step table; a larger value read from a file is held to 88
};

// Decodes `count` codes into as many 16-bit samples, interleaved in code order.
void AdpcmDecode(const uint8_t* codes, int16_t* samples, int32_t count, int32_t channels,
                 AdpcmState* states);
// Encodes `count` interleaved samples into (count + 1) / 2 bytes; an odd last code goes alone
// into the high nibble of the last byte.
void AdpcmEncode(const int16_t* samples, uint8_t* codes, int32_t count, int32_t channels,
                 AdpcmState* states);

/*
 * Converts 16-bit samples to and from 4-bit IMA ADPCM codes, each giving a signed change from a
 * predicted value in steps that adapt to the signal. Each channel's predictor and step index live
 * in its AdpcmState, which both directions advance through Apply and which carries over from call
 * to call.
 */
#include "main/sound/adpcm.h"

#include <algorithm>

namespace {

constexpr int16_t kStepTable[kAdpcmLastStepIndex + 1] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// By the code's magnitude bits; the sign bit plays no part.
constexpr int8_t kIndexAdjust[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

int32_t StepOf(const AdpcmState& state) {
  // The index is unsigned, so only its upper end needs a limit.
  return kStepTable[std::min<int32_t>(state.index, kAdpcmLastStepIndex)];
}

// The decoder's reconstruction, which the encoder follows too so both stay in step.
int16_t Apply(AdpcmState& state, uint8_t code) {
  const int32_t step = StepOf(state);
  // The eighth is added for every code: at step 16, code 0 moves by 2 and code 7 by 2+16+8+4 = 30.
  int32_t diff = step >> 3;
  if (code & 4) diff += step;
  if (code & 2) diff += step >> 1;
  if (code & 1) diff += step >> 2;
  const int32_t predicted = (code & 8) ? state.predictor - diff : state.predictor + diff;
  state.predictor = int16_t(std::clamp(predicted, -32768, 32767));
  const int32_t index =
      std::min<int32_t>(state.index, kAdpcmLastStepIndex) + kIndexAdjust[code & 7];
  state.index = uint8_t(std::clamp(index, 0, kAdpcmLastStepIndex));
  return state.predictor;
}

uint8_t Encode(AdpcmState& state, int16_t sample) {
  int32_t diff = int32_t(sample) - state.predictor;
  uint8_t code = 0;
  if (diff < 0) {
    code = 8;
    diff = -diff;
  }
  int32_t step = StepOf(state);
  // Tries step, half and quarter in turn: a difference of 25 at step 16 leaves 9, then 1, giving
  // code 6, which Apply rebuilds as 26.
  for (uint8_t bit = 4; bit != 0; bit >>= 1) {
    if (diff >= step) {
      code |= bit;
      diff -= step;
    }
    step >>= 1;
  }
  // Moves on to the rebuilt value, not the sample, so rounding errors do not pile up.
  Apply(state, code);
  return code;
}

}  // namespace

void AdpcmDecode(const uint8_t* codes, int16_t* samples, int32_t count, int32_t channels,
                 AdpcmState* states) {
  if (channels <= 0) return;
  // count covers all channels together; their samples alternate, and the high half of each byte
  // comes first.
  for (int32_t k = 0; k < count; ++k) {
    const uint8_t byte = codes[k / 2];
    const uint8_t code = (k & 1) ? (byte & 0x0F) : uint8_t(byte >> 4);
    samples[k] = Apply(states[k % channels], code);
  }
}

void AdpcmEncode(const int16_t* samples, uint8_t* codes, int32_t count, int32_t channels,
                 AdpcmState* states) {
  if (channels <= 0) return;
  for (int32_t k = 0; k < count; ++k) {
    const uint8_t code = Encode(states[k % channels], samples[k]);
    // The even sample sets the whole byte, so old buffer contents vanish; with an odd count the
    // last low half stays 0.
    if (k & 1)
      codes[k / 2] |= code;
    else
      codes[k / 2] = uint8_t(code << 4);
  }
}

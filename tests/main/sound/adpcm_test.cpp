// IMA ADPCM: a vector worked out by hand from the decoding rules, the clamps at both ends of
// the sample range and of the step table, and a tone through the encoder and back.
#include "main/sound/adpcm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/wav_writer.h"

namespace {

std::vector<int16_t> Decode(const std::vector<uint8_t>& codes, int32_t count, AdpcmState state) {
  std::vector<int16_t> samples(static_cast<size_t>(count));
  AdpcmDecode(codes.data(), samples.data(), count, 1, &state);
  return samples;
}

TEST(Adpcm, DecodesAKnownVectorHighNibbleFirst) {
  // Codes 7, F, 0, 8, 3, B, 4, C from predictor 0 at step index 0.
  AdpcmState state;
  std::vector<int16_t> samples(8);
  const std::vector<uint8_t> codes = {0x7F, 0x08, 0x3B, 0x4C};
  AdpcmDecode(codes.data(), samples.data(), 8, 1, &state);
  EXPECT_EQ(samples, (std::vector<int16_t>{11, -19, -15, -18, 6, -15, 10, -21}));
  EXPECT_EQ(state.predictor, -21);
  EXPECT_EQ(state.index, 16);
}

TEST(Adpcm, ClampsSamplesAndStepIndex) {
  struct Case {
    const char* what;
    std::vector<uint8_t> codes;
    int32_t count;
    AdpcmState start;
    std::vector<int16_t> samples;
    uint8_t index;
  };
  const Case cases[] = {
      {"up past the top", {0x77}, 2, {32760, 88}, {32767, 32767}, 88},
      {"down past the bottom", {0xF0}, 1, {-32760, 88}, {-32768}, 88},
      {"index read as 200 counts as 88", {0x10}, 1, {0, 200}, {12286}, 87},
      {"index below 0 stays 0", {0x00}, 1, {5, 0}, {5}, 0},
  };
  for (const Case& c : cases) {
    AdpcmState state = c.start;
    std::vector<int16_t> samples(static_cast<size_t>(c.count));
    AdpcmDecode(c.codes.data(), samples.data(), c.count, 1, &state);
    EXPECT_EQ(samples, c.samples) << c.what;
    EXPECT_EQ(state.index, c.index) << c.what;
  }
}

TEST(Adpcm, InterleavesChannelsByCodeIndex) {
  // Left takes codes 0 and 2, right 1 and 3; each keeps its own state.
  AdpcmState states[2] = {{0, 0}, {1000, 0}};
  std::vector<int16_t> samples(4);
  const std::vector<uint8_t> codes = {0x70, 0x70};
  AdpcmDecode(codes.data(), samples.data(), 4, 2, states);
  EXPECT_EQ(samples, (std::vector<int16_t>{11, 1000, 41, 1000}));
}

TEST(Adpcm, ATonePassesTheEncoderAndComesBack) {
  for (int32_t channels : {1, 2}) {
    const std::vector<int16_t> tone = ToneFrames(channels, 22050, 440, 0.5, 0.5);
    std::vector<AdpcmState> encoder(static_cast<size_t>(channels)), decoder(encoder);
    std::vector<uint8_t> codes((tone.size() + 1) / 2);
    AdpcmEncode(tone.data(), codes.data(), int32_t(tone.size()), channels, encoder.data());
    std::vector<int16_t> back(tone.size());
    AdpcmDecode(codes.data(), back.data(), int32_t(back.size()), channels, decoder.data());
    // The encoder follows the decoder's reconstruction, so both end in the same state.
    EXPECT_EQ(encoder[0].predictor, decoder[0].predictor);
    EXPECT_EQ(encoder[0].index, decoder[0].index);
    double error = 0, signal = 0;
    for (size_t i = 0; i < tone.size(); ++i) {
      error += std::pow(double(back[i]) - tone[i], 2);
      signal += std::pow(double(tone[i]), 2);
    }
    // Past the first few samples, where the step grows to the signal, IMA ADPCM keeps a tone
    // well above 25 dB.
    EXPECT_GT(10 * std::log10(signal / error), 25.0) << channels << " channels";
  }
}

TEST(Adpcm, AnOddLastCodeFillsTheHighNibbleAlone) {
  const std::vector<int16_t> samples = {1000, 2000, 3000};
  AdpcmState encoder;
  std::vector<uint8_t> codes = {0xAA, 0xAA};
  AdpcmEncode(samples.data(), codes.data(), 3, 1, &encoder);
  EXPECT_EQ(codes[1] & 0x0F, 0);
  AdpcmState decoder;
  const std::vector<int16_t> back = Decode(codes, 3, decoder);
  EXPECT_EQ(back.back(), encoder.predictor);
}

}  // namespace

/*
 * Assembles WAV files as byte strings and makes sine tones to fill them. WavOf joins a format body
 * and sample bytes through WavFile, which adds the chunk headers and the outer size. ToneSamples
 * encodes the frames of ToneFrames, so a test can compare decoded sound with the same rounded
 * values.
 */
#include "tests/support/wav_writer.h"

#include <cmath>

#include "core/byte_order.h"

namespace {

void Append16(std::string& out, uint16_t value) {
  char bytes[2];
  StoreLE16(bytes, value);
  out.append(bytes, 2);
}

void Append32(std::string& out, uint32_t value) {
  char bytes[4];
  StoreLE32(bytes, value);
  out.append(bytes, 4);
}

}  // namespace

std::string WavFile(const std::vector<WavChunk>& chunks) {
  std::string body = "WAVE";
  for (const WavChunk& chunk : chunks) {
    // A longer id is cut to four bytes, but a shorter one is not filled up and would shift the
    // size field.
    body += chunk.id.substr(0, 4);
    // A false stated size alters this field alone: the whole body still follows, and the RIFF size
    // counts the bytes really present.
    Append32(body, uint32_t(chunk.statedSize >= 0 ? chunk.statedSize : int64_t(chunk.body.size())));
    body += chunk.body;
  }
  std::string file = "RIFF";
  Append32(file, uint32_t(body.size()));
  return file + body;
}

std::string WavFormatBody(int channels, int rate, int bits, size_t extra) {
  std::string body;
  Append16(body, 1);  // PCM
  Append16(body, uint16_t(channels));
  Append32(body, uint32_t(rate));
  // Bytes per second, then bytes per frame: 44100 Hz with 2 channels of 16 bits gives 176400 and
  // 4.
  Append32(body, uint32_t(rate * channels * bits / 8));
  Append16(body, uint16_t(channels * bits / 8));
  Append16(body, uint16_t(bits));
  body.append(extra, '\0');
  return body;
}

std::string WavOf(int channels, int rate, int bits, const std::string& samples) {
  return WavFile({{"fmt ", WavFormatBody(channels, rate, bits)}, {"data", samples}});
}

std::vector<int16_t> ToneFrames(int channels, int rate, double hertz, double seconds,
                                double amplitude) {
  const int64_t frames = int64_t(std::llround(seconds * rate));
  std::vector<int16_t> out;
  out.reserve(size_t(frames * channels));
  for (int64_t i = 0; i < frames; ++i) {
    // Amplitude 1.0 peaks at 32767; a larger one would leave the 16-bit range.
    const double value = amplitude * 32767.0 * std::sin(2.0 * M_PI * hertz * double(i) / rate);
    for (int c = 0; c < channels; ++c) out.push_back(int16_t(std::lround(value)));
  }
  return out;
}

std::string ToneSamples(int channels, int bits, int rate, double hertz, double seconds,
                        double amplitude) {
  std::string out;
  for (int16_t value : ToneFrames(channels, rate, hertz, seconds, amplitude)) {
    // An 8-bit sample is the high byte moved up by 128: 0 becomes 128 and 32767 becomes 255. Any
    // other depth is written as 16 bits.
    if (bits == 8)
      out.push_back(char(uint8_t((value >> 8) + 128)));
    else
      Append16(out, uint16_t(value));
  }
  return out;
}

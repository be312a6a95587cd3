/*
 * Turns a named WAV entry of the sound data file into a loaded clip. LoadWavSample clears the
 * clip, finds the entry and passes its bytes to ParseWav, which walks the chunks and fills a
 * WavSample that still points into the entry. Only an accepted sample reaches AttachWavSample,
 * which copies it into a buffer of the clip's own, so a refused entry leaves the clip as
 * ClearClipForLoad left it.
 */
#include "main/sound/wav_sample.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/rdzen/byte_reader.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/sound/clip_output.h"
#include "main/sound/sound_clip.h"
#include "platform/sound_mixer.h"

namespace {

constexpr size_t kRiffHeaderBytes = 12;
constexpr size_t kChunkHeaderBytes = 8;
constexpr uint32_t kFormatBytes = 16;

struct Chunk {
  size_t body;         // offset of its body in the entry
  uint32_t size;       // as the header states it
  uint64_t nextChunk;  // 64-bit: a size near 4 GB cannot wrap
};

// The first chunk from `at` on for which `wanted` holds; false when none starts inside the
// entry before the walk would leave it.
template <class Wanted>
bool FindChunk(const ByteReader& entry, uint64_t at, Wanted wanted, Chunk* out) {
  // The size test comes first because the subtraction is unsigned and would wrap for an entry
  // under 8 bytes.
  while (entry.size() >= kChunkHeaderBytes && at <= entry.size() - kChunkHeaderBytes) {
    ByteReader header = entry.Sub(at, kChunkHeaderBytes);
    const uint8_t* id = header.Bytes(4);
    uint32_t size = header.U32LE();
    // A chunk at 12 with size 16 has its body at 20 and the next chunk at 36.
    Chunk chunk{size_t(at) + kChunkHeaderBytes, size, at + kChunkHeaderBytes + size};
    // Tested before the bounds check, so a wanted chunk is found even when its stated size runs
    // past the entry; the callers check or cut the body.
    if (wanted(id)) {
      *out = chunk;
      return true;
    }
    if (chunk.nextChunk > entry.size()) return false;
    at = chunk.nextChunk;
  }
  return false;
}

int32_t FormatOf(int32_t channels, int32_t bits) {
  if (channels == 1) return bits == 8 ? kClipMono8 : kClipMono16;
  return bits == 8 ? kClipStereo8 : kClipStereo16;
}

WavResult ReadFormat(const ByteReader& entry, const Chunk& chunk, WavSample* out) {
  // The second test catches a chunk that states enough bytes but is cut off by the entry's end.
  // The header lay inside the entry, so the subtraction cannot wrap.
  if (chunk.size < kFormatBytes || entry.size() - chunk.body < kFormatBytes)
    return WavResult::kShortFormat;
  ByteReader body = entry.Sub(chunk.body, kFormatBytes);
  out->channels = body.Seek(2).U16LE();
  out->rate = int32_t(body.U32LE());
  out->bitsPerSample = body.Seek(14).U16LE();
  // A rate of 2^31 or more turned negative in the cast and is refused here along with 0.
  bool supported = out->rate > 0 && (out->bitsPerSample == 8 || out->bitsPerSample == 16) &&
                   (out->channels == 1 || out->channels == 2);
  if (!supported) return WavResult::kUnsupported;
  out->format = FormatOf(out->channels, out->bitsPerSample);
  return WavResult::kSample;
}

bool IsFormatId(const uint8_t* id) { return memcmp(id, "fmt", 3) == 0; }
bool IsDataId(const uint8_t* id) { return memcmp(id, "data", 4) == 0; }

}  // namespace

WavResult ParseWav(const uint8_t* bytes, size_t size, WavSample* out) {
  *out = WavSample{};
  if (bytes == nullptr || size < kRiffHeaderBytes || memcmp(bytes, "RIFF", 4) != 0)
    return WavResult::kNotRiff;
  if (memcmp(bytes + 8, "WAVE", 4) != 0) return WavResult::kNotWave;
  ByteReader entry(bytes, size);
  Chunk format{}, data{};
  if (!FindChunk(entry, kRiffHeaderBytes, IsFormatId, &format)) return WavResult::kNoFormat;
  WavResult read = ReadFormat(entry, format, out);
  if (read != WavResult::kSample) return read;
  if (format.nextChunk > size || !FindChunk(entry, format.nextChunk, IsDataId, &data))
    return WavResult::kNoData;
  out->data = bytes + data.body;
  // A chunk stating 1000 bytes with 600 left in the entry gives 600.
  out->dataSize = uint32_t(std::min<uint64_t>(data.size, size - data.body));
  return WavResult::kSample;
}

void AttachWavSample(SoundClip& clip, const WavSample& sample) {
  auto* buffer = new uint8_t[sample.dataSize];
  if (sample.bitsPerSample == 16) {
    ByteReader samples(sample.data, sample.dataSize);
    // Five bytes give two samples, at 0 and 2; the odd last byte is then zeroed.
    for (uint32_t i = 0; i + 1 < sample.dataSize; i += 2) {
      int16_t value = samples.I16LE();
      memcpy(buffer + i, &value, sizeof value);
    }
    if (sample.dataSize % 2 != 0) buffer[sample.dataSize - 1] = 0;
  } else if (sample.dataSize > 0) {
    memcpy(buffer, sample.data, sample.dataSize);
  }
  clip.buffers[0] = buffer;
  clip.bufferLength = int32_t(sample.dataSize);
  clip.format = sample.format;
  clip.rate = sample.rate;
  // ParseWav lets through only 1 to 4 bytes a frame, so the divisions are by non-zero values. For
  // 16-bit stereo at 44100 Hz, 176400 bytes make 44100 frames and 1.0 second.
  const uint32_t frameBytes = uint32_t(sample.channels * sample.bitsPerSample / 8);
  clip.totalFrames = sample.dataSize / frameBytes;
  clip.duration = float(double(sample.dataSize) / (double(frameBytes) * sample.rate));
  clip.requestA = new SoundRequest;
}

void LoadWavSample(SoundClip& clip, const char* name) {
  ClearClipForLoad(clip);
  uint8_t* bytes = nullptr;
  int32_t size = 0;
  if (!ClipOutputOpen() || name == nullptr || !SoundDataFile.Find(name, &bytes, &size, 1)) return;
  WavSample sample;
  switch (ParseWav(bytes, size_t(size), &sample)) {
    case WavResult::kSample:
      return AttachWavSample(clip, sample);
    case WavResult::kNotWave:
      fprintf(stderr, "ERROR: Problem loading WAV (WAVE) file %s\n", name);
      return;
    case WavResult::kShortFormat:
      fprintf(stderr, "ERROR: Short WAV format chunk in %s\n", name);
      return;
    case WavResult::kUnsupported:
      fprintf(stderr, "ERROR: Unsupported WAV format in %s (%d channels, %d bits, %d Hz)\n", name,
              sample.channels, sample.bitsPerSample, sample.rate);
      return;
    default:
      return;
  }
}

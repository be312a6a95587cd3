// WAV samples: the RIFF chunks of an entry of the sound data file, checked, and the sample
// copied into a clip in the device's native format. Runs on the sound task.
#pragma once

#include <cstddef>
#include <cstdint>

class SoundClip;

enum class WavResult {
  kSample,
  kNotRiff,      // also any entry under 12 bytes
  kNotWave,      // RIFF, but not "WAVE" at byte 8
  kNoFormat,     // no "fmt" chunk inside the entry
  kShortFormat,  // a "fmt" chunk under 16 bytes
  kUnsupported,  // rate 0, bits other than 8 or 16, or other than one or two channels
  kNoData,       // no "data" chunk after the "fmt" chunk
};

struct WavSample {
  int32_t format = 0;  // SoundClipFormat
  int32_t channels = 0;
  int32_t bitsPerSample = 0;
  int32_t rate = 0;
  const uint8_t* data = nullptr;  // little-endian samples inside the entry
  uint32_t dataSize = 0;          // cut to the bytes the entry holds
};

// Reads the chunks: from byte 12 each is a 4-letter id, a 32-bit little-endian size and its
// body; the first chunk whose id begins with "fmt" gives the format, the first "data" chunk
// after it the samples. A walk that would leave the entry ends it.
WavResult ParseWav(const uint8_t* bytes, size_t size, WavSample* out);

// Command LoadSample: the named entry of the sound data file into the clip (unloaded when it
// is missing or refused; a RIFF entry that is not WAVE, and a refused format, write a line to
// standard error).
void LoadWavSample(SoundClip& clip, const char* name);
// The sample's bytes as the clip's buffer 0 (16-bit samples turned to native order), with its
// format, rate, duration and request A. The device must be open.
void AttachWavSample(SoundClip& clip, const WavSample& sample);

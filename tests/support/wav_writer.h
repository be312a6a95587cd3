// WAV files built in code, for the sound tests and the fuzz seeds: any format fields, chunks in
// any order and with any stated size, cut or damaged files; and the tones they carry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WavChunk {
  std::string id;  // four letters
  std::string body;
  int64_t statedSize = -1;  // the size the header states; -1 for the body's own
};

// "RIFF", the size of what follows, "WAVE", then the chunks as given (no pad bytes).
std::string WavFile(const std::vector<WavChunk>& chunks);
// The body of a "fmt " chunk of PCM with `extra` zero bytes after its 16.
std::string WavFormatBody(int channels, int rate, int bits, size_t extra = 0);
// The usual file: "fmt " then "data".
std::string WavOf(int channels, int rate, int bits, const std::string& samples);

// A sine tone as WAV samples (little-endian; 8-bit ones unsigned), the same on every channel.
std::string ToneSamples(int channels, int bits, int rate, double hertz, double seconds,
                        double amplitude);
// Signed 16-bit frames of a tone, interleaved, for comparisons.
std::vector<int16_t> ToneFrames(int channels, int rate, double hertz, double seconds,
                                double amplitude);

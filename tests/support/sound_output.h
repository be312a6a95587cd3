// What the sound device played, as tests read it: pulled from a manual device or read from the
// file SDL's disk driver writes, with helpers that find a sound in it by its onset and measure
// its level, balance and pitch.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PlayedSound {
  int32_t rate = 0;
  std::vector<int16_t> samples;  // interleaved left, right

  int64_t Frames() const { return int64_t(samples.size() / 2); }
  int16_t Left(int64_t frame) const { return samples[size_t(frame) * 2]; }
  int16_t Right(int64_t frame) const { return samples[size_t(frame) * 2 + 1]; }
  int64_t FramesOf(double seconds) const { return int64_t(seconds * rate + 0.5); }
  double SecondsOf(int64_t frames) const { return double(frames) / rate; }
  void Append(const PlayedSound& more) {
    samples.insert(samples.end(), more.samples.begin(), more.samples.end());
  }
};

// The next frames of the open manual sound device.
PlayedSound PullPlayed(int32_t frames, int32_t rate);
// The disk driver's output: raw signed 16-bit stereo in native order; empty when missing.
PlayedSound ReadDiskOutput(const std::string& path, int32_t rate);

constexpr int32_t kAudibleSample = 1000;

// The first frame at or after `from` where either side's magnitude exceeds `threshold`; -1 when
// none.
int64_t FindOnset(const PlayedSound& sound, int64_t from, int32_t threshold = kAudibleSample);
// The first frame at or after `from` that begins `run` frames with both sides within
// `threshold`; -1 when none.
int64_t FindSilence(const PlayedSound& sound, int64_t from, int64_t run,
                    int32_t threshold = kAudibleSample);

struct SoundLevels {
  double left, right;  // RMS in sample units
};
SoundLevels LevelsOf(const PlayedSound& sound, int64_t start, int64_t frames);
// The right side's share of the two levels: 0.5 centred, 0 all left, 1 all right.
double Balance(const SoundLevels& levels);
// The pitch from the zero crossings of the sides' sum, in Hz.
double PitchOf(const PlayedSound& sound, int64_t start, int64_t frames);

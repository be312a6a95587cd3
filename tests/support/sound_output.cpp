/*
 * Captures stereo output into a PlayedSound and measures it. Samples come either from the manual
 * device or from a raw file; the searches then locate a sound by frame, and the level and pitch
 * functions work on a window starting there. Windows are cut to the frames that exist, so a caller
 * may ask past either end.
 */
#include "tests/support/sound_output.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/sound_device.h"

PlayedSound PullPlayed(int32_t frames, int32_t rate) {
  PlayedSound sound;
  sound.rate = rate;
  sound.samples.resize(size_t(frames) * 2);
  PullSoundDevice(sound.samples.data(), frames);
  return sound;
}

PlayedSound ReadDiskOutput(const std::string& path, int32_t rate) {
  PlayedSound sound;
  sound.rate = rate;
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Keeps whole four-byte frames: 10 bytes give 2 frames, or 4 samples, and the last 2 bytes are
  // dropped.
  sound.samples.resize(bytes.size() / 4 * 2);
  std::copy_n(bytes.data(), sound.samples.size() * 2,
              reinterpret_cast<char*>(sound.samples.data()));
  return sound;
}

namespace {
// A sample equal to the threshold still counts as quiet. abs works on int here, so -32768 has a
// valid magnitude.
bool Audible(const PlayedSound& sound, int64_t frame, int32_t threshold) {
  return std::abs(sound.Left(frame)) > threshold || std::abs(sound.Right(frame)) > threshold;
}
}  // namespace

int64_t FindOnset(const PlayedSound& sound, int64_t from, int32_t threshold) {
  for (int64_t frame = std::max<int64_t>(from, 0); frame < sound.Frames(); ++frame)
    if (Audible(sound, frame, threshold)) return frame;
  return -1;
}

int64_t FindSilence(const PlayedSound& sound, int64_t from, int64_t run, int32_t threshold) {
  int64_t quiet = 0;
  for (int64_t frame = std::max<int64_t>(from, 0); frame < sound.Frames(); ++frame) {
    // One audible frame restarts the count. With run 3 and frames 5, 6 and 7 quiet, the count
    // reaches 3 at frame 7 and 5 is returned.
    quiet = Audible(sound, frame, threshold) ? 0 : quiet + 1;
    if (quiet == run) return frame - run + 1;
  }
  return -1;
}

SoundLevels LevelsOf(const PlayedSound& sound, int64_t start, int64_t frames) {
  double left = 0.0, right = 0.0;
  // Taken from the start as given, before clamping: start -10 with 30 frames measures frames 0 to
  // 19.
  int64_t end = std::min(start + frames, sound.Frames());
  int64_t count = 0;
  for (int64_t frame = std::max<int64_t>(start, 0); frame < end; ++frame, ++count) {
    left += double(sound.Left(frame)) * sound.Left(frame);
    right += double(sound.Right(frame)) * sound.Right(frame);
  }
  if (count == 0) return {0.0, 0.0};
  return {std::sqrt(left / double(count)), std::sqrt(right / double(count))};
}

double Balance(const SoundLevels& levels) {
  double sum = levels.left + levels.right;
  // Silence has no side, so it reads as centred instead of dividing by zero.
  return sum > 0.0 ? levels.right / sum : 0.5;
}

double PitchOf(const PlayedSound& sound, int64_t start, int64_t frames) {
  int64_t end = std::min(start + frames, sound.Frames());
  int64_t crossings = 0;
  int64_t first = -1, last = -1;
  bool wasNegative = false;
  for (int64_t frame = std::max<int64_t>(start, 0); frame < end; ++frame) {
    const bool negative = int32_t(sound.Left(frame)) + sound.Right(frame) < 0;
    // Counts upward crossings alone, one per cycle of a simple tone.
    if (wasNegative && !negative) {
      if (first < 0) first = frame;
      last = frame;
      ++crossings;
    }
    wasNegative = negative;
  }
  if (crossings < 2) return 0.0;
  // N crossings span N - 1 cycles. Five crossings from frame 100 to 500 at 44100 Hz give 4 * 44100
  // / 400 = 441 Hz.
  return double(crossings - 1) * sound.rate / double(last - first);
}

// Damaged movies: a table of the ways a file goes wrong, each with what the decoder makes of
// it, and random damage to a whole movie. Every case ends (Done) without reading past a chunk or
// the file; the sanitizer build checks the memory on the way.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "main/sound/smjpeg_decoder.h"
#include "tests/support/movie_capture.h"
#include "tests/support/smjpeg_writer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_clock.h"

namespace {

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;
// Bounds the playing loop, so that a decoder which never ends fails a test instead of hanging it.
constexpr int32_t kMaxAdvances = 1000;

std::vector<int16_t> Sound(size_t count) {
  std::vector<int16_t> samples(count);
  // A fixed pattern that changes from sample to sample, starting -10000, -9003. It stays between
  // -10000 and 9999 and so fits 16 bits.
  for (size_t i = 0; i < count; ++i) samples[i] = int16_t((i * 997) % 20000 - 10000);
  return samples;
}

// Sound, a picture, sound, a picture, sound, a picture: chunks 0 to 5.
SmjpegWriter Base() {
  SmjpegWriter w;
  // Each sound chunk below holds 400 samples of two bytes, the 800 bytes in which the expected
  // results are counted.
  w.Video(kWidth, kHeight, 3).Sound(22050, 16, 2, "APCM");
  for (int32_t i = 0; i < 3; ++i)
    w.Samples(uint32_t(i * 100), Sound(400))
        .Picture(uint32_t(i * 100), TestCard(kWidth, kHeight, i));
  return w;
}

struct Outcome {
  int open = 0;
  int32_t frames = 0;
  int32_t soundBytes = 0;
  int32_t errorCode = 0;
  std::string errorText;
};

// Plays the movie through as fast as it goes, the sound read after each step.
Outcome Play(const std::string& path) {
  Outcome out;
  SmjpegDecoder decoder;
  out.open = decoder.Open(path.c_str());
  out.errorText = decoder.ErrorText();
  out.errorCode = decoder.ErrorCode();
  // A movie that does not open is not played; its error has already been taken above.
  if (out.open != 0) return out;
  CapturedFrames shown(decoder);
  decoder.Start(0);
  std::vector<uint8_t> sound(8192);
  for (int32_t i = 0; i < kMaxAdvances && !decoder.Done(); ++i) {
    // The ring is emptied after every step, so sound left unread cannot hold the decoder back.
    decoder.Advance(1, 1);
    while (decoder.RingCount() > 0) out.soundBytes += decoder.ReadAudio(sound.data(), 4096);
  }
  EXPECT_TRUE(decoder.Done()) << path;
  decoder.FinishAudio();
  out.frames = decoder.FramesDecoded();
  // Read again because damage in a chunk shows only while playing, after Open has succeeded.
  out.errorText = decoder.ErrorText();
  out.errorCode = decoder.ErrorCode();
  return out;
}

TEST(SmjpegDamage, EachKindOfDamageEndsAsItShould) {
  TestClock clock;
  TempDir dir;
  const std::string path = dir.File("damaged.mjpg");
  const SmjpegWriter base = Base();
  // Has the movie's own size, so cases that alter its bytes are not refused for their dimensions.
  const std::string jpeg = EncodeJpeg(TestCard(kWidth, kHeight, 9), kWidth, kHeight);
  const std::string truncated = "Truncated SMJPEG file - aborting.";
  auto with = [&](const std::function<void(SmjpegWriter&)>& change) {
    SmjpegWriter w = Base();
    change(w);
    return w.Bytes();
  };
  // Builds the movie again with one chunk exchanged. Chunk i * 2 + k is sound for k = 0 and a
  // picture for k = 1, so 3 is the second picture, stamped 100, and 2 the second sound.
  auto replacing = [&](size_t chunk, const std::string& id, const std::string& data) {
    SmjpegWriter w;
    w.Video(kWidth, kHeight, 3).Sound(22050, 16, 2, "APCM");
    for (int32_t i = 0; i < 3; ++i) {
      for (int32_t k = 0; k < 2; ++k) {
        const size_t index = size_t(i) * 2 + size_t(k);
        if (index == chunk)
          w.Chunk(id, uint32_t(i * 100), data);
        else if (k == 0)
          w.Samples(uint32_t(i * 100), Sound(400));
        else
          w.Picture(uint32_t(i * 100), TestCard(kWidth, kHeight, i));
      }
    }
    return w.Bytes();
  };
  // Two kinds of damage are told apart. Where the file breaks off or a length runs past its end,
  // playing stops with code -1. A bad picture or sound chunk costs at most itself: the rest plays
  // and the code stays 0.
  struct Case {
    const char* what;
    std::string bytes;
    Outcome expected;  // the sound in bytes of samples
  };
  // Expected values are open result, frames, sound bytes, code and text. A cut 6 bytes into chunk
  // 1 falls inside its stamp, behind the 4-byte id, so only the first 800 bytes of sound remain. A
  // cut 112 bytes into chunk 3 is 100 bytes past its 12-byte header, leaving one picture and two
  // sounds, 1600 bytes. Half a JPEG still counts as a frame. For the empty chunk the message names
  // 0xff 0xd9, the JPEG end marker, though the chunk holds no bytes.
  const Case cases[] = {
      {"whole", base.Bytes(), {0, 3, 3 * 800, 0, ""}},
      {"cut inside the header",
       with([](SmjpegWriter& w) { w.CutTo(30); }),
       {-1, 0, 0, -1, "Short read while loading header"}},
      {"cut inside a chunk's stamp",
       with([&](SmjpegWriter& w) { w.CutTo(base.ChunkOffset(1) + 6); }),
       {0, 0, 800, -1, truncated}},
      {"cut inside a picture",
       with([&](SmjpegWriter& w) { w.CutTo(base.ChunkOffset(3) + 12 + 100); }),
       {0, 1, 1600, -1, truncated}},
      {"a length past the end",
       with([](SmjpegWriter& w) { w.StateLength(3, 1000000); }),
       {0, 1, 1600, -1, truncated}},
      {"a length of 4 GB",
       with([](SmjpegWriter& w) { w.StateLength(0, 0xFFFFFFFF); }),
       {0, 0, 0, -1, truncated}},
      {"a picture that is not JPEG",
       replacing(3, "vidD", "a picture in words"),
       {0, 2, 3 * 800, 0,
        "Warning: Damaged video frame at 100 ms: Not a JPEG file: starts with "
        "0x61 0x20\n"}},
      {"a picture of another size",
       replacing(3, "vidD", EncodeJpeg(TestCard(32, 32, 0), 32, 32)),
       {0, 2, 3 * 800, 0, ""}},
      {"a picture cut short in its chunk",
       replacing(3, "vidD", jpeg.substr(0, jpeg.size() / 2)),
       {0, 3, 3 * 800, 0, ""}},
      {"a picture with bytes after its end",
       replacing(3, "vidD", jpeg + std::string(5000, 'x')),
       {0, 3, 3 * 800, 0, ""}},
      {"an empty picture chunk",
       replacing(3, "vidD", ""),
       {0, 2, 3 * 800, 0,
        "Warning: Damaged video frame at 100 ms: Not a JPEG file: starts with "
        "0xff 0xd9\n"}},
      {"sound shorter than its states", replacing(2, "sndD", "12345"), {0, 3, 2 * 800, 0, ""}},
  };
  for (const Case& c : cases) {
    WriteMovieFile(path, c.bytes);
    const Outcome got = Play(path);
    EXPECT_EQ(got.open, c.expected.open) << c.what;
    EXPECT_EQ(got.frames, c.expected.frames) << c.what;
    EXPECT_EQ(got.soundBytes, c.expected.soundBytes) << c.what;
    EXPECT_EQ(got.errorCode, c.expected.errorCode) << c.what;
    EXPECT_EQ(got.errorText, c.expected.errorText) << c.what;
  }
}

TEST(SmjpegDamage, RandomDamageAlwaysEnds) {
  TestClock clock;
  TempDir dir;
  const std::string path = dir.File("random.mjpg");
  const SmjpegWriter base = Base();
  const std::string whole = base.Bytes();
  // A fixed seed gives the same 300 rounds on each run, so a reported round number can be
  // repeated.
  std::mt19937 random(45);
  for (int32_t round = 0; round < 300; ++round) {
    std::string bytes = whole;
    switch (round % 3) {
      case 0:  // bytes changed anywhere
        for (uint32_t n = 1 + random() % 8; n > 0; --n) {
          char& byte = bytes[random() % bytes.size()];
          // The XOR value lies between 1 and 255 and is never 0, so each stroke really changes the
          // byte it hits.
          byte = static_cast<char>(uint8_t(byte) ^ uint8_t(1 + random() % 255));
        }
        break;
      case 1:  // cut anywhere
        // The new size is always below the old one and may be 0, so an empty file can occur as
        // well.
        bytes.resize(random() % bytes.size());
        break;
      default: {  // a chunk's stated length or stamp changed
        // Skips the 4-byte id, then picks the stamp at offset 4 or the length at offset 8.
        const size_t at = base.ChunkOffset(random() % base.ChunkCount()) + 4 + 4 * (random() % 2);
        for (int k = 0; k < 4; ++k) bytes[at + k] = char(random());
      }
    }
    WriteMovieFile(path, bytes);
    // The outcome is not compared, as it depends on the damage. What counts is the check inside
    // Play that the decoder finished.
    Play(path);
    // Stops at the first bad round and names it, so that later rounds do not bury it.
    if (HasFailure()) {
      ADD_FAILURE() << "round " << round;
      return;
    }
  }
}

}  // namespace

/*
 * Checks file-like reading over a block of memory, then the opening and playing of Ogg streams
 * encoded by the tests themselves. A clip is filled by OpenOggStream, started by StartClipOutput
 * and heard by pulling from a manual output. Pitch, onset and silence in the pulled sound show
 * whether refills, loops and endings came at the right frame. FreeClipOutput returns the clip to
 * its unloaded state, between cases as well as after a test.
 */
#include "main/sound/ogg_stream.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>

#include "main/sound/clip_output.h"
#include "main/sound/sound_clip.h"
#include "tests/support/ogg_writer.h"
#include "tests/support/sound_rig.h"

namespace {

TEST(MemoryReader, SeeksStayInsideTheBlock) {
  struct Case {
    int64_t offset;
    int whence;
    int result;
    int64_t position;
  };
  // Every case starts at position 10 of 100. A seek out of range fails but still moves to the
  // nearer end: 10 - 20 fails and leaves 0, while 101 fails and leaves 100. Position 100, just
  // past the last byte, is valid. 10 + INT64_MAX does not fit in 64 bits, so the sum may not be
  // formed unchecked.
  const Case cases[] = {{50, SEEK_SET, 0, 50},          {-1, SEEK_SET, -1, 0},
                        {101, SEEK_SET, -1, 100},       {5, SEEK_CUR, 0, 15},
                        {-20, SEEK_CUR, -1, 0},         {0, SEEK_END, 0, 100},
                        {-100, SEEK_END, 0, 0},         {1, SEEK_END, -1, 100},
                        {INT64_MAX, SEEK_CUR, -1, 100}, {INT64_MIN, SEEK_END, -1, 0}};
  uint8_t block[100] = {};
  for (const Case& c : cases) {
    MemoryReader reader{block + 10, block, 100};
    EXPECT_EQ(MemorySeek(&reader, c.offset, c.whence), c.result) << c.offset << " " << c.whence;
    EXPECT_EQ(MemoryTell(&reader), c.position) << c.offset << " " << c.whence;
  }
}

TEST(MemoryReader, ReadsStopAtTheEnd) {
  uint8_t block[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  MemoryReader reader{block + 6, block, 10};
  uint8_t out[16] = {};
  // From position 6 of 10 only four bytes are left, and the short count reports that. The next
  // read gives 0.
  EXPECT_EQ(MemoryRead(out, 1, 8, &reader), 4u);
  EXPECT_EQ(out[0], 6);
  EXPECT_EQ(MemoryRead(out, 1, 8, &reader), 0u);
  reader.position = block;
  // The result is the number of bytes copied, 10, although not one whole item of that size fits.
  EXPECT_EQ(MemoryRead(out, SIZE_MAX / 2, 4, &reader), 10u);  // a product that would wrap
  // Allocated with new because MemoryClose takes the reader over; the block itself stays with the
  // caller.
  auto* owned = new MemoryReader{block, block, 10};
  EXPECT_EQ(MemoryClose(owned), 0);
}

class OggOpen : public ::testing::Test {
 protected:
  // Also runs after tests whose clip never loaded or was freed already, so freeing must accept an
  // empty clip.
  void TearDown() override { FreeClipOutput(clip); }
  ManualClipOutput output;
  SoundClip clip;
};

TEST_F(OggOpen, AStreamTakesItsFormatRateAndExactDuration) {
  struct Case {
    int channels, rate;
    double seconds;
    int32_t format;
  };
  // The length is counted in frames, not samples: 0.5 s of stereo at 44100 Hz is 22050 frames.
  const Case cases[] = {{1, 22050, 1.0, kClipMono16}, {2, 44100, 0.5, kClipStereo16}};
  for (const Case& c : cases) {
    const std::string ogg = OggTone(c.channels, c.rate, 440.0, c.seconds, 0.5);
    OpenOggStream(clip, ogg.data(), int32_t(ogg.size()));
    ASSERT_TRUE(clip.Loaded()) << c.channels;
    EXPECT_NE(clip.requestB, nullptr);
    EXPECT_EQ(clip.format, c.format);
    EXPECT_EQ(clip.rate, c.rate);
    EXPECT_EQ(clip.bufferLength, kStreamBufferBytes);
    EXPECT_EQ(clip.totalFrames, uint64_t(c.seconds * c.rate));
    EXPECT_FLOAT_EQ(clip.Duration(), float(c.seconds));
    FreeClipOutput(clip);
    EXPECT_FALSE(clip.Loaded());
  }
}

TEST_F(OggOpen, DataWithoutAStreamLeavesTheClipUnloaded) {
  const std::string ogg = OggTone(1, 22050, 440.0, 0.5, 0.5);
  const std::string garbage(5000, 'g');
  struct Case {
    const char* what;
    const void* data;
    int32_t size;
  };
  // These go from no data at all to a real stream that breaks off before its headers are complete.
  // After each failure the clip must hold no decoder, since the next case opens into the same
  // clip.
  const Case cases[] = {{"null", nullptr, 100},
                        {"empty", ogg.data(), 0},
                        {"garbage", garbage.data(), int32_t(garbage.size())},
                        {"the first page only", ogg.data(), 58},
                        {"cut in the headers", ogg.data(), 300}};
  for (const Case& c : cases) {
    OpenOggStream(clip, c.data, c.size);
    EXPECT_FALSE(clip.Loaded()) << c.what;
    EXPECT_EQ(clip.decoder, nullptr) << c.what;
  }
}

TEST_F(OggOpen, MoreThanTwoChannelsAreRefused) {
  std::vector<int16_t> frames(3 * 4410, 0);
  const std::string ogg = OggOf(3, 44100, frames);
  // Makes sure that the writer did produce a stream, so that the refusal below is due to the three
  // channels.
  ASSERT_FALSE(ogg.empty());
  testing::internal::CaptureStderr();
  OpenOggStream(clip, ogg.data(), int32_t(ogg.size()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ERROR: Unsupported Ogg stream (3 channels, 44100 Hz)\n");
  EXPECT_FALSE(clip.Loaded());
}

TEST_F(OggOpen, AStreamPlaysThroughItsRefillsThenFallsSilent) {
  const std::string ogg = OggTone(1, 22050, 440.0, 1.0, 0.5);
  OpenOggStream(clip, ogg.data(), int32_t(ogg.size()));
  ASSERT_EQ(StartClipOutput(clip, 1.0, 0.0, 0), 1);
  // The stream lasts 1.0 s, so it is still playing after 0.9 s and its end falls inside the second
  // pull.
  PlayedSound played = output.PullSeconds(0.9);
  EXPECT_TRUE(clip.IsPlaying());
  played.Append(output.PullSeconds(0.4));
  EXPECT_FALSE(clip.IsPlaying());
  EXPECT_LE(FindOnset(played, 0), 2);  // a sine from its zero
  EXPECT_NEAR(PitchOf(played, 0, played.FramesOf(0.9)), 440.0, 2.0);
  // Every refill came in time: no gap before the end, silence after it.
  const int64_t silence = FindSilence(played, 0, played.FramesOf(0.01));
  EXPECT_NEAR(played.SecondsOf(silence), 1.0, 0.01);
  EXPECT_EQ(FindOnset(played, silence + played.FramesOf(0.02)), -1);
}

TEST_F(OggOpen, AStreamShorterThanABufferIsFollowedBySilenceAndEnds) {
  const std::string ogg = OggTone(1, 22050, 440.0, 0.05, 0.5);
  OpenOggStream(clip, ogg.data(), int32_t(ogg.size()));
  // 0.05 s at 22050 Hz is about 1102 frames of two bytes, some 2200 bytes, so the stream ends
  // within the first buffer.
  ASSERT_LT(clip.totalFrames * 2, uint64_t(kStreamBufferBytes));
  ASSERT_EQ(StartClipOutput(clip, 1.0, 0.0, 0), 1);
  PlayedSound played = output.PullSeconds(0.3);
  EXPECT_FALSE(clip.IsPlaying());
  EXPECT_NEAR(played.SecondsOf(FindSilence(played, 0, 100)), 0.05, 0.005);
  EXPECT_EQ(FindOnset(played, played.FramesOf(0.07)), -1);
}

TEST_F(OggOpen, ALoopingStreamStartsOverWithoutAGap) {
  // 300 Hz for 0.25 s is 75 whole cycles, so the end of the tone meets its start without a jump.
  const std::string ogg = OggTone(2, 44100, 300.0, 0.25, 0.5);
  OpenOggStream(clip, ogg.data(), int32_t(ogg.size()));
  ASSERT_EQ(StartClipOutput(clip, 1.0, 0.0, 1), 1);
  // 1.2 s crosses the loop point four times. The elapsed time must start over with the stream,
  // which is why it stays below the duration.
  PlayedSound played = output.PullSeconds(1.2);
  EXPECT_TRUE(clip.IsPlaying());
  EXPECT_LT(clip.elapsed, clip.Duration());
  // A gap at a loop point would show as a run of quiet frames beyond a zero crossing's few.
  EXPECT_EQ(FindSilence(played, 0, 30), -1);
  EXPECT_NEAR(PitchOf(played, 0, played.Frames()), 300.0, 2.0);
}

}  // namespace

// The sound ring between the game thread, which decodes the movie, and the sound task, which
// reads the ring: back-pressure when it is full, every byte through in order, the play-out at the
// end, and the bounded waits when nothing reads. The sound tests also run under
// ThreadSanitizer (.ci/tsan).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "main/sound/smjpeg_decoder.h"
#include "tests/support/movie_capture.h"
#include "tests/support/smjpeg_writer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_clock.h"

namespace {

constexpr int32_t kWidth = 32;
constexpr int32_t kHeight = 32;

// A slot's worth of PCM whose samples say which chunk they came from.
std::vector<int16_t> Marked(int32_t chunk, size_t count = kMovieSlotBytes / 2) {
  std::vector<int16_t> samples(count);
  for (size_t i = 0; i < count; ++i) samples[i] = int16_t(chunk * 100 + int32_t(i % 100));
  return samples;
}

// Waits (at most 10 s) until the condition holds; false when it never did.
template <typename Condition>
bool Eventually(Condition condition) {
  for (int i = 0; i < 1000; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

class SmjpegRing : public ::testing::Test {
 protected:
  void Open(const SmjpegWriter& w) {
    WriteMovieFile(path_, w.Bytes());
    ASSERT_EQ(decoder_.Open(path_.c_str()), 0) << decoder_.ErrorText();
  }

  TempDir dir_;
  std::string path_ = dir_.File("ring.mjpg");
  SmjpegDecoder decoder_;
};

TEST_F(SmjpegRing, The33rdSoundChunkWaitsUntilASlotIsTaken) {
  SmjpegWriter w;
  w.Video(kWidth, kHeight).Sound(22050, 16, 2, "NONE");
  for (int32_t c = 0; c < 33; ++c) w.Samples(0, Marked(c));
  w.Picture(0, TestCard(kWidth, kHeight, 0));
  Open(w);
  CapturedFrames shown(decoder_);
  std::atomic<bool> waiting{false};
  decoder_.SetWaitHook(
      [](void* flag) {
        static_cast<std::atomic<bool>*>(flag)->store(true);
        return false;
      },
      &waiting);
  decoder_.Start(0);
  std::atomic<int> advanced{-1};
  std::thread game([&] { advanced = decoder_.Advance(1, 1); });
  ASSERT_TRUE(Eventually([&] { return waiting.load(); }));
  EXPECT_EQ(decoder_.RingCount(), 32);
  EXPECT_EQ(advanced.load(), -1) << "the picture after the 33rd chunk is not read yet";
  std::vector<int16_t> slot(kMovieSlotBytes / 2);
  EXPECT_EQ(decoder_.ReadAudio(reinterpret_cast<uint8_t*>(slot.data()), kMovieSlotBytes),
            kMovieSlotBytes);
  game.join();
  EXPECT_EQ(slot, Marked(0));
  EXPECT_EQ(advanced.load(), 1);
  EXPECT_EQ(shown.frames().size(), 1u);
  EXPECT_EQ(decoder_.RingCount(), 32);
  EXPECT_TRUE(decoder_.HasAudio());
}

TEST_F(SmjpegRing, EverySampleReachesTheSoundTaskInOrder) {
  // Chunks of many sizes, some spread over several slots, between pictures; the sound task reads
  // in pieces that cut across slots, as a stream's buffers do.
  SmjpegWriter w;
  w.Video(kWidth, kHeight).Sound(22050, 16, 2, "APCM");
  std::vector<int16_t> all;
  std::vector<std::string> chunks;
  AdpcmState encoder[2];
  for (int32_t c = 0; c < 150; ++c) {
    std::vector<int16_t> samples = Marked(c, size_t(2 * (1 + (c * 37) % 2500)));
    chunks.push_back(ApcmChunkData(samples, 2, encoder));
    w.Chunk("sndD", 0, chunks.back());
    if (c % 10 == 0) w.Picture(0, TestCard(kWidth, kHeight, c));
  }
  // What the chunks decode to, one by one, each from the states it carries.
  for (const std::string& data : chunks) {
    AdpcmState states[2];
    for (size_t ch = 0; ch < 2; ++ch) {
      states[ch].predictor = int16_t(uint8_t(data[4 * ch]) << 8 | uint8_t(data[4 * ch + 1]));
      states[ch].index = uint8_t(data[4 * ch + 2]);
    }
    std::vector<int16_t> decoded((data.size() - 8) * 2);
    AdpcmDecode(reinterpret_cast<const uint8_t*>(data.data()) + 8, decoded.data(),
                int32_t(decoded.size()), 2, states);
    all.insert(all.end(), decoded.begin(), decoded.end());
  }
  Open(w);
  CapturedFrames shown(decoder_);
  decoder_.Start(0);
  std::vector<int16_t> heard;
  std::thread task([&] {
    std::vector<int16_t> buffer(3000);
    while (heard.size() < all.size()) {
      const int32_t got =
          decoder_.ReadAudio(reinterpret_cast<uint8_t*>(buffer.data()), int32_t(buffer.size() * 2));
      heard.insert(heard.end(), buffer.begin(), buffer.begin() + got / 2);
      if (got == 0 && decoder_.Done()) break;
    }
  });
  while (!decoder_.Done()) decoder_.Advance(1, 1);
  decoder_.FinishAudio();
  task.join();
  EXPECT_EQ(shown.frames().size(), 15u);
  ASSERT_EQ(heard.size(), all.size());
  EXPECT_TRUE(heard == all);
  EXPECT_EQ(decoder_.RingCount(), 0);
}

TEST_F(SmjpegRing, FinishAudioWaitsForTheRingToPlayOut) {
  SmjpegWriter w;
  w.Sound(22050, 16, 2, "NONE");
  for (int32_t c = 0; c < 20; ++c) w.Samples(0, Marked(c));
  Open(w);
  decoder_.Start(0);
  decoder_.Advance(1, 1);
  ASSERT_EQ(decoder_.RingCount(), 20);
  std::atomic<int32_t> taken{0};
  std::thread task([&] {
    std::vector<uint8_t> buffer(8192);
    for (int32_t got; (got = decoder_.ReadAudio(buffer.data(), 8192)) > 0;) taken += got;
  });
  decoder_.FinishAudio();
  EXPECT_EQ(decoder_.RingCount(), 0);
  EXPECT_TRUE(decoder_.Done());
  task.join();
  EXPECT_EQ(taken.load(), 20 * kMovieSlotBytes);
}

// Nothing reads the ring (a stream that never started): after 2 s of ticks without a slot taken
// the movie goes on silent, and the play-out gives up as long; on the test clock no time passes.
TEST_F(SmjpegRing, ANeverReadRingStallsTheMovieOnlyBriefly) {
  TestClock clock;
  SmjpegWriter w;
  w.Video(kWidth, kHeight).Sound(22050, 16, 2, "NONE");
  for (int32_t c = 0; c < 40; ++c) w.Samples(0, Marked(c)).Picture(0, TestCard(kWidth, kHeight, c));
  Open(w);
  CapturedFrames shown(decoder_);
  decoder_.Start(0);
  while (!decoder_.Done()) decoder_.Advance(1, 1);
  EXPECT_EQ(shown.frames().size(), 40u);
  EXPECT_FALSE(decoder_.HasAudio());
  EXPECT_EQ(decoder_.RingCount(), 32);
  int64_t slept = 0;
  for (int64_t ms : clock.Sleeps()) slept += ms;
  EXPECT_EQ(slept, kMovieStallTicks * kMovieTickMs);

  // With the sound on and nobody reading, the play-out gives up after the same time.
  ASSERT_EQ(decoder_.Open(path_.c_str()), 0);
  CapturedFrames again(decoder_);
  decoder_.Start(0);
  decoder_.Advance(20, 1);
  ASSERT_TRUE(decoder_.HasAudio());
  ASSERT_GT(decoder_.RingCount(), 0);
  clock.ClearSleeps();
  decoder_.FinishAudio();
  EXPECT_TRUE(decoder_.Done());
  slept = 0;
  for (int64_t ms : clock.Sleeps()) slept += ms;
  EXPECT_EQ(slept, (kMovieStallTicks + 2) * kMovieTickMs);
}

}  // namespace

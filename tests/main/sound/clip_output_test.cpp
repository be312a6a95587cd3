// A clip's states as the sound task's handlers drive them over a manual device: what the mixer
// has played decides a clip's elapsed time and its end.
#include "main/sound/clip_output.h"

#include <gtest/gtest.h>

#include <cmath>

#include "main/sound/sound_clip.h"
#include "main/sound/wav_sample.h"
#include "tests/support/sound_rig.h"
#include "tests/support/wav_writer.h"

namespace {

// A loud click, then a soft tone: each pass of a loop begins with an onset.
std::string ClickThenTone(int rate, double seconds) {
  // 16-bit mono, so each frame is two bytes; amplitude 0.05 peaks near 1638, far below the click.
  std::string samples = ToneSamples(1, 16, rate, 441.0, seconds, 0.05);
  // Overwrites the first 40 frames with little-endian 0x6000, 24576; the tone must be at least
  // that long.
  for (int i = 0; i < 40; ++i) {
    samples[2 * i] = char(0x00);
    samples[2 * i + 1] = char(0x60);
  }
  return samples;
}

class ClipOutput : public ::testing::Test {
 protected:
  // Runs before the members are destroyed, so the clip is freed while the manual device still
  // exists.
  void TearDown() override { FreeClipOutput(clip); }
  ManualClipOutput output;
  SoundClip clip;
};

TEST_F(ClipOutput, DeviceLevelsSaturate) {
  struct Case {
    // Holds the pan instead in the second table.
    double volume;
    int32_t device;
  };
  // 1.0 maps to 65536, so 0.99999 gives 65535.34 and is stored as 65535. Values beyond int32_t
  // stop at its limits, and NAN becomes silence.
  const Case volumes[] = {{1.0, 65536},        {0.5, 32768}, {2.0, 131072},   {1e300, INT32_MAX},
                          {-1e300, INT32_MIN}, {NAN, 0},     {0.99999, 65535}};
  for (const Case& c : volumes) EXPECT_EQ(DeviceVolume(c.volume), c.device) << c.volume;
  // The range -1 to 1 maps to 0 to 65536: 0.5 gives (0.5 + 1) * 32768 = 49152. Pans outside it
  // clamp, and NAN counts as the centre.
  const Case pans[] = {{-1.0, 0},    {0.0, 32768}, {1.0, 65536}, {0.5, 49152},
                       {3.0, 65536}, {-7.0, 0},    {NAN, 32768}};
  for (const Case& c : pans) EXPECT_EQ(DevicePosition(c.volume), c.device) << c.volume;
}

TEST_F(ClipOutput, ASampleEndsWhenTheDeviceHasPlayedItNotWhenTimePassed) {
  SoundDataFiles files(
      {{"tone.wav", WavOf(1, 22050, 16, ToneSamples(1, 16, 22050, 440, 0.5, 0.5))}});
  LoadWavSample(clip, "tone.wav");
  ASSERT_EQ(StartClipOutput(clip, 1.0, 0.0, 0), 1);
  // However long the task sleeps before its next pass, nothing was played yet.
  ServicePlayingClips();
  EXPECT_TRUE(clip.IsPlaying());
  EXPECT_EQ(clip.elapsed, 0.0f);
  output.PullSeconds(0.25);
  EXPECT_TRUE(clip.IsPlaying());
  EXPECT_NEAR(clip.elapsed, 0.25, 0.03);
  // 0.25 + 0.3 s pulled in all, past the clip's 0.5 s.
  output.PullSeconds(0.3);
  EXPECT_FALSE(clip.IsPlaying());
  EXPECT_TRUE(ClipsPlaying() == false);
}

TEST_F(ClipOutput, VolumeAndPanReachTheDevice) {
  SoundDataFiles files(
      {{"tone.wav", WavOf(1, 44100, 16, ToneSamples(1, 16, 44100, 440, 0.2, 0.5))}});
  LoadWavSample(clip, "tone.wav");
  StartClipOutput(clip, 0.5, 0.5, 0);
  PlayedSound played = output.PullSeconds(0.2);
  SoundLevels levels = LevelsOf(played, 0, played.Frames());
  // RMS of a sine with amplitude 0.5, about 11585.
  const double full = 0.5 * 32767 / std::sqrt(2.0);
  // Panning right leaves the near side at the volume, 0.5, and scales the far side by 1 - 0.5,
  // giving 0.25.
  EXPECT_NEAR(levels.right, 0.5 * full, 0.01 * full);
  EXPECT_NEAR(levels.left, 0.25 * full, 0.01 * full);
}

TEST_F(ClipOutput, ALoopingSampleRepeatsWithoutAGapAndTakesANewVolumeAtItsNextPass) {
  const double seconds = 0.1;
  SoundDataFiles files(
      {{"loop.wav", WavOf(1, kManualRate, 16, ClickThenTone(kManualRate, seconds))}});
  LoadWavSample(clip, "loop.wav");
  ASSERT_EQ(StartClipOutput(clip, 1.0, 0.0, 1), 1);
  // Stops halfway through the first pass, so the new volume arrives while that pass is still
  // sounding.
  PlayedSound played = output.PullSeconds(0.05);
  clip.SetVolume(0.5);
  played.Append(output.PullSeconds(0.5));
  EXPECT_TRUE(clip.IsPlaying());
  // The sample is at the device's own rate, so passes can be expected at exact multiples of this.
  const int64_t period = played.FramesOf(seconds);
  for (int pass = 0; pass < 5; ++pass) {
    const int64_t onset = FindOnset(played, pass * period, 10000);
    EXPECT_EQ(onset, pass * period) << pass;
  }
  // The click opening pass 0 at full volume against the one opening pass 2 at half; pass 1's level
  // is not checked.
  EXPECT_NEAR(played.Left(0) / double(played.Left(period * 2)), 2.0, 0.01);
  // 0.55 s were pulled, five whole passes and 0.05 s: elapsed counts within the current pass.
  EXPECT_NEAR(clip.elapsed, 0.05, 0.03);
}

TEST_F(ClipOutput, StopSilencesAtOnceAndTakesTheClipOffTheList) {
  SoundDataFiles files(
      {{"tone.wav", WavOf(1, 22050, 16, ToneSamples(1, 16, 22050, 440, 1.0, 0.5))}});
  LoadWavSample(clip, "tone.wav");
  StartClipOutput(clip, 1.0, 0.0, 0);
  output.PullSeconds(0.1);
  EXPECT_TRUE(ClipsPlaying());
  StopClipOutput(clip);
  EXPECT_FALSE(clip.IsPlaying());
  EXPECT_FALSE(ClipsPlaying());
  EXPECT_EQ(FindOnset(output.PullSeconds(0.1), 0), -1);
  // Played again, it starts from the beginning.
  StartClipOutput(clip, 1.0, 0.0, 0);
  output.PullSeconds(0.1);
  // Near 0.2 would mean the time played before the stop was carried over.
  EXPECT_NEAR(clip.elapsed, 0.1, 0.03);
}

struct Feed {
  int calls = 0;
  static void Fill(void* self, uint8_t* buffer, int32_t bytes) {
    Feed& feed = *static_cast<Feed*>(self);
    ++feed.calls;
    for (int32_t i = 0; i + 1 < bytes; i += 2) {
      // A constant level, so that a gap between buffers stands out as silence.
      int16_t value = 6000;
      memcpy(buffer + i, &value, 2);
    }
  }
};

TEST_F(ClipOutput, ARawStreamIsFedBufferByBufferAndNeverEnds) {
  Feed feed;
  clip.feed = Feed::Fill;
  clip.feedData = &feed;
  OpenRawStream(clip);
  ASSERT_TRUE(clip.Loaded());
  EXPECT_EQ(clip.rate, kRawStreamRate);
  EXPECT_EQ(clip.Duration(), 0.0f);
  StartClipOutput(clip, 1.0, 0.0, 0);
  // Starting fills two buffers before the device has pulled anything.
  EXPECT_EQ(feed.calls, 2);
  // Each buffer holds 2048 frames at 22050 Hz: 4096 frames at the device's rate.
  PlayedSound played = output.Pull(4096 * 5);
  EXPECT_TRUE(clip.IsPlaying());
  // Five buffers' worth was played and each was refilled: 2 + 5 = 7 calls.
  EXPECT_EQ(feed.calls, 2 + 5);
  // The limit of 5000 lies under the constant 6000, so even two quiet frames in a row would be
  // found.
  EXPECT_EQ(FindSilence(played, 0, 2, 5000), -1);
}

}  // namespace

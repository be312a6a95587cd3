/*
 * Checks how sound requests are mixed into 16-bit stereo frames and when a request counts as
 * finished. The mixer cases fill a SoundRequest over local samples, submit it, pull an exact
 * number of frames by hand and compare them with values worked out from the input. The mixer
 * reports back by writing done and framesPlayed into the request, so a request has to outlive its
 * playing. The last two cases use the process-wide sound device instead, and close it so that the
 * next open can succeed.
 */
#include "platform/sound_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/fail_on_demand.h"
#include "platform/sound_device.h"

namespace {

// Output rate of every Mix and default rate of a request, so by default one source frame gives one
// output frame and no resampling blurs the comparison.
constexpr int32_t kRate = 8000;

// A nonzero step makes neighbouring frames differ, so a shift by one frame shows up; step 0 gives
// a constant level. The narrowing cast means the last value must still fit 16 bits: Ramp(100,
// -5000, 100) ends at 4900.
std::vector<int16_t> Ramp(int32_t frames, int16_t start, int16_t step) {
  std::vector<int16_t> out;
  for (int32_t i = 0; i < frames; ++i) out.push_back(int16_t(start + i * step));
  return out;
}

// The length is in bytes, two per sample, so 100 samples give 200. Only a pointer is stored: the
// vector must neither die nor grow while the request plays. Volume, position, link and repeat keep
// what the request already had.
void Describe(SoundRequest& request, const std::vector<int16_t>& samples, int32_t type,
              uint32_t frequency = kRate) {
  request.data = samples.data();
  request.length = uint32_t(samples.size() * 2);
  request.type = type;
  request.frequency = frequency;
}

// The result is interleaved: frame i has its left side at 2 * i and its right side at 2 * i + 1.
// Each call moves the voices on, so a second call continues where the first stopped.
std::vector<int16_t> Mix(SoundMixer& mixer, int32_t frames) {
  std::vector<int16_t> out(size_t(frames) * 2);
  mixer.Mix(out.data(), frames, kRate);
  return out;
}

struct WakeCounter {
  int wakes = 0;
  // Static, with the counter passed as an untyped pointer, to fit the plain function and argument
  // that SetWake takes.
  static void Wake(void* self) { ++static_cast<WakeCounter*>(self)->wakes; }
};

TEST(SoundMixer, MonoAtTheOutputRatePlaysAsItIsOnBothSides) {
  SoundMixer mixer;
  WakeCounter counter;
  mixer.SetWake(WakeCounter::Wake, &counter);
  std::vector<int16_t> samples = Ramp(100, -5000, 100);
  SoundRequest request;
  Describe(request, samples, kSoundMono16);
  mixer.Submit(&request);
  EXPECT_FALSE(request.done);
  // Twenty frames more than the request holds, so its end falls inside this call and the rest must
  // be silence.
  std::vector<int16_t> out = Mix(mixer, 120);
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(out[2 * i], samples[i]) << i;
    ASSERT_EQ(out[2 * i + 1], samples[i]) << i;
  }
  for (int i = 100; i < 120; ++i) EXPECT_EQ(out[2 * i], 0);
  EXPECT_TRUE(request.done);
  EXPECT_EQ(request.framesPlayed, 100u);
  EXPECT_EQ(counter.wakes, 1);
  EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST(SoundMixer, UnsignedEightBitSamplesAreMadeSigned) {
  struct Case {
    uint8_t in;
    int16_t out;
  };
  // The expected value is (in - 128) * 256, so 255 gives 127 * 256 = 32512 and never reaches
  // 32767.
  const Case cases[] = {{128, 0}, {0, -32768}, {255, 32512}, {129, 256}};
  for (const Case& c : cases) {
    SoundMixer mixer;
    uint8_t bytes[2] = {c.in, c.in};
    SoundRequest request;
    request.data = bytes;
    request.length = 2;
    request.type = kSoundStereo8;
    request.frequency = kRate;
    mixer.Submit(&request);
    std::vector<int16_t> out = Mix(mixer, 1);
    EXPECT_EQ(out[0], c.out) << int(c.in);
    EXPECT_EQ(out[1], c.out) << int(c.in);
  }
}

TEST(SoundMixer, LinkedRequestsPlayBackToBackWithoutAGap) {
  SoundMixer mixer;
  std::vector<int16_t> first = Ramp(64, 100, 10), second = Ramp(64, 2000, -10);
  SoundRequest a, b;
  Describe(a, first, kSoundMono16);
  Describe(b, second, kSoundMono16);
  b.link = &a;
  mixer.Submit(&a);
  mixer.Submit(&b);
  // The linked request waits behind the first on the same voice instead of taking a second one.
  EXPECT_EQ(mixer.ActiveVoices(), 1);
  // One call covers both requests, so the change happens in mid-buffer: frame 63 is 730, the last
  // of a, and frame 64 is 2000, the first of b.
  std::vector<int16_t> out = Mix(mixer, 128);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(out[2 * i], first[i]) << i;
  for (int i = 0; i < 64; ++i) ASSERT_EQ(out[2 * (64 + i)], second[i]) << i;
  EXPECT_TRUE(a.done);
  EXPECT_TRUE(b.done);
}

TEST(SoundMixer, ALinkToAFinishedRequestPlaysAtOnce) {
  SoundMixer mixer;
  std::vector<int16_t> samples = Ramp(8, 1000, 0);
  SoundRequest a, b;
  Describe(a, samples, kSoundMono16);
  Describe(b, samples, kSoundMono16);
  mixer.Submit(&a);
  Mix(mixer, 8);
  ASSERT_TRUE(a.done);
  // Since a is already done, there is nothing left to wait for, and the link must not hold b back.
  b.link = &a;
  mixer.Submit(&b);
  EXPECT_EQ(Mix(mixer, 1)[0], 1000);
}

TEST(SoundMixer, ResamplingKeepsPitchAndLength) {
  SoundMixer mixer;
  std::vector<int16_t> tone;
  const double hertz = 500.0;
  // One second of tone at 4000 Hz, which fills 8000 output frames once resampled.
  for (int i = 0; i < kRate / 2; ++i)
    tone.push_back(int16_t(10000 * std::sin(2 * M_PI * hertz * i / (kRate / 2))));
  SoundRequest request;
  Describe(request, tone, kSoundMono16, kRate / 2);
  mixer.Submit(&request);
  // Stops 4 output frames, or 2 source frames, short of the end, so the request must still be
  // open.
  std::vector<int16_t> out = Mix(mixer, kRate - 4);
  EXPECT_FALSE(request.done);
  int crossings = 0;
  // Counts upward zero crossings, one per cycle, so about 500 in a second; wrong pitch would
  // change the count.
  for (int i = 1; i < kRate - 4; ++i) crossings += out[2 * (i - 1)] < 0 && out[2 * i] >= 0;
  EXPECT_NEAR(crossings, int(hertz), 2);
  Mix(mixer, 8);
  EXPECT_TRUE(request.done);
  // Counted in source frames: 4000, although 8000 output frames were made from them.
  EXPECT_EQ(request.framesPlayed, uint64_t(kRate / 2));
}

TEST(SoundMixer, PanLawKeepsTheCentreFullAndFadesTheFarSide) {
  struct Case {
    int32_t position;
    int32_t left, right;
  };
  // Gains are fixed point with 0x10000 as full. The near side stays full while the far side falls
  // in a straight line: at 0x4000, halfway from left to centre, the right gain is 0x8000.
  // Positions beyond either end act as that end.
  const Case cases[] = {
      {kSoundLeft, 0x10000, 0},  {0x4000, 0x10000, 0x8000}, {kSoundCentre, 0x10000, 0x10000},
      {0xC000, 0x8000, 0x10000}, {kSoundRight, 0, 0x10000}, {-5, 0x10000, 0},
      {0x20000, 0, 0x10000}};
  for (const Case& c : cases) {
    SoundPanGains gains = PanGains(c.position);
    EXPECT_EQ(gains.left, c.left) << c.position;
    EXPECT_EQ(gains.right, c.right) << c.position;
  }
  SoundMixer mixer;
  std::vector<int16_t> samples = Ramp(4, 8000, 0);
  SoundRequest request;
  Describe(request, samples, kSoundMono16);
  request.volume = kSoundFullVolume / 2;
  request.position = 0xC000;
  mixer.Submit(&request);
  std::vector<int16_t> out = Mix(mixer, 1);
  // Half volume makes 8000 into 4000, and the position halves the left side again to 2000.
  EXPECT_EQ(out[0], 2000);
  EXPECT_EQ(out[1], 4000);
}

TEST(SoundMixer, LoudVolumesAndTheSumSaturate) {
  SoundMixer mixer;
  std::vector<int16_t> loud = {30000, -30000}, soft = {100, -100};
  SoundRequest a, b, c;
  Describe(a, loud, kSoundStereo16);
  Describe(b, loud, kSoundStereo16);
  Describe(c, soft, kSoundStereo16);
  c.volume = 0x7FFFFFFF;
  mixer.Submit(&a);
  mixer.Submit(&b);
  std::vector<int16_t> out = Mix(mixer, 1);
  // The sum, 30000 + 30000 = 60000, must be clamped; wrapped to 16 bits it would come out
  // negative.
  EXPECT_EQ(out[0], 32767);
  EXPECT_EQ(out[1], -32768);
  // Both loud requests ended after their single frame, so c plays alone. Its 100 times 0x7FFFFFFF
  // does not fit 32 bits, and the sign must survive the scaling.
  mixer.Submit(&c);
  out = Mix(mixer, 1);
  EXPECT_EQ(out[0], 32767);
  EXPECT_EQ(out[1], -32768);
}

TEST(SoundMixer, AbortDropsTheQueueAtOnce) {
  SoundMixer mixer;
  std::vector<int16_t> samples = Ramp(100, 3000, 0);
  SoundRequest a, b;
  Describe(a, samples, kSoundMono16);
  Describe(b, samples, kSoundMono16);
  b.link = &a;
  mixer.Submit(&a);
  mixer.Submit(&b);
  Mix(mixer, 10);
  // Done is set by Abort itself, without another Mix, and only a leaves the queue.
  mixer.Abort(&a);
  EXPECT_TRUE(a.done);
  EXPECT_EQ(Mix(mixer, 1)[0], 3000);  // b moves up and plays from its start
  mixer.Abort(&b);
  EXPECT_TRUE(b.done);
  EXPECT_EQ(Mix(mixer, 1)[0], 0);
  EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST(SoundMixer, ARepeatingRequestLoopsWithoutAGapAndTakesItsNextLevelsPerPass) {
  SoundMixer mixer;
  WakeCounter counter;
  mixer.SetWake(WakeCounter::Wake, &counter);
  std::vector<int16_t> samples = Ramp(10, 1000, 100);
  SoundRequest request;
  Describe(request, samples, kSoundMono16);
  request.repeat = true;
  mixer.Submit(&request);
  // Called after Submit, so the pass already begun keeps full volume and the new levels start with
  // the second pass.
  mixer.SetRepeatLevels(&request, kSoundFullVolume / 2, kSoundCentre);
  std::vector<int16_t> out = Mix(mixer, 25);
  for (int i = 0; i < 10; ++i) ASSERT_EQ(out[2 * i], samples[i]) << i;
  // Frame 13, for example, is samples[3] / 2 = 650.
  for (int i = 10; i < 25; ++i) ASSERT_EQ(out[2 * i], samples[i % 10] / 2) << i;
  EXPECT_FALSE(request.done);
  EXPECT_EQ(request.framesPlayed, 25u);
  // One wake per completed pass: 25 frames over 10 samples complete two, while done stays false.
  EXPECT_EQ(counter.wakes, 2);
  mixer.Abort(&request);
  EXPECT_TRUE(request.done);
}

TEST(SoundMixer, AShortRepeatingRequestSteppedPastManyPassesCountsThemAll) {
  SoundMixer mixer;
  std::vector<int16_t> samples = {1234};
  SoundRequest request;
  // At 1000 times the output rate, each output frame steps over 1000 passes of the single sample;
  // the count must include them all, not one per step.
  Describe(request, samples, kSoundMono16, kRate * 1000u);
  request.repeat = true;
  mixer.Submit(&request);
  std::vector<int16_t> out = Mix(mixer, 64);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(out[2 * i], 1234) << i;
  EXPECT_EQ(request.framesPlayed, 64u * 1000u);
}

TEST(SoundMixer, RequestsWithNothingToPlayOrNoPlaceAreDoneAtOnce) {
  SoundMixer mixer;
  std::vector<int16_t> samples = Ramp(4, 1, 0);
  SoundRequest empty, silentRate;
  Describe(empty, {}, kSoundMono16);
  Describe(silentRate, samples, kSoundMono16, 0);
  mixer.Submit(&empty);
  mixer.Submit(&silentRate);
  EXPECT_TRUE(empty.done);
  EXPECT_TRUE(silentRate.done);
  // One request more than there are voices. The vector has its full size from the start, so the
  // addresses given to Submit stay valid.
  std::vector<SoundRequest> many(SoundMixer::kVoices + 1);
  for (SoundRequest& r : many) {
    Describe(r, samples, kSoundMono16);
    mixer.Submit(&r);
  }
  EXPECT_EQ(mixer.ActiveVoices(), SoundMixer::kVoices);
  // The request that found no voice is marked done, so a caller waiting for it is not stuck.
  EXPECT_TRUE(many.back().done);
  mixer.Clear();
  EXPECT_TRUE(many.front().done);
  EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST(SoundDevice, FailsOnDemandAndOpensTheDriverOfTheEnvironment) {
  SetPlatformFailure(PlatformCall::kAudio, true);
  EXPECT_EQ(OpenSoundDevice(nullptr, nullptr), -1);
  EXPECT_EQ(SoundDeviceRate(), 0);
  ClearPlatformFailures();
  // SDL's dummy driver opens without sound hardware.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(OpenSoundDevice(nullptr, nullptr), 0);
  EXPECT_GT(SoundDeviceRate(), 0);
  EXPECT_STREQ(SoundDeviceDriver(), "dummy");
  EXPECT_EQ(OpenSoundDevice(nullptr, nullptr), -1);  // one device
  CloseSoundDevice();
  EXPECT_EQ(SoundDeviceRate(), 0);
}

TEST(SoundDevice, AManualDeviceIsPulledByItsTest) {
  // Must come before the open, which then takes this rate and driver; frames are made when
  // PullSoundDevice asks for them.
  UseManualSoundDevice(kRate);
  ASSERT_EQ(OpenSoundDevice(nullptr, nullptr), 0);
  EXPECT_EQ(SoundDeviceRate(), kRate);
  EXPECT_STREQ(SoundDeviceDriver(), "manual");
  std::vector<int16_t> samples = Ramp(2, 700, 0);
  SoundRequest request;
  Describe(request, samples, kSoundMono16);
  SendSoundRequest(&request);
  EXPECT_FALSE(CheckSoundRequest(&request));
  EXPECT_EQ(SoundDeviceActiveVoices(), 1);
  int16_t out[6];
  PullSoundDevice(out, 3);
  EXPECT_EQ(out[0], 700);
  // Index 4 is the left side of the third frame, one past the two samples, hence silent.
  EXPECT_EQ(out[4], 0);
  EXPECT_TRUE(CheckSoundRequest(&request));
  CloseSoundDevice();
}

}  // namespace

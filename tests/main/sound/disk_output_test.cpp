// The whole road to a real SDL device: the disk driver writes what the device plays to a file,
// and the sounds are found in it by their onsets. The game thread paces itself in real time, so
// where a sound lands varies by milliseconds; what is checked is what each sound sounds like.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <thread>

#include "main/sound/music_player.h"
#include "main/sound/sound_channel.h"
#include "main/sound/sound_task.h"
#include "tests/support/ogg_writer.h"
#include "tests/support/sound_rig.h"
#include "tests/support/wav_writer.h"

namespace {

constexpr double kAmplitude = 0.5;
constexpr double kLoopSeconds = 0.2;
// Only the click (24576) passes this; the tones stay at or below 16384.
constexpr int32_t kClickLevel = 20000;
const double kFull = kAmplitude * 32767 / std::sqrt(2.0);

std::string Tone(double hertz, double seconds) {
  return WavOf(1, 22050, 16, ToneSamples(1, 16, 22050, hertz, seconds, kAmplitude));
}

std::string Click(int rate, double seconds) {
  std::string samples(size_t(seconds * rate) * 2, '\0');
  for (int i = 0; i < 40; ++i) samples[2 * i + 1] = char(0x60);
  return WavOf(1, rate, 16, samples);
}

SoundViewPoint ScreenPoint(const Vec3& position) { return {position.x, position.y, 0.0f, 0.0f}; }

// Logic ticks at about 30 a second, each ending with UpdateSounds, as the main loop runs them.
void Ticks(
    int count, const std::function<void()>& each = [] {}) {
  for (int i = 0; i < count; ++i) {
    each();
    UpdateSounds();
    std::this_thread::sleep_for(std::chrono::milliseconds(33));
  }
}

class DiskOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
    SetSoundProjection(ScreenPoint);
  }
  void TearDown() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }

  TempDir dir_;
  std::string output_ = dir_.File("out.raw");
};

TEST_F(DiskOutput, SoundsLoopsMusicAndVoicesAsTheyAreHeard) {
  SoundDataFiles files({{"low.wav", Tone(440, 0.25)},
                        {"high.wav", Tone(880, 0.25)},
                        {"loop.wav", Click(44100, kLoopSeconds)}},
                       {{"first.ogg", OggTone(1, 22050, 500, 3.0, kAmplitude)},
                        {"second.ogg", OggTone(1, 22050, 750, 3.0, kAmplitude)},
                        {"line.ogg", OggTone(1, 22050, 660, 2.0, kAmplitude)}});
  ASSERT_EQ(StartSoundTask(), 1);
  const int32_t rate = SoundOutputRate();
  StartSound("low", ZeroVec3, 0.5f);
  Ticks(12);
  StartSound("high", {760, 240, 1}, 1.0f);  // 440 pixels right: volume 0.64, pan 0.8
  Ticks(12);
  const int owner = 0;
  Ticks(36, [&] { KeepLoopingSound("loop", &owner, ZeroVec3, 1.0f); });
  Ticks(6);
  TheMusicPlayer.PlayByName("first", 1, 0.0f);
  TheMusicPlayer.Play(2, "second", 0);
  Ticks(15);
  TheMusicPlayer.SelectSlot(2, 30);
  Ticks(20);
  TheMusicPlayer.Pause();
  Ticks(3);
  TheMusicPlayer.PlayVoice("line.wav");
  Ticks(15);
  TheMusicPlayer.SkipVoice();
  Ticks(30);
  TheMusicPlayer.StopAll();
  StopSoundTask();
  const auto written = std::filesystem::file_size(output_);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(std::filesystem::file_size(output_), written) << "nothing after StopSoundTask";

  const PlayedSound played = ReadDiskOutput(output_, rate);
  const int64_t quiet = played.FramesOf(0.05);
  // The centred tone at half volume.
  const int64_t low = FindOnset(played, 0);
  ASSERT_GE(low, 0);
  const SoundLevels lowLevels = LevelsOf(played, low + 100, played.FramesOf(0.2));
  EXPECT_NEAR(lowLevels.left, 0.5 * kFull, 0.03 * kFull);
  EXPECT_NEAR(Balance(lowLevels), 0.5, 0.01);
  EXPECT_NEAR(PitchOf(played, low, played.FramesOf(0.24)), 440, 3);
  // The tone to the right: the near side at 0.64, the far side at 0.2 of it.
  const int64_t high = FindOnset(played, FindSilence(played, low, quiet));
  ASSERT_GT(high, low);
  const SoundLevels highLevels = LevelsOf(played, high + 100, played.FramesOf(0.2));
  EXPECT_NEAR(highLevels.right, 0.64 * kFull, 0.03 * kFull);
  EXPECT_NEAR(highLevels.left / highLevels.right, 0.2, 0.01);
  EXPECT_NEAR(PitchOf(played, high, played.FramesOf(0.24)), 880, 5);
  // The looping click, one period apart, without a gap, then stopped.
  const int64_t loop = FindOnset(played, FindSilence(played, high, quiet), kClickLevel);
  ASSERT_GT(loop, high);
  int64_t previous = loop, passes = 1;
  for (int64_t at = FindOnset(played, loop + 100, kClickLevel); at >= 0 && at - previous < rate;
       at = FindOnset(played, at + 100, kClickLevel)) {
    EXPECT_NEAR(at - previous, played.FramesOf(kLoopSeconds), 2) << "pass " << passes;
    previous = at;
    ++passes;
  }
  EXPECT_GE(passes, 5);
  // The music: the first track at full level until the switch, then the second.
  const int64_t music = FindOnset(played, previous + played.FramesOf(kLoopSeconds));
  ASSERT_GT(music, previous);
  EXPECT_NEAR(PitchOf(played, music, played.FramesOf(0.4)), 500, 5);
  int64_t switched = music;
  while (switched < played.Frames() && PitchOf(played, switched, played.FramesOf(0.05)) < 625)
    switched += played.FramesOf(0.01);
  ASSERT_LT(switched, played.Frames());
  EXPECT_NEAR(LevelsOf(played, switched - played.FramesOf(0.2), played.FramesOf(0.2)).left, kFull,
              0.05 * kFull);
  EXPECT_NEAR(PitchOf(played, switched + played.FramesOf(0.05), played.FramesOf(0.3)), 750, 5);
  EXPECT_NEAR(LevelsOf(played, switched + played.FramesOf(0.05), played.FramesOf(0.3)).left, kFull,
              0.05 * kFull);
  // The voice line after the pause, faded out once skipped.
  const int64_t paused = FindSilence(played, switched, quiet);
  const int64_t voice = FindOnset(played, paused);
  ASSERT_GT(voice, paused);
  EXPECT_NEAR(PitchOf(played, voice, played.FramesOf(0.3)), 660, 5);
  EXPECT_NEAR(LevelsOf(played, voice + 100, played.FramesOf(0.3)).left, kFull, 0.05 * kFull);
  const int64_t gone = FindSilence(played, voice, quiet);
  ASSERT_GT(gone, voice);
  EXPECT_LT(played.SecondsOf(gone - voice), 1.9);  // ended before the line's own end
  EXPECT_EQ(FindOnset(played, gone), -1);
}

}  // namespace

/*
 * Checks sound channels by the state they leave in the channel table and by the samples that a
 * sound task yields when a test pulls it by hand. A started sound takes a channel if it can be
 * heard, plays as the task is pulled, and gives the channel back at an update after its end.
 * Looping sounds last as long as their owner keeps asking for them. The table, the playing count,
 * the tunables and the projection are global, so the order of start, pull and update matters, and
 * what one step leaves running affects the next.
 */
#include "main/sound/sound_channel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/startup_globals.h"
#include "main/sound/sound_clip.h"
#include "main/sound/sound_effects.h"
#include "main/sound/sound_task.h"
#include "main/utility/adjust/adjustable.h"
#include "tests/support/sound_rig.h"
#include "tests/support/wav_writer.h"

namespace {

constexpr double kAmplitude = 0.5;
// The RMS level of a full-volume tone: 0.5 x 32767 / 1.414, about 11585.
const double kToneLevel = kAmplitude * 32767 / std::sqrt(2.0);

// Walks the linked list to the first tunable of that name and sets it from text. FAIL returns from
// this helper only, so the calling test runs on, marked as failed.
void SetTunable(const char* name, const char* value) {
  for (Adjustable* tunable = TunableList; tunable != nullptr; tunable = tunable->older)
    if (strcmp(tunable->name, name) == 0) {
      char error[16] = "";
      tunable->SetFromText(value, error);
      return;
    }
  FAIL() << name;
}

// The listener's view for these tests: a position's x and y are its screen point, and the view
// scrolls by `scroll`.
float scroll = 0.0f;
SoundViewPoint ScreenPoint(const Vec3& position) { return {position.x, position.y, scroll, 0.0f}; }

class SoundChannels : public ::testing::Test {
 protected:
  // The expected volumes and pans are worked out from these four values, so they are set here
  // instead of relying on the defaults.
  void SetUp() override {
    SetTunable("sound_volume_start", "200");
    SetTunable("sound_volume_falloff", "0.0015");
    SetTunable("sound_pan_start", "40");
    SetTunable("sound_pan_factor", "0.002");
    scroll = 0.0f;
    SetSoundProjection(ScreenPoint);
  }
};

TEST_F(SoundChannels, VolumeAndPanFollowTheScreenOffset) {
  struct Case {
    const char* what;
    Vec3 at;
    float scrollX;
    float volume, pan;
  };
  const Case cases[] = {
      {"the origin keeps its base volume", {0, 0, 0}, 0, 0.7f, 0.0f},
      {"near the centre", {350, 240, 5}, 0, 1.0f, 0.0f},
      {"inside the pan start", {280, 400, 5}, 0, 1.0f, 0.0f},
      {"to the right", {760, 240, 5}, 0, 0.64f, 0.8f},
      {"far to the right", {1320, 240, 5}, 0, 0.0f, 0.8f},
      {"to the left", {-120, 240, 5}, 0, 0.64f, -0.8f},
      {"a little right", {460, 240, 5}, 0, 1.0f, 0.2f},
      {"below", {320, 740, 5}, 0, 0.55f, 0.0f},
      {"scrolled to it", {420, 240, 5}, 100, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    scroll = c.scrollX;
    // The starting values show what is overwritten: the origin keeps the 0.7 and only has its pan
    // set to 0, while other positions replace both.
    float volume = 0.7f, pan = 1.0f;
    ComputeSoundVolumePan(c.at, &volume, &pan);
    EXPECT_NEAR(volume, c.volume, 1e-5) << c.what;
    EXPECT_NEAR(pan, c.pan, 1e-5) << c.what;
  }
  // Comparisons with NaN are false, so a plain range check could let it through; the result has to
  // be silence in the centre.
  SetSoundProjection([](const Vec3&) { return SoundViewPoint{NAN, NAN, 0, 0}; });
  float volume = 1.0f, pan = 0.0f;
  ComputeSoundVolumePan({1, 2, 3}, &volume, &pan);
  EXPECT_EQ(volume, 0.0f);
  EXPECT_EQ(pan, 0.0f);
}

class PlayingChannels : public SoundChannels {
 protected:
  static std::string Tone(double seconds) {
    return WavOf(1, kManualRate, 16, ToneSamples(1, 16, kManualRate, 441.0, seconds, kAmplitude));
  }
  // A loud click, then silence: each pass of a loop shows as an onset.
  static std::string Click(double seconds) {
    std::string samples(size_t(seconds * kManualRate) * 2, '\0');
    // Samples are little-endian, so this sets the high byte: 0x6000 is 24576, far above the onset
    // threshold of 10000 used below.
    for (int i = 0; i < 40; ++i) samples[2 * i + 1] = char(0x60);
    return WavOf(1, kManualRate, 16, samples);
  }
  // Declared before the task, so the files exist when it is built and outlast it.
  SoundDataFiles files{{{"miss01.wav", Tone(0.2)},
                        {"long.wav", Tone(5.0)},
                        {"weapons\\satelite_rocket.wav", Tone(0.2)},
                        {"loop.wav", Click(0.1)}}};
  ManualSoundTask task;
};

TEST_F(PlayingChannels, AnUnpositionedSoundPlaysAtItsBaseVolumeTimesTheEffectsVolume) {
  for (double effects : {1.0, 0.5}) {
    SetSfxVolume(effects);
    EXPECT_EQ(StartSound("miss01", ZeroVec3, 0.5f), 0);
    PlayedSound played = task.PullSeconds(0.2);
    // The level is measured over 0.19 of the 0.2 seconds, which keeps the tone's end out of it.
    // With effects at 0.5 the expected level is 0.25 x 11585, about 2896.
    SoundLevels levels = LevelsOf(played, 0, played.FramesOf(0.19));
    EXPECT_NEAR(levels.left, 0.5 * effects * kToneLevel, 0.01 * kToneLevel) << effects;
    EXPECT_NEAR(Balance(levels), 0.5, 0.001) << effects;
    task.PullSeconds(0.05);
    UpdateSounds();
    EXPECT_EQ(TableChannel(0).clip, nullptr) << "freed at the first update after its end";
  }
  EXPECT_EQ(SoundPlayingCount, 0);
}

TEST_F(PlayingChannels, NamesWithADotAreLookedUpAsTheyAre) {
  struct Case {
    const char* name;
    bool loads;
  };
  const Case cases[] = {{"weapons\\satelite_rocket.wav", true},
                        {"MISS01", true},
                        {"miss01.WAV", true},
                        {"miss01.ogg", false},
                        {"loop", true}};
  for (const Case& c : cases) {
    int index = StartSound(c.name, ZeroVec3, 1.0f);
    ASSERT_GE(index, 0) << c.name;
    ASSERT_NE(TableChannel(index).clip, nullptr) << c.name;
    // A name that finds no file still takes a channel, holding a clip that is not loaded. A name
    // without a dot gets ".wav", and case does not matter.
    EXPECT_EQ(TableChannel(index).clip->Loaded(), c.loads) << c.name;
    StopAllSounds();
  }
}

TEST_F(PlayingChannels, AMissingSoundCountsForOneTick) {
  EXPECT_EQ(StartSound("nothing", ZeroVec3, 1.0f), 0);
  EXPECT_EQ(SoundPlayingCount, 1);
  UpdateSounds();
  EXPECT_EQ(SoundPlayingCount, 0);
  EXPECT_EQ(TableChannel(0).clip, nullptr);
  EXPECT_EQ(TableChannel(0).finished, 1);
}

TEST_F(PlayingChannels, ADistantSoundTakesNoChannel) {
  // The result is 0 although no channel was taken: at 4680 pixels from the centre the volume is 0.
  // Only -1 means that the table was full.
  EXPECT_EQ(StartSound("miss01", {5000, 240, 1}, 1.0f), 0);
  EXPECT_EQ(TableChannel(0).clip, nullptr);
  EXPECT_EQ(SoundPlayingCount, 0);
  EXPECT_EQ(FindOnset(task.PullSeconds(0.1), 0), -1);
}

TEST_F(PlayingChannels, TheSeventeenthSoundFindsNoChannel) {
  for (int i = 0; i < kSoundTableChannels; ++i) EXPECT_EQ(StartSound("long", ZeroVec3, 0.2f), i);
  // A louder sound does not push out a quieter one.
  EXPECT_EQ(StartSound("long", ZeroVec3, 1.0f), -1);
  EXPECT_EQ(SoundPlayingCount, kSoundTableChannels);
  StopAllSounds();
  EXPECT_EQ(SoundPlayingCount, 0);
}

// This channel is outside the table but shares the playing count, so a restart must give back the
// old sound's count exactly once.
TEST_F(PlayingChannels, AStartOnABusyChannelFreesTheOldSoundOnce) {
  SoundChannel channel;
  channel.Start("long", ZeroVec3, 1.0f, 0);
  channel.Start("miss01", ZeroVec3, 1.0f, 0);
  EXPECT_EQ(SoundPlayingCount, 1);
  channel.Start("miss01", {9000, 0, 1}, 1.0f, 0);  // too far: nothing plays, nothing counted
  EXPECT_EQ(channel.clip, nullptr);
  EXPECT_EQ(SoundPlayingCount, 0);
}

// One logic tick of an owner that keeps its loop alive: the refresh, the update, a tick of sound.
PlayedSound Tick(ManualSoundTask& task, const void* owner, bool refresh) {
  if (refresh) KeepLoopingSound("loop", owner, ZeroVec3, 1.0f);
  UpdateSounds();
  return task.Pull(kManualRate / 30);
}

TEST_F(PlayingChannels, ALoopingSoundLivesWhileItsOwnerRefreshesIt) {
  // The owner is known by its address; the value behind it is not used.
  const int owner = 0;
  const int index = KeepLoopingSound("loop", &owner, ZeroVec3, 1.0f);
  ASSERT_EQ(index, 0);
  PlayedSound played = task.Pull(0);
  for (int tick = 0; tick < 30; ++tick) played.Append(Tick(task, &owner, true));
  // Thirty ticks make one second, or ten passes of the 0.1 second loop. Nine are checked, and an
  // onset at each exact multiple shows that refreshing does not restart the sound.
  const int64_t period = played.FramesOf(0.1);
  for (int pass = 0; pass < 9; ++pass)
    EXPECT_EQ(FindOnset(played, pass * period, 10000), pass * period) << pass;
  EXPECT_EQ(KeepLoopingSound("loop", &owner, ZeroVec3, 1.0f), index);
  // Not refreshed, it is stopped by the third update and freed by the next.
  for (int tick = 0; tick < 2; ++tick) Tick(task, &owner, false);
  EXPECT_TRUE(TableChannel(index).clip->IsPlaying());
  Tick(task, &owner, false);
  task.Settle();
  EXPECT_FALSE(TableChannel(index).clip->IsPlaying());
  EXPECT_EQ(FindOnset(task.PullSeconds(0.2), 0), -1);
  UpdateSounds();
  EXPECT_EQ(TableChannel(index).clip, nullptr);
  // Refreshed again, it starts from the beginning of its sample.
  KeepLoopingSound("loop", &owner, ZeroVec3, 1.0f);
  EXPECT_EQ(FindOnset(task.PullSeconds(0.05), 0, 10000), 0);
}

TEST_F(PlayingChannels, AnEndlessLoopFollowsTheViewAndTheEffectsVolume) {
  const int owner = 0;
  SetSfxVolume(0.5);
  KeepLoopingSound("loop", &owner, {320, 240, 1}, 1.0f);
  Tick(task, &owner, true);
  EXPECT_DOUBLE_EQ(TableChannel(0).clip->volume, 0.5);
  // The screen x becomes 320 + 440 = 760, the same place as "to the right" above.
  scroll = -440;  // the emitter now lies 440 pixels right of the centre
  Tick(task, &owner, true);
  EXPECT_NEAR(TableChannel(0).clip->volume, 0.5 * 0.64, 1e-6);
  EXPECT_NEAR(TableChannel(0).clip->pan, 0.8, 1e-6);
  PlayedSound played = task.PullSeconds(0.3);
  // The search skips the first 0.1 seconds and uses a lower threshold, as the click is now at
  // about a third of its level. Thirty frames stay inside the 40-sample click.
  SoundLevels click = LevelsOf(played, FindOnset(played, played.FramesOf(0.1), 3000), 30);
  EXPECT_NEAR(click.left / click.right, 0.2, 0.02);  // the far side at 1 - 0.8 of the near
  StopAllSounds();
}

TEST_F(PlayingChannels, StopSoundsOfTouchesOnlyThatOwner) {
  // Both hold 0, but their addresses differ, so the same sound gets a channel for each.
  const int a = 0, b = 0;
  KeepLoopingSound("loop", &a, ZeroVec3, 1.0f);
  KeepLoopingSound("loop", &b, ZeroVec3, 1.0f);
  StopSoundsOf(&a);
  EXPECT_EQ(TableChannel(0).clip, nullptr);
  EXPECT_NE(TableChannel(1).clip, nullptr);
  StopAllSounds();
}

TEST_F(PlayingChannels, StopAllSoundsAlsoStopsTheObjectsOwnLoops) {
  SoundChannel own;  // one of a game object's 16
  own.Start("loop", ZeroVec3, 1.0f, 1);
  StartSound("long", ZeroVec3, 1.0f);
  EXPECT_NE(FindOnset(task.PullSeconds(0.05), 0), -1);
  StopAllSounds();
  EXPECT_EQ(TableChannel(0).clip, nullptr);
  task.Settle();
  // A table channel is freed at once, but a channel owned elsewhere is just silenced and keeps its
  // clip until its own Update.
  EXPECT_FALSE(own.clip->IsPlaying());
  EXPECT_EQ(FindOnset(task.PullSeconds(0.3), 0), -1);
  own.Update();
  EXPECT_EQ(own.clip, nullptr);
  EXPECT_EQ(own.finished, 1);
  EXPECT_EQ(SoundPlayingCount, 0);
}

// Without sound the clip stays unloaded, yet the channel must still come free, or silent starts
// would fill the table.
TEST(SoundChannelsOff, WithSoundOffAStartedChannelIsFreedAtTheNextUpdate) {
  SoundAvailable = 0;
  EXPECT_EQ(StartSound("miss01", ZeroVec3, 1.0f), 0);
  ASSERT_NE(TableChannel(0).clip, nullptr);
  EXPECT_FALSE(TableChannel(0).clip->Loaded());
  UpdateSounds();
  EXPECT_EQ(TableChannel(0).clip, nullptr);
  EXPECT_EQ(SoundPlayingCount, 0);
}

}  // namespace

/*
 * Plays tones of known pitch through the global music player and judges it both by its slots and
 * counters and by the samples it puts out. Sound moves only when a test pulls it from the manual
 * task, and a change-over or a voice fade moves only with calls to Update, so tests interleave the
 * two to fix the timing. A track is put in a slot by PlayByName or Play, and SelectSlot then asks
 * for a change to another slot. The player, the voice clip and the volumes are globals, so a test
 * acts on shared state.
 */
#include "main/sound/music_player.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/startup_globals.h"
#include "main/sound/sound_clip.h"
#include "main/sound/sound_effects.h"
#include "main/utility/console/console.h"
#include "tests/support/ogg_writer.h"
#include "tests/support/sound_rig.h"

namespace {

// Share of full scale in every tone. The volume tests derive the expected RMS level of a sine from
// it: 0.4 * 32767 / sqrt(2) is about 9268.
constexpr double kAmplitude = 0.4;

DataFileFixtureEntry Track(const char* name, double hertz, double seconds = 2.0) {
  return {name, OggTone(1, 22050, hertz, seconds, kAmplitude)};
}

class Music : public ::testing::Test {
 protected:
  // Each track has its own pitch, so a measured pitch tells which one was heard. Declared before
  // the task, so the files outlive it when the fixture is destroyed.
  SoundDataFiles files{
      {},
      {Track("01_port.ogg", 300), Track("battle2.ogg", 500), Track("battle2_enemy.ogg", 700),
       Track("credits.ogg", 900), Track("line01.ogg", 600, 0.5), Track("line02.ogg", 800, 0.5)}};
  ManualSoundTask task;
  MusicPlayer& music = TheMusicPlayer;

  SoundClip* Slot(int slot) const { return music.slots[slot].clip; }
};

TEST_F(Music, ALevelTrackPlaysOnceAndIsNotRestartedByTheSameName) {
  music.PlayByName("01_port", 1, 0.0f);
  SoundClip* clip = Slot(0);
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(clip->IsPlaying());
  EXPECT_STREQ(music.slots[0].name, "01_port");
  EXPECT_EQ(music.fadeState, kMusicPlaying);
  PlayedSound played = task.PullSeconds(0.3);
  // The same name in other letters must count as the same track: the clip stays and its time runs
  // on to 0.6 s instead of starting again after the first 0.3 s.
  music.PlayByName("01_PORT", 1, 0.0f);
  EXPECT_EQ(Slot(0), clip);
  played.Append(task.PullSeconds(0.3));
  EXPECT_NEAR(clip->elapsed, 0.6, 0.05);
  EXPECT_NEAR(PitchOf(played, 0, played.Frames()), 300.0, 2.0);
  EXPECT_EQ(FindSilence(played, 100, 100), -1);
  EXPECT_EQ(Slot(1), nullptr);
}

TEST_F(Music, BattleMusicWaitsWithItsCompanionForTheEnemysTurn) {
  // One call fills two slots: the named track goes to slot 0 and starts, and the one with "_enemy"
  // added is loaded into slot 1 but not started.
  music.PlayByName("battle2", 1, 0.0f);
  ASSERT_NE(Slot(0), nullptr);
  ASSERT_NE(Slot(1), nullptr);
  EXPECT_TRUE(Slot(0)->IsPlaying());
  EXPECT_FALSE(Slot(1)->IsPlaying());
  EXPECT_STREQ(music.slots[1].name, "battle2_enemy");
  EXPECT_EQ(music.slots[1].once, 0);
  EXPECT_NEAR(PitchOf(task.PullSeconds(0.3), 0, 13000), 500.0, 2.0);
}

TEST_F(Music, AChangeOverLeavesInStepsSwitchesAndEnters) {
  struct Step {
    int32_t level, state, active;
  };
  // With a step of 30 the level falls from 100 to 70, 40 and 10. The next update only switches
  // slots and leaves the level at 10, three more raise it to 100, and an eighth returns the state
  // to playing.
  const Step steps30[] = {{70, 2, 0}, {40, 2, 0}, {10, 2, 0},  {10, 3, 1},
                          {40, 3, 1}, {70, 3, 1}, {100, 3, 1}, {100, 1, 1}};
  music.PlayByName("battle2", 1, 0.0f);
  music.SelectSlot(1, 30);
  for (const Step& step : steps30) {
    music.Update();
    EXPECT_EQ(music.changeOverLevel, step.level);
    EXPECT_EQ(music.fadeState, step.state);
    EXPECT_EQ(music.activeSlot, step.active);
  }
  EXPECT_FALSE(Slot(0)->IsPlaying());
  EXPECT_TRUE(Slot(1)->IsPlaying());
  struct Count {
    int32_t step, leaving, entering;
  };
  // With a step of 5, 18 updates go from 100 to 10 and one more switches, hence 19; the way up
  // takes the same. Steps of 0 and -4 act as 1: 90 updates and the switch make 91.
  for (const Count& c : {Count{5, 19, 19}, Count{0, 91, 91}, Count{-4, 91, 91}}) {
    // The target alternates because selecting the active slot starts no change-over. SelectSlot
    // sets the leaving state itself, which is what lets the counting loop begin.
    music.SelectSlot(music.activeSlot == 0 ? 1 : 0, c.step);
    int32_t updates = 0;
    while (music.fadeState == kMusicLeaving) ++updates, music.Update();
    EXPECT_EQ(updates, c.leaving) << c.step;
    updates = 0;
    while (music.fadeState == kMusicEntering) ++updates, music.Update();
    EXPECT_EQ(updates, c.entering) << c.step;
  }
}

TEST_F(Music, AChangeOverIsHeardAsASwitchAtFullVolume) {
  music.PlayByName("battle2", 1, 0.0f);
  task.PullSeconds(0.2);
  music.SelectSlot(1, 30);
  PlayedSound leaving;
  leaving.rate = task.rate();
  // These three updates take the level to 70, 40 and 10, yet the old track must still be heard at
  // full volume: the level times the change-over and does not scale the sound.
  for (int tick = 0; tick < 3; ++tick) {
    music.Update();
    leaving.Append(task.Pull(task.rate() / 30));
  }
  music.Update();  // the switch
  PlayedSound entering = task.PullSeconds(0.5);
  const double full = kAmplitude * 32767 / std::sqrt(2.0);
  EXPECT_NEAR(LevelsOf(leaving, 0, leaving.Frames()).left, full, 0.05 * full);
  EXPECT_NEAR(PitchOf(leaving, 0, leaving.Frames()), 500.0, 5.0);
  // The new track has to start within five frames of the switch, with nothing of the old one heard
  // before it.
  EXPECT_LE(FindOnset(entering, 0), 5);
  EXPECT_NEAR(LevelsOf(entering, 0, entering.Frames()).left, full, 0.05 * full);
  EXPECT_NEAR(PitchOf(entering, 0, entering.Frames()), 700.0, 5.0);
}

TEST_F(Music, SelectingSlotFourOrTheActiveOneNeverSwitches) {
  music.PlayByName("01_port", 1, 0.0f);
  // Set away from 100 by hand, so that the return to 100 can be seen although no change-over ran.
  music.changeOverLevel = 50;
  music.SelectSlot(4, 30);
  music.Update();
  EXPECT_EQ(music.fadeState, kMusicPlaying);
  EXPECT_EQ(music.changeOverLevel, 100);
  music.changeOverLevel = 50;
  music.SelectSlot(0, 30);
  EXPECT_EQ(music.changeOverLevel, 100);
  EXPECT_EQ(music.activeSlot, 0);
  EXPECT_TRUE(Slot(0)->IsPlaying());
}

TEST_F(Music, AScreenTrackPlaysInItsSlotAndTheMusicSwitchesBack) {
  music.PlayByName("01_port", 1, 0.0f);
  const int32_t saved = music.activeSlot;
  // Play only loads the slot; the track starts when the change-over reaches it. Eight updates at a
  // step of 30 complete one change-over.
  music.Play(2, "credits", 1);
  EXPECT_FALSE(Slot(2)->IsPlaying());
  music.SelectSlot(2, 30);
  for (int i = 0; i < 8; ++i) music.Update();
  EXPECT_EQ(music.activeSlot, 2);
  EXPECT_NEAR(PitchOf(task.PullSeconds(0.3), 0, 13000), 900.0, 3.0);
  music.SelectSlot(saved, 30);
  for (int i = 0; i < 8; ++i) music.Update();
  EXPECT_EQ(music.activeSlot, 0);
  EXPECT_FALSE(Slot(2)->IsPlaying());
  EXPECT_NEAR(Slot(0)->elapsed, 0.0, 0.05);  // a switch back restarts the track
}

TEST_F(Music, AMissingLevelTrackLeavesTheNextTrackFreeToPlay) {
  testing::internal::CaptureStderr();
  music.PlayByName("03_museum", 1, 0.0f);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: Could not open 03_museum.ogg\n");
  EXPECT_EQ(music.paused, 0);
  // The name stays in the slot even though its file could not be opened. A different name must
  // still replace it and play.
  EXPECT_STREQ(music.slots[0].name, "03_museum");
  music.PlayByName("01_port", 1, 0.0f);
  ASSERT_NE(Slot(0), nullptr);
  EXPECT_TRUE(Slot(0)->IsPlaying());
}

TEST_F(Music, ALongNameIsComparedAsTheSlotKeepsIt) {
  const std::string name(40, 'x');
  testing::internal::CaptureStderr();
  music.Play(3, name.c_str(), 0);
  // The slot keeps 31 characters, so both names are equal once cut and the second call finds its
  // track already there. The message shows all 40 characters, so the file is looked up by the
  // uncut name.
  music.Play(3, (name + "y").c_str(), 0);
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(errors, "ERROR: Could not open " + name + ".ogg\n");  // the second call did nothing
  EXPECT_EQ(strlen(music.slots[3].name), 31u);
}

TEST_F(Music, PauseAndResume) {
  music.PlayByName("01_port", 1, 0.0f);
  task.PullSeconds(0.2);
  music.Pause();
  EXPECT_FALSE(Slot(0)->IsPlaying());
  EXPECT_EQ(FindOnset(task.PullSeconds(0.1), 0), -1);
  music.Resume();
  EXPECT_EQ(music.paused, 0);
  EXPECT_TRUE(Slot(0)->IsPlaying());
  // Resuming starts the track from its beginning, not from the 0.2 s it had reached.
  EXPECT_NEAR(Slot(0)->elapsed, 0.0, 0.05);
  // With no sound available, Resume leaves the player marked as paused, although the flag was
  // clear just before.
  SoundAvailable = 0;
  music.Resume();
  EXPECT_EQ(music.paused, 1);
  SoundAvailable = 1;
}

TEST_F(Music, TheVolumeIsAbsoluteAndHeardFromTheNextBuffer) {
  // A low effects volume shows that music is not scaled by it: 50 must give 0.5, not 0.05.
  SetSfxVolume(0.1);
  music.SetVolume(50);
  music.PlayByName("01_port", 1, 0.0f);
  EXPECT_DOUBLE_EQ(Slot(0)->volume, 0.5);
  task.PullSeconds(0.2);
  music.SetVolume(150);
  EXPECT_EQ(music.musicVolume, 100);
  // Half a second is pulled so that the measured part, from 0.4 s on, lies behind the 0.38 s
  // already queued.
  PlayedSound played = task.PullSeconds(0.5);
  const double full = kAmplitude * 32767 / std::sqrt(2.0);
  // Two buffers of 0.19 s were queued at the old volume.
  EXPECT_NEAR(LevelsOf(played, played.FramesOf(0.4), played.FramesOf(0.1)).left, full, 0.05 * full);
}

TEST_F(Music, TheConsoleCommandsClampTheirValues) {
  struct Case {
    const char* command;
    const char* text;
    int32_t music;
    double effects;
  };
  // The rows run in order and each states both volumes after its command, so a value carries over
  // to later rows. Text that is no number gives full volume, as "abc" does after the 0 left by
  // "-3".
  const Case cases[] = {{"mvol", "150", 100, 1.0}, {"mvol", "-3", 0, 1.0},
                        {"mvol", "abc", 100, 1.0}, {"mvol", "42", 42, 1.0},
                        {"svol", "abc", 42, 1.0},  {"svol", "250", 42, 1.0},
                        {"svol", "-5", 42, 0.0},   {"svol", "37", 42, 0.37}};
  for (const Case& c : cases) {
    ASSERT_TRUE(RunConsoleCommand(c.command, c.text)) << c.command;
    EXPECT_EQ(music.musicVolume, c.music) << c.command << " " << c.text;
    EXPECT_NEAR(SfxVolume, c.effects, 1e-12) << c.command << " " << c.text;
  }
  // The words switch a flag of their own, in any mix of capitals tried here.
  RunConsoleCommand("svol", "OFF");
  EXPECT_EQ(SoundEffectsEnabled, 0);
  RunConsoleCommand("svol", "On");
  EXPECT_EQ(SoundEffectsEnabled, 1);
}

TEST_F(Music, ASkippedVoiceLineFadesInStepsOfSixThenStops) {
  EXPECT_EQ(music.GetVoiceTime(), 0.0f);
  music.SetVoiceVolume(100);
  // The data holds line01.ogg only: a voice line asked for as .wav is opened by its .ogg entry.
  music.PlayVoice("line01.wav");
  ASSERT_NE(VoiceClip, nullptr);
  EXPECT_TRUE(VoiceClip->IsPlaying());
  EXPECT_FLOAT_EQ(music.GetVoiceTime(), 0.5f);
  EXPECT_NEAR(PitchOf(task.PullSeconds(0.1), 0, 4000), 600.0, 5.0);
  music.SkipVoice();
  // Sixteen updates go from 94 down to 4, and here each level does reach the clip's volume. The
  // seventeenth would pass below zero, so it sets 0, stops the clip and clears the request.
  for (int32_t level = 94; level >= 0; level -= 6) {
    music.Update();
    EXPECT_EQ(music.voiceLevel, level);
    EXPECT_DOUBLE_EQ(VoiceClip->volume, level * 0.01);
  }
  music.Update();
  EXPECT_EQ(music.voiceLevel, 0);
  EXPECT_EQ(music.skipRequest, 0);
  EXPECT_FALSE(VoiceClip->IsPlaying());
  EXPECT_EQ(FindOnset(task.PullSeconds(0.1), 0), -1);
}

TEST_F(Music, AMissingVoiceLineLeavesThePreviousOnePlaying) {
  music.PlayVoice("line01.wav");
  SoundClip* line = VoiceClip;
  testing::internal::CaptureStderr();
  // The new line is looked up before the old one is given up, so a failure keeps the same clip.
  music.PlayVoice("line09.wav");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: Could not open line09.ogg\n");
  EXPECT_EQ(VoiceClip, line);
  music.PlayVoice("line02.ogg");
  EXPECT_NEAR(PitchOf(task.PullSeconds(0.2), 0, 8000), 800.0, 5.0);
  music.SetVoiceVolume(30);
  EXPECT_DOUBLE_EQ(VoiceClip->volume, 0.3);
}

TEST_F(Music, StopAllFreesEverySlotAndTheVoiceLine) {
  // This fills slots 0 and 1, so the loop below meets both used and empty slots.
  music.PlayByName("battle2", 1, 0.0f);
  music.PlayVoice("line01.wav");
  music.StopAll();
  for (const MusicSlot& slot : music.slots) {
    EXPECT_EQ(slot.clip, nullptr);
    EXPECT_STREQ(slot.name, "");
  }
  EXPECT_EQ(VoiceClip, nullptr);
  EXPECT_EQ(music.fadeState, kMusicIdle);
  EXPECT_EQ(FindOnset(task.PullSeconds(0.1), 0), -1);
}

TEST_F(Music, TracksExistByTheirOggEntry) {
  EXPECT_EQ(MusicTrackExists("battle2"), 1);
  EXPECT_EQ(MusicTrackExists("BATTLE2"), 1);
  EXPECT_EQ(MusicTrackExists("battle3"), 0);
  // A null name is answered with 0, like a track that is not there.
  EXPECT_EQ(MusicTrackExists(nullptr), 0);
  EXPECT_EQ(music.GetPlayPosition(), 0.0);
}

TEST(MusicOff, WithSoundOffTheNamesAreKeptAndNothingPlays) {
  SoundDataFiles files{{}, {Track("01_port.ogg", 300)}};
  SoundAvailable = 0;
  TheMusicPlayer.PlayByName("01_port", 1, 0.0f);
  EXPECT_STREQ(TheMusicPlayer.slots[0].name, "01_port");
  // The slot still gets a clip object, but one with nothing loaded. StopAll then empties the
  // global player again.
  ASSERT_NE(TheMusicPlayer.slots[0].clip, nullptr);
  EXPECT_FALSE(TheMusicPlayer.slots[0].clip->Loaded());
  TheMusicPlayer.StopAll();
}

}  // namespace

/*
 * Drives the sound task through clips, volume calls and raw messages and checks that each call is
 * answered, also when no device opens or the task has ended. Some tests start the task with
 * StartSoundTask; others use ManualSoundTask, where the test pulls the output itself and so
 * decides how much sound has played. Where a test has WAV entries, SoundDataFiles is set up before
 * the task starts and outlives it.
 */
#include "main/sound/sound_task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "core/startup_globals.h"
#include "main/sound/music_player.h"
#include "main/sound/sound_clip.h"
#include "main/sound/sound_effects.h"
#include "platform/fail_on_demand.h"
#include "platform/platform_reset.h"
#include "platform/sound_device.h"
#include "tests/support/raised_error.h"
#include "tests/support/sound_rig.h"
#include "tests/support/wav_writer.h"

namespace {

std::string Tone(double seconds) {
  return WavOf(1, 22050, 16, ToneSamples(1, 16, 22050, 440.0, seconds, 0.5));
}

TEST(SoundTask, ADeviceThatCannotOpenSwitchesSoundOffForTheRun) {
  SoundDataFiles files({{"tone.wav", Tone(0.1)}});
  // Set before the start, because StartSoundTask is where the device is opened.
  SetPlatformFailure(PlatformCall::kAudio, true);
  testing::internal::CaptureStderr();
  EXPECT_EQ(StartSoundTask(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "SoundInit: could not open AHI Device\n");
  EXPECT_EQ(SoundAvailable, 0u);
  EXPECT_EQ(SoundEffectsEnabled, 0);
  EXPECT_EQ(SoundOutputRate(), 0);
  SoundClip clip;
  clip.LoadWav("tone.wav");
  EXPECT_FALSE(clip.Loaded());
  EXPECT_EQ(clip.Play(0, 1, 1.0, 0.0), 0);
  // Neither this call nor the "on" command may bring effects back once the device has failed.
  SetSoundEnabled(1);
  EXPECT_EQ(SoundEffectsEnabled, 0);
  SvolCommand("on");
  EXPECT_EQ(SoundEffectsEnabled, 0);
  TheMusicPlayer.Resume();
  EXPECT_EQ(TheMusicPlayer.paused, 1);
  StopSoundTask();
  EXPECT_EQ(StartSoundTask(), 0);  // off for the run
}

TEST(SoundTask, TheEnvironmentCanSwitchTheDeviceOff) {
  // The variable has to be in place before ResetPlatformState. It is removed at the end so that
  // later resets in this process do not see it.
  setenv("QUARNEL_FAIL", "audio", 1);
  ResetPlatformState();
  testing::internal::CaptureStderr();
  EXPECT_EQ(StartSoundTask(), 0);
  // The text is not checked here, but the capture must be ended: gtest allows one capture of
  // standard error at a time.
  testing::internal::GetCapturedStderr();
  unsetenv("QUARNEL_FAIL");
}

TEST(SoundTask, StartsOnTheDriverOfTheEnvironmentAndStopsForGood) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Five seconds is far longer than the test runs, so IsPlaying cannot turn false because the tone
  // ran out.
  SoundDataFiles files({{"tone.wav", Tone(5.0)}});
  ASSERT_EQ(StartSoundTask(), 1);
  EXPECT_GT(SoundOutputRate(), 0);
  SoundClip clip;
  clip.LoadWav("tone.wav");
  ASSERT_TRUE(clip.Loaded());
  EXPECT_EQ(clip.Play(1, 1, 1.0, 0.0), 1);
  EXPECT_TRUE(clip.IsPlaying());
  clip.Free();
  EXPECT_FALSE(clip.Loaded());
  StopSoundTask();
  EXPECT_EQ(SoundAvailable, 1u);  // the settings writer still saves the volumes
  EXPECT_EQ(SoundDeviceRate(), 0);
  // Nothing waits on the ended task.
  clip.LoadWav("tone.wav");
  EXPECT_FALSE(clip.Loaded());
  TheMusicPlayer.StopAll();
  StopSoundTask();
}

TEST(SoundTask, CommandsAreSynchronousAndUnknownOnesComeBackAtOnce) {
  SoundDataFiles files({{"tone.wav", Tone(0.2)}});
  ManualSoundTask task;
  ASSERT_TRUE(task.started());
  EXPECT_EQ(SoundOutputRate(), kManualRate);
  for (int32_t command : {0, 1, 9, 42, -3}) {
    // A local of the loop body, gone after each pass. That works because the send waits for the
    // task's reply; a command left without one would hang the test.
    SoundMessage message;
    message.command = command;
    SendSoundCommand(message);  // returns: the task replied
  }
  SoundClip clip;
  clip.LoadWav("tone.wav");
  EXPECT_TRUE(clip.Loaded());
  EXPECT_FLOAT_EQ(clip.Duration(), 0.2f);
  clip.Play(0, 1, 1.0, 0.0);
  EXPECT_EQ(SoundDeviceActiveVoices(), 1);
  clip.Stop();
  EXPECT_EQ(SoundDeviceActiveVoices(), 0);
  clip.Free();
}

TEST(SoundTask, AClipPlayedAfterAnIdleTaskPlaysWhole) {
  SoundDataFiles files({{"tone.wav", Tone(0.3)}});
  ManualSoundTask task;
  SoundClip clip;
  clip.LoadWav("tone.wav");
  task.Pull(4096);  // the task wakes and sleeps again with nothing to do
  ASSERT_EQ(clip.Play(0, 1, 1.0, 0.0), 1);
  task.Settle();
  EXPECT_TRUE(clip.IsPlaying());
  // 0.25 of the 0.3 seconds leaves 50 ms, so the clip still plays. The next 0.1 seconds runs past
  // its end, and the silence must begin near 0.3.
  PlayedSound played = task.PullSeconds(0.25);
  EXPECT_TRUE(clip.IsPlaying());
  played.Append(task.PullSeconds(0.1));
  EXPECT_FALSE(clip.IsPlaying());
  EXPECT_LE(FindOnset(played, 0), 2);  // a sine from its zero
  EXPECT_NEAR(played.SecondsOf(FindSilence(played, 0, 100)), 0.3, 0.01);
  clip.Free();
}

TEST(SoundTask, PlayVolumesAreRelativeToTheEffectsVolumeUnlessAbsolute) {
  SoundDataFiles files({{"tone.wav", Tone(0.2)}});
  ManualSoundTask task;
  SoundClip clip;
  clip.LoadWav("tone.wav");
  SetSfxVolume(0.0);
  // The second argument 0 makes the volume relative: 0.5 times an effects volume of 0 is silent,
  // and Play refuses. With 1 the 0.5 counts as it is.
  EXPECT_EQ(clip.Play(0, 0, 0.5, 0.0), 0);
  EXPECT_FALSE(clip.IsPlaying());
  EXPECT_EQ(clip.Play(0, 1, 0.5, 0.0), 1);
  SetSfxVolume(0.5);
  EXPECT_EQ(clip.Play(0, 0, 0.5, 0.0), 1);
  // 0.5 relative to an effects volume of 0.5.
  EXPECT_DOUBLE_EQ(clip.volume, 0.25);
  EXPECT_EQ(clip.Play(0, 1, -1.0, 0.0), 0);
  SoundClip unloaded;
  EXPECT_EQ(unloaded.Play(0, 1, 1.0, 0.0), 0);
  unloaded.Stop();
  unloaded.Free();  // sends nothing for a clip that never loaded
  clip.Free();
}

// Holds the task inside a raw stream's feed until released.
struct BlockingFeed {
  std::atomic<bool> entered{false};
  std::atomic<bool> release{false};
  // Leaves the buffer alone and only spins, so the task can answer no command until release is
  // set.
  static void Fill(void* self, uint8_t*, int32_t) {
    auto& feed = *static_cast<BlockingFeed*>(self);
    feed.entered = true;
    while (!feed.release) std::this_thread::yield();
  }
};

TEST(SoundTask, ARawStreamsPlayIsAnsweredBeforeItsFeedRuns) {
  ManualSoundTask task;
  BlockingFeed feed;
  SoundClip clip;
  clip.InitRawStream(BlockingFeed::Fill, &feed);
  ASSERT_TRUE(clip.Loaded());
  // Release is set further down, so a Play that waited for the feed to finish would hang here.
  EXPECT_EQ(clip.Play(0, 1, 1.0, 0.0), 1);  // back while the task may still wait in the feed
  while (!feed.entered) std::this_thread::yield();
  // Must come before Free, which needs an answer from the task.
  feed.release = true;
  clip.Free();
}

TEST(SoundTask, StopRunsAFinalPassAndQuitComesBackLast) {
  SoundDataFiles files({{"tone.wav", Tone(1.0)}});
  ManualSoundTask task;
  SoundClip clip;
  clip.LoadWav("tone.wav");
  clip.Play(1, 1, 1.0, 0.0);
  clip.Free();
  task.Settle();  // nothing plays now: the task sleeps until a message comes
  // Read while the task sleeps, so the one further pass can only come from the stop.
  const uint64_t begun = SoundServicePassesBegun();
  StopSoundTask();
  EXPECT_EQ(SoundServicePassesDone(), begun + 1);
  EXPECT_EQ(SoundDeviceRate(), 0);  // the device closed before Quit came back
}

TEST(SoundTask, AFatalErrorOfACommandIsRaisedWhereItWasSent) {
  SoundDataFiles files({{"tone.wav", Tone(0.5)}});
  ManualSoundTask task;
  // Half a second of tone is 22050 bytes of samples. Cut to 200 bytes, the file can no longer
  // supply the entry.
  std::filesystem::resize_file(files.SoundPath(), 200);
  SoundClip clip;
  // The read fails while the task handles the command, yet the error has to surface in this
  // thread, where RaisedErrorText can catch it.
  const std::string text = RaisedErrorText([&] { clip.LoadWav("tone.wav"); });
  EXPECT_NE(text.find("cannot read entry tone.wav"), std::string::npos) << text;
  EXPECT_FALSE(clip.Loaded());
}

}  // namespace

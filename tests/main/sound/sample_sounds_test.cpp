// The sample data's sounds as the build makes them (tools/samplesound): every sound the
// interface, the sample location and the level change name loads and plays; every track and
// voice line opens as a stream.
#include <gtest/gtest.h>

#include <filesystem>

#include "main/other/datafile_amiga/data_file.h"
#include "main/sound/music_player.h"
#include "main/sound/sound_clip.h"
#include "tests/support/sound_rig.h"

namespace {

class SampleSounds : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path data =
        std::filesystem::path(QUARNEL_TEST_BINARY_DIR).parent_path() / "sample-data";
    // Without the marker file the test is skipped rather than failed, as the data comes from a
    // separate build step.
    if (!std::filesystem::exists(data / ".built")) GTEST_SKIP() << "build the sample data first";
    const std::filesystem::path common = data / "dat" / "common";
    ASSERT_EQ(SoundDataFile.Open((common / "sound.dat").c_str(), "", 0), 1);
    ASSERT_EQ(VoiceDataFile.Open((common / "voice.dat").c_str(), "", 0), 1);
  }
  void TearDown() override {
    // GoogleTest calls this even when SetUp has skipped, so closing must also work on files that
    // were never opened.
    SoundDataFile.Close();
    VoiceDataFile.Close();
  }
};

TEST_F(SampleSounds, EveryNamedSoundLoadsAndEveryTrackAndLineOpens) {
  // Local to the test, so the task is gone before TearDown closes the data files.
  ManualSoundTask task;
  for (const char* name : {"click.wav", "menu1.wav", "keyaccept.wav", "keyboard.wav",
                           "menu_open.wav", "menu_close.wav", "selecthero.wav", "Itemchoose.wav",
                           "setway.wav", "setway-wrong.wav", "invselect.wav", "invgive.wav",
                           "takeitems1.wav", "battle_menuslide_in.wav", "battle_menuslide_out.wav",
                           "safekey.wav", "battle_noammo.wav", "bell.wav", "fountain.wav"}) {
    SoundClip clip;
    clip.LoadWav(name);
    ASSERT_TRUE(clip.Loaded()) << name;
    EXPECT_GT(clip.Duration(), 0.02f) << name;
    clip.Play(0, 1, 1.0, 0.0);
    // Only 2048 frames are pulled, so a sound that loads but opens with a long silence fails too.
    EXPECT_NE(FindOnset(task.Pull(2048), 0, 500), -1) << name;
    clip.Free();
  }
  for (const char* track : {"menu", "battle", "battle_enemy", "victory", "gameover", "statistics",
                            "screenoff4", "01_port", "credits"}) {
    ASSERT_EQ(MusicTrackExists(track), 1) << track;
    // The same slot is used for every track, each taking the place of the last. Nothing is
    // selected, so this tests opening and not playing.
    TheMusicPlayer.Play(4, track, 1);
    ASSERT_NE(TheMusicPlayer.slots[4].clip, nullptr) << track;
    EXPECT_TRUE(TheMusicPlayer.slots[4].clip->Loaded()) << track;
    EXPECT_GT(TheMusicPlayer.slots[4].clip->Duration(), 1.0f) << track;
  }
  for (const char* line : {"sample_ov_00.wav", "sample_bt_01.wav"}) {
    // The lines are asked for by their .wav names, though they are opened as streams.
    TheMusicPlayer.PlayVoice(line);
    ASSERT_NE(VoiceClip, nullptr) << line;
    EXPECT_GT(TheMusicPlayer.GetVoiceTime(), 1.0f) << line;
  }
}

}  // namespace

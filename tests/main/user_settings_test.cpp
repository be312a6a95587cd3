/*
 * Checks how settings travel between the settings file and the game's global variables. A test
 * writes a settings text when it needs one, calls loadSettings and looks at the globals. The
 * saving tests then change a global, call saveSettings and compare the whole file, so key order
 * and blank lines count too.
 */
#include "main/user_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/startup_globals.h"
#include "main/gui/gui_services.h"
#include "main/settings_file.h"
#include "main/sound/objects/sound.h"
#include "renderapi/render_system.h"
#include "tests/support/capture.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/temp_dir.h"

namespace {

class UserSettings : public InTempDirTest {
 protected:
  void Write(const std::string& text) { WriteFixtureFile(kSettingsFileName, text); }
  std::string Text() { return ReadWholeFile(kSettingsFileName); }
};

}  // namespace

TEST_F(UserSettings, DefaultsWithoutAFile) {
  loadSettings();
  EXPECT_FLOAT_EQ(GetGamma(), 1.0f);
  EXPECT_EQ(ShadowOption, 1);
  EXPECT_DOUBLE_EQ(Sound().GetSfxVolume(), 1.0);
  EXPECT_EQ(TheMusicPlayer.musicVolume, 100);
  EXPECT_EQ(TheMusicPlayer.voiceVolume, 85);
  EXPECT_EQ(MusicOffAtStart, 0);
}

TEST_F(UserSettings, LoadsValuesAsStored) {
  // The sound effect volume is stored as a percentage: 40 / 100 gives 0.4. A music volume of 0
  // also sets MusicOffAtStart.
  Write("[Config]\ngamma=1.6\nnoshadow=0\nsfx_volume=40\nmusic_volume=0\nvoice_volume=150\n");
  loadSettings();
  EXPECT_FLOAT_EQ(GetGamma(), 1.6f);
  EXPECT_EQ(ShadowOption, 0);
  EXPECT_DOUBLE_EQ(Sound().GetSfxVolume(), 0.4);
  EXPECT_EQ(TheMusicPlayer.musicVolume, 0);
  EXPECT_EQ(MusicOffAtStart, 1);
  EXPECT_EQ(TheMusicPlayer.voiceVolume, 150);  // not range-checked
}

TEST_F(UserSettings, UnreadableGammaKeepsOne) {
  Write("[Config]\ngamma=bright\n");
  loadSettings();
  EXPECT_FLOAT_EQ(GetGamma(), 1.0f);
}

TEST_F(UserSettings, RoundTripKeepsUnknownSectionsAndKeys) {
  Write("[Config]\nrenderer=0\nsfx_volume=0\nmystery=42\n\n[Mod]\nflag=on\n");
  loadSettings();
  RendererChoice = 1;
  saveSettings();
  // A key already present is rewritten in its place. Missing ones go to the end of [Config], after
  // mystery and before [Mod].
  EXPECT_EQ(Text(),
            "[Config]\nrenderer=1\nsfx_volume=0\nmystery=42\nnoshadow=1\nmusic_volume=100\n"
            "voice_volume=85\n\n[Mod]\nflag=on\n\n");
}

TEST_F(UserSettings, WithoutSoundTheVolumesKeepTheirOldValues) {
  Write("[Config]\nsfx_volume=30\nmusic_volume=20\nvoice_volume=10\n");
  SoundAvailable = 0;
  loadSettings();
  // With SoundAvailable at 0 this 99 must not reach the file, which keeps 20.
  TheMusicPlayer.musicVolume = 99;
  saveSettings();
  EXPECT_EQ(
      Text(),
      "[Config]\nsfx_volume=30\nmusic_volume=20\nvoice_volume=10\nnoshadow=1\nrenderer=0\n\n");
}

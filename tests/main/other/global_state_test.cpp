// The reset that the test programs run before each case puts the data-file layer back to
// program start.
#include <gtest/gtest.h>

#include <cstring>

#include "core/rdzen/state_reset.h"
#include "main/other/datafile_amiga/data_converters.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/other/datafile_amiga/parked_game_state.h"
#include "main/other/datafile_amiga/resource_path.h"
#include "tests/main/other/data_file_fixture.h"

using DataLayerReset = InDataFolder;

TEST_F(DataLayerReset, ClosesTheDataFilesAndForgetsTheGameState) {
  WriteFixtureFile("common.dat", DataFileImage({{"a.txt", "A"}}));
  // One fixture file serves all six, since only the open state and the stored path matter. The
  // ASSERTs stop the case when an open or a read fails, because the checks after the reset would
  // also pass for files that were never open.
  DataFile* globals[] = {&LanguageDataFile, &CommonDataFile, &LevelDataFile,
                         &LocationDataFile, &SoundDataFile,  &VoiceDataFile};
  for (DataFile* file : globals) {
    ASSERT_EQ(file->Open("common.dat", "", 0), 1);
    ASSERT_NE(file->GetPtr("a.txt"), nullptr);
  }
  strcpy(CurrentLocationName, "cave");
  ScriptNameHasLocation = 1;
  ForceDataByteSwap = true;
  // Leaves a result behind for the last check: kind 8 returns the previous result, so without the
  // reset it would answer "icons\hero.spr".
  ResourcePath(0, "hero");
  ResetAllSubsystemState();
  for (DataFile* file : globals) {
    EXPECT_FALSE(file->IsOpen());
    EXPECT_EQ(file->path[0], '\0');
  }
  EXPECT_STREQ(CurrentLocationName, "");
  EXPECT_EQ(ScriptNameHasLocation, 0);
  EXPECT_FALSE(ForceDataByteSwap);
  EXPECT_STREQ(ResourcePath(8, "ignored"), "");  // no previous result
}

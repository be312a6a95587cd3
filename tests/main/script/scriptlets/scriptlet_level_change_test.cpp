// A scriptlet whose LOADLEVEL line changes the location from inside its own step: the level
// change's own ticks do not step it again, and its next line runs once, in the new location.
#include <gtest/gtest.h>

#include "main/gameobj/gameobj/level_change.h"
#include "main/other/datafile_amiga/parked_game_state.h"
#include "main/script/script_services.h"
#include "main/script/scriptlets/scriptlets.h"
#include "tests/main/gameobj/level_fixture.h"
#include "tests/support/scriptlet_data.h"

namespace {

using level_test::Log;

class ScriptletLevelChange : public level_test::LevelTest {};

TEST_F(ScriptletLevelChange, LoadLevelFromItsOwnStepGoesOnInTheNewLocation) {
  locations.Common("scriptlets\\go.scr",
                   CrLfLines({"LOADLEVEL(\"second\")", "SOUND(\"after.wav\")"}));
  locations.Object("first", "first.lev", LocationBuilder::LevelScript());
  locations.Object("second", "second.lev", LocationBuilder::LevelScript());
  locations.Write();
  ASSERT_EQ(CommonDataFile.Open("dat\\common\\other.dat", "dat\\common\\other", 0), 1);
  StartDisplay();
  ChangeLevel("first", 0, 0);
  ASSERT_STREQ(CurrentLocationName, "first");
  BeginScriptlet("go");
  Log().clear();
  UpdateScriptlets();
  EXPECT_STREQ(CurrentLocationName, "second");
  EXPECT_EQ(ScriptletRunning(), 0);
  int32_t sounds = 0;
  for (const std::string& entry : Log()) sounds += entry.find("after.wav") != std::string::npos;
  EXPECT_EQ(sounds, 1);
}

}  // namespace

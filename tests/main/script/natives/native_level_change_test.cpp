// Level changes started by natives inside running scripts: the level manager's own script
// calling LEVEL_Load, and a "LevelSwitch" reached through GO_RunFun. Both replace the world
// that holds the running scripts; the scripts finish their calls and nothing freed is touched
// (the sanitizer build checks the memory).
#include <string>

#include "main/gameobj/gameobj/game_tick.h"
#include "main/other/datafile_amiga/parked_game_state.h"
#include "main/script/name_table.h"
#include "main/script/script_services.h"
#include "main/script_functions.h"
#include "tests/main/gameobj/level_fixture.h"
#include "tests/support/raised_error.h"

namespace {

using level_test::Log;
using level_test::Only;

class NativeLevelChange : public level_test::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    SetScriptFunctionsBinder(RegisterScriptFunctions);
    RegisterBuiltinFunctions();
  }

  // "first" with a door, "second" with a gate; the hero starts the game.
  void BuildWorld(const std::string& firstLevel, const std::string& door) {
    locations.Common("gamestart\\hero.hro", "int a;");
    locations.Object("first", "first.lev", LocationBuilder::LevelScript(firstLevel))
        .Object("first", "door.act", "int a;\n" + door);
    locations.Object("second", "second.lev", LocationBuilder::LevelScript())
        .Object("second", "gate.act", "int a;");
    locations.Write();
    ASSERT_EQ(CommonDataFile.Open("dat\\common\\other.dat", "dat\\common\\other", 0), 1);
    StartDisplay();
    RecordTransitions();
  }

  static void ExpectInSecond() {
    EXPECT_STREQ(CurrentLocationName, "second");
    ASSERT_NE(CurrentLevel, nullptr);
    EXPECT_STREQ(CurrentLevel->GetName(), "second");
    EXPECT_EQ(FindObjectByName("door"), nullptr);
    EXPECT_NE(FindObjectByName("gate"), nullptr);
  }
};

TEST_F(NativeLevelChange, TheLevelScriptLoadsTheNextLocationFromItsUpdate) {
  BuildWorld("function update() { LEVEL_Load(\"second\"); note(\"after\"); };", "");
  StartNewGame();
  ChangeLevel("first", 0, 0);
  ExpectInSecond();
  // The level script ran on after the change returned, in its own (freed-later) instance.
  EXPECT_FALSE(Only({"script.after"}).empty());
  GameTick();
  EXPECT_STREQ(CurrentLocationName, "second");
}

TEST_F(NativeLevelChange, ALevelSwitchReachedThroughGoRunFunCompletes) {
  BuildWorld("function update() { GO_RunFun(\"door\", \"LevelSwitch\"); note(\"level\"); };",
             "int nameID;\nfunction LevelSwitch() { LEVEL_LoadAB(\"second\"); nameID = 4; "
             "note(\"door\"); };");
  StartNewGame();
  ChangeLevel("first", 0, 0);
  ExpectInSecond();
  EXPECT_FALSE(Only({"script.door"}).empty());
  EXPECT_FALSE(Only({"script.level"}).empty());
  GameTick();
  EXPECT_STREQ(CurrentLocationName, "second");
}

TEST_F(NativeLevelChange, ABadLocationNameIsRefusedAndTheWorldStays) {
  BuildWorld("", "function LevelSwitch() { LEVEL_Load(\"../first\"); };");
  StartNewGame();
  ChangeLevel("first", 0, 0);
  ASSERT_NE(FindObjectByName("door"), nullptr);
  const ScriptValue args[] = {ScriptValue::String("door"), ScriptValue::String("LevelSwitch"),
                              ScriptValue::None()};
  EXPECT_EQ(RaisedErrorText([&] { CallNativeFunction(FindNameId("GO_RunFun"), args); }),
            "Unable to load/convert sprite data.");
  EXPECT_STREQ(CurrentLocationName, "first");
  EXPECT_NE(FindObjectByName("door"), nullptr);
}

}  // namespace

// The combat level manager: its required variables with their types, the restore (map, scales,
// turn count, facing, idle countdowns), the "tab" key's grid modes with the grid animation, the
// story's countdowns and the grid geometry before each frame.
#include "main/gameobj/actor/combat_level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "core/angles.h"
#include "core/input.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/gameobj/actor/combat_level_class.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"
#include "platform/intuition.h"
#include "tests/main/gameobj/actor/fighter_fixture.h"
#include "tests/support/combat_level_script.h"
#include "tests/support/combat_map_text.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/raised_error.h"
#include "tests/support/seam_recorder.h"

namespace {

constexpr uint16_t kRawTab = 0x42;

class CombatLevelTest : public FighterTest {
 protected:
  void SetUp() override {
    FighterTest::SetUp();
    seams = std::make_unique<SeamRecorder>();
  }
  void TearDown() override {
    CurrentLevel = nullptr;
    level.reset();
    LevelDataFile.Close();
    if (window != nullptr) {
      InputQueueRelease();
      SetGameWindow(nullptr);
      CloseWindow(window);
    }
    seams.reset();
    FighterTest::TearDown();
  }

  CombatLevel& UseLevel(const std::string& body = "") {
    level = std::make_unique<CombatLevel>(Script("arena", CombatLevelScriptText(body)));
    CurrentLevel = level.get();
    return *level;
  }
  // The location's data file with its ".cm": a 6 x 5 grid of cells of 35 turned by 0.5.
  static void WriteMap() {
    CombatMapText map = OpenCombatMap(6, 5);
    map.centerX = 10.0f;
    map.centerY = 20.0f;
    map.centerZ = 3.0f;
    map.rotation = 0.5f;
    map.xSize = 35.0f;
    map.ySize = 30.0f;
    WriteFixtureFile("arena.dat", DataFileImage({{"arena.cm", CombatMapFileText(map)}}));
    ASSERT_EQ(LevelDataFile.Open("arena.dat", nullptr, 0), 1);
  }
  // One tick of the level with the tab key pressed or not, through the input layer.
  void Tick(bool tab) {
    if (window == nullptr) {
      window = OpenTestWindow();
      SetGameWindow(window);
      InitInputTimer(100, 0.0);
    }
    if (tab) PushWindowMessage(Key(false));
    while (PollInputFrame() != 0) {
    }
    level->Update();
    if (tab) PushWindowMessage(Key(true));
  }
  static IntuiMessage Key(bool up) {
    IntuiMessage message = {};
    message.messageClass = IDCMP_RAWKEY;
    message.code = uint16_t(kRawTab | (up ? 0x80 : 0));
    return message;
  }
  static int32_t GrownEdges() {
    int32_t grown = 0;
    for (const CombatMapEdge& edge : CurrentCombatMap()->edges) grown += edge.growth;
    return grown;
  }

  std::unique_ptr<SeamRecorder> seams;
  std::unique_ptr<CombatLevel> level;
  Window* window = nullptr;
};

// Each combat variable is required with the type it is declared with; the first missing one is
// fatal.
TEST_F(CombatLevelTest, EveryCombatVariableIsRequiredWithItsType) {
  struct Case {
    const char* declaration;  // taken out of the script
    const char* replacement;
    const char* error;
  };
  const Case cases[] = {
      {"float centerX;", "", "Variable centerX not found"},
      {"float rotation;", "", "Variable rotation not found"},
      {"float width;", "int width;", "Variable width not found"},
      {"int xSize;", "float xSize;", "Variable xSize not found"},
      {"int turnNo;", "", "Variable turnNo not found"},
      {"int bossmonsterLevel;", "", "Variable bossmonsterLevel not found"},
      {"", "", ""},
  };
  int32_t n = 0;
  for (const Case& c : cases) {
    std::string text = CombatLevelScriptText();
    if (c.declaration[0] != '\0') {
      size_t at = text.find(c.declaration);
      ASSERT_NE(at, std::string::npos) << c.declaration;
      text.replace(at, strlen(c.declaration), c.replacement);
    }
    std::string name = "arena" + std::to_string(n++);
    Scripter* script = Script(name, text);
    std::string error = RaisedErrorText([&] { CombatLevel made(script); });
    EXPECT_EQ(error, c.error) << c.declaration;
  }
}

// Restore loads the ".cm", scales the actors by the cell size (35: 0.1 and 0.7), starts the
// turn count again, runs the level's restore, turns every fighter to its nearest opponent at
// once and idles the story's countdowns; the grid's geometry comes from the map alone.
TEST_F(CombatLevelTest, RestoreLoadsTheGridAndDerivesTheScales) {
  WriteMap();
  CombatLevel& arena = UseLevel(
      "int restored;\nfunction restore() { restored = 1; turnNo = turnNo + 10; };\n"
      "function init() { turnNo = 7; xSize = 99; width = 99.0; };");
  arena.Init();
  // The background counts as loaded, so the level's restore needs no pictures.
  snprintf(TheBitmapEngine.name, sizeof TheBitmapEngine.name, "arena");
  // Two fighters on the grid facing away from each other.
  LoadCombatMap("arena");
  TestHero* hero = Make<TestHero>("hero");
  hero->PlaceOnCell(0, 0, 4.0f);
  Fighter* monster = Make("monster");
  monster->PlaceOnCell(3, 0, 0.0f);
  TransformationCountdown = 50;
  DialogCountdown = 20;
  arena.Restore();
  ASSERT_NE(CurrentCombatMap(), nullptr);
  EXPECT_EQ(CurrentCombatMap()->width, 6);
  EXPECT_EQ(CurrentCombatMap()->height, 5);
  EXPECT_FLOAT_EQ(*arena.actorScale, 0.1f);
  EXPECT_FLOAT_EQ(*arena.speedScale, 0.7f);
  EXPECT_EQ(*arena.turnNo, 11);  // 1, then the script's restore
  EXPECT_EQ(*arena.scripter->FindIntVariable(FindNameId("restored")), 1);
  EXPECT_EQ(TransformationCountdown, kCountdownIdle);
  EXPECT_EQ(DialogCountdown, kCountdownIdle);
  EXPECT_EQ(CombatGrid.width, 6);
  EXPECT_FLOAT_EQ(CombatGrid.origin.x, 10.0f);
  EXPECT_FLOAT_EQ(CombatGrid.columnAxis.x, std::cos(0.5f) * 35.0f);
  EXPECT_FLOAT_EQ(CombatGrid.rowAxis.x, -std::sin(0.5f) * 30.0f);
  EXPECT_FLOAT_EQ(FloorHeight, 3.0f);
  // Along the grid's column axis, turned by 0.5.
  EXPECT_LT(TurnDifference(*hero->angle, 0.5), 1e-3) << *hero->angle;
  EXPECT_LT(TurnDifference(*monster->angle, 0.5 + kPi), 1e-3) << *monster->angle;
  // Moved by hand, the geometry is put back from the map before the next frame.
  CombatGrid.origin = {};
  FloorHeight = 0.0f;
  arena.PreRender();
  EXPECT_FLOAT_EQ(CombatGrid.origin.y, 20.0f);
  EXPECT_FLOAT_EQ(FloorHeight, 3.0f);
  EXPECT_EQ(arena.IsCombatLevel(), 1);
  EXPECT_STREQ(arena.GetClassName(), "CombatLevel");
}

// "tab" shows the grid in mode 1, then 2, then 1 again, restarting the growth each time; between
// presses the grid grows (mode 1) or vanishes (mode 2) while it is shown; without a map the key
// does nothing.
TEST_F(CombatLevelTest, TheTabKeyCyclesTheGridModes) {
  UseLevel();
  Tick(true);
  EXPECT_EQ(gridDisplayState, 0);  // no map yet
  WriteMap();
  LoadCombatMap("arena");
  Tick(false);
  EXPECT_EQ(gridDisplayState, 0);
  EXPECT_EQ(GrownEdges(), 0);
  struct Step {
    bool tab;
    int32_t mode;
  };
  const Step steps[] = {{true, 1}, {false, 1}, {true, 2}, {true, 1}, {false, 1}};
  int32_t grown = 0;
  for (const Step& step : steps) {
    Tick(step.tab);
    EXPECT_EQ(gridDisplayState, step.mode);
    if (step.mode == 1) {
      EXPECT_GT(GrownEdges(), grown);
    }
    grown = GrownEdges();
    EXPECT_EQ(gridGrowBudget, step.tab ? 4 : 8);
  }
  Tick(true);
  EXPECT_EQ(gridDisplayState, 2);
  for (int32_t tick = 0; tick < 400 && gridDisplayState != 0; ++tick) Tick(false);
  EXPECT_EQ(gridDisplayState, 0);  // vanished
  EXPECT_EQ(GrownEdges(), 0);
}

// Armed with 100 (as the controller arms it), the transformation step comes 100 ticks later
// (without the actor only its sound) and the dialog on the 80th tick counting that one; then
// both stay idle. An idle countdown never runs.
TEST_F(CombatLevelTest, TheStorysCountdownsRunOncePerArming) {
  UseLevel();
  TransformationCountdown = 100;
  std::string seen;
  for (int32_t tick = 1; tick <= 400; ++tick) {
    size_t before = seams->Calls().size();
    level->Update();
    for (size_t i = before; i < seams->Calls().size(); ++i)
      seen += std::to_string(tick) + ":" + seams->Calls()[i] + " ";
  }
  EXPECT_EQ(seen,
            "100:PlaySoundDelayed(transformation, 2, 0 0 0, 1) "
            "179:StartDialog(03__museum_child_2, 03__museum_child2.dlg, Vuzoz, 0, 0) ");
  EXPECT_EQ(TransformationCountdown, 0);
  EXPECT_EQ(DialogCountdown, 0);
}

}  // namespace

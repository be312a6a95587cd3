// Active areas: the required variables, the name and its polygon, the hint's proximity test
// (every 11th tick, 249 pixels shows it, 250 does not), the hint's switches, and the pulse.
#include "main/gameobj/gameobj/active_area.h"

#include <cmath>
#include <string>

#include "core/rdzen/log.h"
#include "main/gameobj/gameobj/area_polygons.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"
#include "tests/main/gameobj/gameobj_fixture.h"
#include "tests/support/areas_writer.h"
#include "tests/support/fighter_script_builder.h"
#include "tests/support/test_fighters.h"

namespace {

const char kRequired[] = "int funcID; int isLevelSwitch; int noHint; int noExamine;\n";

class ActiveAreaTest : public GameObjectTest {
 protected:
  void SetUp() override {
    GameObjectTest::SetUp();
    // The door's centre is (120, 100) in background pixels.
    std::string text = AreasFileText({RectangleArea("door", 100, 50, 140, 150)});
    LoadAreasFromMemory(text.data(), int32_t(text.size()));
  }
  void TearDown() override {
    FreeAreaPolygons();
    GameObjectTest::TearDown();
  }

  ActiveArea* Area(const std::string& name, const std::string& body) {
    auto* area = new ActiveArea(Script(name, kRequired + body));
    AddObject(area);
    return area;
  }

  // A hero of the party standing on the floor at the background point (x, y): the fixed
  // projection at start draws world (x, -y) there.
  TestHero* Hero(const std::string& name, float x, float y) {
    auto* hero = new TestHero(Script(name, FighterScriptBuilder().Text()));
    LinkObjectAtHead(hero);
    MoveHero(*hero, x, y);
    RefreshHeroList();
    return hero;
  }
  static void MoveHero(GameObject& hero, float x, float y) {
    *hero.scripter->FindFloatVariable(InternName("x")) = x;
    *hero.scripter->FindFloatVariable(InternName("y")) = -y;
  }
  static int32_t& Int(GameObject& object, const char* name) {
    return *object.scripter->FindIntVariable(InternName(name));
  }
  // The ticks until the hint first shows, at most `limit`.
  static int32_t TicksUntilHint(ActiveArea& area, int32_t limit) {
    for (int32_t tick = 1; tick <= limit; ++tick) {
      area.Update();
      if (area.hintActive != 0) return tick;
    }
    return -1;
  }
};

TEST_F(ActiveAreaTest, AMissingRequiredVariableIsFatal) {
  for (const char* missing : {"funcID", "isLevelSwitch", "noHint", "noExamine"}) {
    std::string text = kRequired;
    text.replace(text.find(std::string(" ") + missing + ";"), strlen(missing) + 2, " unused;");
    ClearErrorText();
    Scripter* script = Script(std::string("broken_") + missing, text);
    EXPECT_THROW(ActiveArea area(script), Exception) << missing;
    EXPECT_EQ(std::string(KernelErrorText), std::string("Variable ") + missing + " not found\n");
  }
}

TEST_F(ActiveAreaTest, TheNameFindsThePolygonAndItsCentre) {
  ActiveArea* door = Area("doorway",
                          "string areaName;\nfunction init() { areaName = \"door\"; funcID = 4; };"
                          "function post_init() { noExamine = 1; };");
  EXPECT_EQ(door->areaName, "door");
  ASSERT_NE(door->polygon, nullptr);
  EXPECT_EQ(door->polygon, FindAreaPolygon("door"));
  EXPECT_EQ(door->hintX, 120);
  EXPECT_EQ(door->hintY, 100);
  EXPECT_EQ(*door->funcID, 4);
  EXPECT_EQ(*door->noExamine, 1);
  EXPECT_EQ(door->GetTypeCode(), kTypeActiveArea);
  EXPECT_EQ(door->IsActiveArea(), 1);
  EXPECT_STREQ(door->GetClassName(), "ActiveArea");
  // A restored or loaded location has new polygons: Restore finds them again.
  std::string text = AreasFileText({RectangleArea("door", 200, 0, 220, 40)});
  LoadAreasFromMemory(text.data(), int32_t(text.size()));
  door->Restore();
  EXPECT_EQ(door->polygon, FindAreaPolygon("door"));
  EXPECT_EQ(door->hintX, 210);
  EXPECT_EQ(door->hintY, 20);

  struct Case {
    const char* body;
    const char* name;
  } cases[] = {{"", "N/A"},
               {"int areaName;", "N/A"},
               {"string areaName;", "N/A"},  // a null text
               {"string areaName; function init() { areaName = \"nowhere\"; };", "nowhere"}};
  int n = 0;
  for (const Case& c : cases) {
    ActiveArea* area = Area("plain" + std::to_string(n++), c.body);
    EXPECT_EQ(area->areaName, c.name) << c.body;
    EXPECT_EQ(area->polygon, nullptr) << c.body;
    EXPECT_EQ(area->hintX, 0);
    EXPECT_EQ(area->hintY, 0);
  }
}

TEST_F(ActiveAreaTest, AHeroNearerThan250PixelsShowsTheHintAtTheNextTest) {
  ActiveArea* door = Area("doorway", "string areaName;\nfunction init() { areaName = \"door\"; };");
  TestHero* hero = Hero("ann", 120.0f + 249.0f, 100.0f);
  // Init sets the countdown to 10: the test runs in the 11th tick, then every 11th.
  EXPECT_EQ(TicksUntilHint(*door, 30), 11);
  MoveHero(*hero, 120.0f + 250.0f, 100.0f);
  for (int tick = 0; tick < 10; ++tick) door->Update();
  EXPECT_EQ(door->hintActive, 1);  // not tested again yet
  door->Update();
  EXPECT_EQ(door->hintActive, 0);
  // Diagonally: 150, 200 is 250 away; 149, 199 is nearer.
  MoveHero(*hero, 120.0f + 149.0f, 100.0f + 199.0f);
  EXPECT_EQ(TicksUntilHint(*door, 11), 11);
  MoveHero(*hero, 120.0f - 150.0f, 100.0f - 200.0f);
  for (int tick = 0; tick < 11; ++tick) door->Update();
  EXPECT_EQ(door->hintActive, 0);
  // A second hero of the party near the area is enough.
  Hero("bob", 130.0f, 90.0f);
  EXPECT_EQ(TicksUntilHint(*door, 11), 11);
}

TEST_F(ActiveAreaTest, NoHintAndAMissingPolygonKeepTheHintOff) {
  ActiveArea* quiet = Area("quiet", "string areaName;\nfunction init() { areaName = \"door\"; };");
  ActiveArea* lost = Area("lost", "string areaName;\nfunction init() { areaName = \"gone\"; };");
  // The hero stands where a polygon-less area's unset centre would be.
  Hero("ann", 0.0f, 0.0f);
  Hero("bob", 120.0f, 100.0f);
  Int(*quiet, "noHint") = 1;
  for (int tick = 0; tick < 40; ++tick) {
    quiet->Update();
    lost->Update();
    ASSERT_EQ(quiet->hintActive, 0) << tick;
    ASSERT_EQ(lost->hintActive, 0) << tick;
  }
  // Any other value than 1 lets it show, at the next test (the 44th tick).
  Int(*quiet, "noHint") = 2;
  EXPECT_EQ(TicksUntilHint(*quiet, 11), 4);
  Int(*quiet, "noHint") = 1;
  quiet->Update();
  EXPECT_EQ(quiet->hintActive, 0);
}

TEST_F(ActiveAreaTest, TheScriptsUpdateRunsEveryTick) {
  ActiveArea* door = Area("doorway", "int ticks;\nfunction update() { ticks = ticks + 1; };");
  for (int tick = 0; tick < 5; ++tick) door->Update();
  EXPECT_EQ(Int(*door, "ticks"), 5);
  EXPECT_NE(door->updateFunction, -1);
  EXPECT_EQ(Area("still", "")->updateFunction, -1);
}

TEST_F(ActiveAreaTest, ThePulseRunsFromHalfToFullWithTheArrowsSizeAndGrey) {
  const double quarter = std::acos(-1.0) / 8.0;  // sin(4 t) = 1
  struct Case {
    double t;
    float pulse;
    int32_t size, grey;
  } cases[] = {{quarter, 1.0f, 35, 76}, {3.0 * quarter, 0.5f, 17, 204}, {0.0, 0.75f, 26, 140}};
  for (const Case& c : cases) {
    float pulse = HintPulseAt(c.t);
    EXPECT_NEAR(pulse, c.pulse, 1e-6) << c.t;
    EXPECT_EQ(int32_t(pulse * 35.0f), c.size) << c.t;
    EXPECT_EQ(int32_t((1.3 - double(pulse)) * 255.0), c.grey) << c.t;
  }
  // The period: 2 pi / 4 seconds.
  EXPECT_NEAR(HintPulseAt(0.3 + std::acos(-1.0) / 2.0), HintPulseAt(0.3), 1e-6);
}

}  // namespace

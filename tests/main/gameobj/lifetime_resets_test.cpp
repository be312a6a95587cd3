// The game's lifetimes through the reset registry, over every record registered for them: a
// new game puts each game record back as the first new game of the run left it, and leaving a
// location puts each location record back to its state at program start.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/rdzen/state_reset.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/gameobj/actor/fighter_factory.h"
#include "main/gameobj/gameobj/area_polygons.h"
#include "main/gameobj/gameobj/game_tick.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/level_change.h"
#include "main/gameobj/gameobj/location_snapshots.h"
#include "main/script/script_services.h"
#include "main/script/scriptlets/scriptlet.h"
#include "main/script/scriptlets/scriptlets.h"
#include "tests/main/gameobj/level_fixture.h"
#include "tests/support/areas_writer.h"

namespace {

using Records = std::map<std::string, std::string>;

Records Described(ResetLifetime lifetime) {
  Records records;
  for (const auto& [name, state] : DescribeLifetimeState(lifetime)) records[name] = state;
  return records;
}

// The records that `now` shows changed since `before`; a name that is no record of the
// lifetime counts as unchanged.
std::vector<std::string> Changed(const Records& before, const Records& now,
                                 const std::vector<std::string>& names) {
  std::vector<std::string> changed;
  for (const std::string& name : names)
    if (before.count(name) != 0 && now.count(name) != 0 && before.at(name) != now.at(name))
      changed.push_back(name);
  return changed;
}

class LifetimeResets : public level_test::LevelTest {
 protected:
  // A hero that starts the game; "first" with a door and an area, "second" with a gate.
  void BuildWorld() {
    locations.Common("gamestart\\hero.hro", "int a;");
    locations.Object("first", "first.lev", LocationBuilder::LevelScript())
        .Object("first", "door.act", "int a;")
        .Areas("first", AreasFileText({RectangleArea("porch", 0, 0, 40, 40)}));
    locations.Object("second", "second.lev", LocationBuilder::LevelScript())
        .Object("second", "gate.act", "int a;");
    locations.Write();
    ASSERT_EQ(CommonDataFile.Open("dat\\common\\other.dat", "dat\\common\\other", 0), 1);
    StartDisplay();
  }
};

// The records the game below changes; any other game record it leaves alone is still
// compared after the new game.
TEST_F(LifetimeResets, ANewGamePutsEveryGameRecordBackAsANewGameLeftIt) {
  BuildWorld();
  StartNewGame();
  const Records atStart = Described(ResetLifetime::kGame);
  ASSERT_FALSE(atStart.empty());

  // A game: two locations (the first stored in a snapshot), a fighter made from a hero file,
  // a scriptlet begun and a skip asked for, the screen shaking, zooming, scrolling and fading.
  ChangeLevel("first", 0, 0);
  ChangeLevel("second", 0, 0);
  AddCreatedFighter(nullptr);
  BeginScriptlet("intro");
  SkipScriptlet();
  SetScreenShake(9);
  SetZoom(1.5f, 0.1f);
  StartViewScroll(100, 80, 0.2f);
  StartFade(1.0f, 0.05f);
  const std::vector<std::string> game = {"world objects",  "level pointers", "location snapshots",
                                         "created heroes", "scriptlets",     "screen shake",
                                         "view effects"};
  EXPECT_EQ(Changed(atStart, Described(ResetLifetime::kGame), game), game);

  StartNewGame();
  EXPECT_EQ(Described(ResetLifetime::kGame), atStart);
}

// The location's walk maps, combat map and polygons go, after its snapshot took the polygons'
// walk marks.
TEST_F(LifetimeResets, LeavingALocationPutsEveryLocationRecordBackToTheProgramStart) {
  BuildWorld();
  const Records atProgramStart = Described(ResetLifetime::kLocation);
  StartNewGame();
  ChangeLevel("first", 0, 0);
  LoadCombatMap("first");
  AreaPolygon* porch = FindAreaPolygon("porch");
  ASSERT_NE(porch, nullptr);
  porch->walkMode = 1;
  const std::vector<std::string> location = {"location loaded", "walk data", "combat map",
                                             "area polygons"};
  EXPECT_EQ(Changed(atProgramStart, Described(ResetLifetime::kLocation), location), location);

  LeaveLocation();
  EXPECT_EQ(Described(ResetLifetime::kLocation), atProgramStart);
  const LocationSnapshot* snapshot = FindSnapshot("first");
  ASSERT_NE(snapshot, nullptr);
  ASSERT_EQ(snapshot->areaStateCount, 1);
  EXPECT_STREQ(snapshot->areaStates[0].areaName, "porch");
}

}  // namespace

// The game over in the sample arena: the level's countdown, fade-out and frozen picture run
// through the game's ticks, and "Reload the battle" loads the "battle" save written as the
// fight was entered, which puts the fight back as it was then (the world's dump compared).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/class_registry.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/game_tick.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/save_games.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/combat_end_screens.h"
#include "main/gui/combat_screens.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_system.h"
#include "main/other/datafile_amiga/resource_path.h"
#include "tests/support/sample_game.h"
#include "tests/support/world_builder.h"

namespace {

// The world's dump without what its frames and animations rebuild (the drawn rectangles and
// offsets, the items' glint, the command queue's ends and the turn it plays, the facing it
// turns to), its objects in the order of their headers: the reload rebuilds the world list in
// an order of its own. The courtyard's heroes wait outside the fight: the animation their
// first entry set playing is not part of a save, so their records are left out.
std::string FightState() {
  static const std::set<std::string> kOutside = {"bt", "walker"};
  static const std::set<std::string> kRebuilt = {
      "blink_check_freq", "xPaste", "yPaste", "boundingRect", "bz",
      "walkTm",           "cmdIn",  "cmdOut", "angle"};
  std::istringstream dump(world_builder::Dump());
  std::vector<std::string> objects;
  for (std::string line; std::getline(dump, line);) {
    const std::string key = line.substr(0, line.find('='));
    if (line.rfind("  ", 0) == 0 && kRebuilt.count(key.substr(2)) != 0) continue;
    if (objects.empty() || line.rfind("  ", 0) != 0) objects.emplace_back();
    objects.back() += line + "\n";
  }
  std::sort(objects.begin(), objects.end());
  std::string state;
  for (const std::string& object : objects)
    if (object.rfind("Hero ", 0) != 0 ||
        kOutside.count(object.substr(object.find(' ', 5) + 1,
                                     object.find('\n') - object.find(' ', 5) - 1)) == 0)
      state += object;
  return state;
}

class CombatReloadTest : public sample_game::SampleGameTest {
 protected:
  void SetUp() override {
    SampleGameTest::SetUp();
    if (IsSkipped()) return;
    InitClassRegistry();
    sample_game::LoadTexts();
    RendererChoice = 0;
    sample_game::StartVideo();
    OpenCommonSprites();  // the items' icons
    StartNewGame();
    // Entered from the courtyard, as the gate enters it: the entry writes the "battle" save.
    std::filesystem::create_directory("SaveGame");
    ChangeLevel("01_port", 0, 0);
    ChangeLevel("02__arena", 0, 0);
  }
  void TearDown() override {
    CurrentGuiProc = nullptr;
    FreeStrArray();
    LanguageDataFile.Close();
    CommonDataFile.Close();
    SampleGameTest::TearDown();
  }
  static void Tick() {
    GameTick();
    ++GameClock.LogicTickCount;
    RenderLevel();
    ++GameClock.RenderedFrameCount;
  }
};

TEST_F(CombatReloadTest, GameOverFadesFreezesAndReloadsTheFightAsItWasEntered) {
  Fighter* champion = AsFighter(FindActor("champion"));
  Fighter* brute = AsFighter(FindActor("brute"));
  auto* rounds = dynamic_cast<Item*>(FindObjectByName("champion_rounds"));
  ASSERT_TRUE(champion != nullptr && brute != nullptr && rounds != nullptr);
  // The save the combat location's entry wrote, with the location as its description.
  const std::string slot = ResourcePath(9, "battle");
  char description[64] = {};
  ASSERT_NE(ReadSaveDescription(slot.c_str(), description, sizeof description), 0);
  EXPECT_STREQ(description, "02__arena");
  const std::string entered = FightState();
  const int32_t enteredCol = champion->mapx, enteredRow = champion->mapy;

  // The fight goes on: the champion moved and spent rounds, the brute wounded.
  champion->PlaceOnCell(2, 5, 0.0f);
  *brute->hp = 4;
  *rounds->counter = 3;
  ASSERT_NE(FightState(), entered);

  GUI_CmbGameOver& over = Screens().cmbGameOver;
  OpenCmbGameOver();
  ASSERT_EQ(CurrentGuiProc, &over);
  // The countdown, then the fade-out and the frozen picture, tick by tick.
  for (int32_t tick = 0; tick < 90; ++tick) Tick();
  EXPECT_EQ(over.countdown, 0);
  EXPECT_TRUE(over.pixels.empty());
  Tick();
  EXPECT_EQ(over.countdown, -10);
  EXPECT_FALSE(over.pixels.empty());
  EXPECT_EQ(GuiFinalPass, 1);

  ASSERT_TRUE(over.Reload());
  EXPECT_TRUE(over.pixels.empty());
  EXPECT_EQ(GuiFinalPass, 0);
  EXPECT_EQ(FadeTarget, 0.0f);
  champion = AsFighter(FindActor("champion"));
  brute = AsFighter(FindActor("brute"));
  ASSERT_TRUE(champion != nullptr && brute != nullptr);
  EXPECT_EQ(champion->mapx, enteredCol);
  EXPECT_EQ(champion->mapy, enteredRow);
  EXPECT_EQ(*brute->hp, 30);
  EXPECT_EQ(FightState(), entered);
  EXPECT_EQ(CurrentGuiProc, &Screens().combat);
}

}  // namespace

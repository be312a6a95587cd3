// The panels in the sample's own art (tools/samplegfx): the hero statistics in upgrade mode
// beside the weapon skills of a hero with the walker's portrait, loaded as a file as actors
// load theirs, the inventory with the give window over it, and the game box in combat with its
// item list, on both renderers; the pictures are panel_sample_<sw|gl>.bmp,
// panel_sample_inventory_<sw|gl>.bmp and panel_sample_game_box_<sw|gl>.bmp.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "main/bitmapengine/sprites.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gui/game_box.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/gui/inventory.h"
#include "tests/main/gui/panel_fixture.h"
#include "tests/support/object_scripts.h"

namespace {

// Draws the panels with sprites read from the built sample-graphics folder, saves each frame
// through the driver and checks a few pixels against the bare background. Each fixture has one
// drawing method that takes the renderer number, and a pair of tests calls it with 0 for software
// and 1 for GL. The method puts the art into the driver's data before Start, then links heroes and
// items, opens the panels and draws a single frame. Screens, object lists and combat mode are
// shared state, so panels and flags are set before the frame is drawn.
const std::filesystem::path kGraphics =
    std::filesystem::path(QUARNEL_TEST_BINARY_DIR).parent_path() / "sample-graphics";
const std::filesystem::path kArt = kGraphics / "common";

// Reads in binary so the sprite bytes arrive unchanged. A file that can't be opened gives an empty
// string and no error here; the callers' skip check looks at one file of the set.
std::string ArtFile(const std::string& name) {
  std::ifstream in(kArt / name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class PanelSampleTest : public PanelTest {
 protected:
  void DrawBoth(int32_t renderer) {
    if (!std::filesystem::exists(kArt / "herostats.spr")) GTEST_SKIP() << "build the sample data";
    GuiDriverData data = PanelData();
    data.sprites.clear();
    for (const char* name : {"herostats.spr", "weaponskill.spr"})
      data.sprites.push_back({name, ArtFile(name)});
    // The entry's name has a backslash, as in "icons\\fist.spr", while the file is read from disk
    // with a forward slash.
    for (const char* icon : {"riffle", "pistolet", "fist"})
      data.sprites.push_back(
          {std::string("icons\\") + icon + ".spr", ArtFile(std::string("icons/") + icon + ".spr")});
    // Hero() acquires "portrait.spr", so an entry of that name must exist although its picture is
    // not the one drawn.
    data.sprites.push_back({"portrait.spr", ArtFile("icons/fist.spr")});  // replaced below
    Start(renderer, data);
    if (renderer == 1) REQUIRE_GL_PATH();
    TestHero* hero = Hero("walker", 20);
    SpriteFileList portraits;
    std::filesystem::create_directories("icons");
    // The target is relative to the current directory, and copy_file without options throws if the
    // file is already there.
    std::filesystem::copy_file(kGraphics / "loose" / "icons" / "walker.spr", "icons/walker.spr");
    hero->sprite = portraits.Acquire("icons\\walker.spr");
    *hero->experience = 60;
    *hero->hp = 22;
    *hero->rage = 2;
    // The count must match the entries filled below. Their first numbers, 98, 49 and 70, are the
    // text ids of Rifle, Pistol and Fist in PanelData.
    hero->weaponSkillCnt = 3;
    hero->weaponSkill[0] = {98, 4, 0};
    hero->weaponSkill[1] = {49, 2, 0};
    hero->weaponSkill[2] = {70, 1, 0};
    GUI_HeroStats& stats = Screens().heroStats;
    GUI_WeaponSkill& skills = Screens().weaponSkill;
    Gui().OpenHeroStats(250, 40, hero, 1, 5);
    stats.delay = 0;
    skills.Open(5, 40, hero);
    // Ticks until both panels stand exactly at their opening x, 250 and 5, because the pixel
    // checks below use fixed places. The cap of 300 ends the loop if one never arrives.
    for (int32_t tick = 0; tick < 300 && (stats.x != 250.0f || skills.x != 5.0f); ++tick)
      driver.Tick({}, [&] {
        stats.Update();
        skills.Update();
      });
    stats.Increase(3);
    stats.Increase(3);
    stats.Decrease(6);
    const std::vector<uint16_t> picture = driver.Frame([&] {
      skills.Draw();
      stats.Draw();
    });
    driver.Picture("panel_sample", picture);
    // The panels' dark grounds where they rest.
    EXPECT_GT(PixelsOf(picture, 250, 250, 470, 420, picture[size_t(415) * 640 + 300]), 100);
    // Pictures are rows of 640 pixels, so this index is x 260, y 300.
    EXPECT_NE(picture[size_t(300) * 640 + 260], driver.Background()[size_t(300) * 640 + 260]);
    EXPECT_NE(picture[size_t(300) * 640 + 15], driver.Background()[size_t(300) * 640 + 15]);
    // The portrait's face (skin) in both panels.
    int32_t skin = 0;
    // The rows span the full width, so the count is one total for both panels.
    for (int32_t y = 60; y < 120; ++y)
      for (int32_t x = 0; x < 640; ++x) {
        const ScreenRgb p = RgbOf(picture[size_t(y) * 640 + size_t(x)]);
        // Adds 1 for a match: (220, 180, 150) counts, (220, 180, 200) does not, its blue being too
        // high.
        skin += p.r > 200 && p.g > 170 && p.g < 220 && p.b > 140 && p.b < 190;
      }
    EXPECT_GT(skin, 1000);
    // The sprite came from the local list, so the hero lets go of it before that list is
    // destroyed.
    hero->sprite = nullptr;
  }
};

TEST_F(PanelSampleTest, TheSampleArtOnTheSoftwareRenderer) { DrawBoth(0); }
TEST_F(PanelSampleTest, TheSampleArtOnGL) { DrawBoth(1); }

// The inventory's screen with the give window over it, in the sample's art.
class InventorySampleTest : public PanelTest {
 protected:
  void Draw(int32_t renderer) {
    if (!std::filesystem::exists(kArt / "inventory.spr")) GTEST_SKIP() << "build the sample data";
    GuiDriverData data = PanelData();
    // Replaces entries in place by name; the others, such as "item.spr" used below, keep the
    // fixture's art.
    for (const char* name : {"herostats.spr", "inventory.spr", "giveman.spr"})
      for (DataFileFixtureEntry& entry : data.sprites)
        if (entry.name == name) entry.data = ArtFile(name);
    Start(renderer, data);
    if (renderer == 1) REQUIRE_GL_PATH();
    TestHero* anna = Hero("anna", 20);
    TestHero* boris = Hero("boris", 21);
    RefreshHeroList();
    auto* rounds = new Item(Script("rounds", ItemScriptText()));
    rounds->nameID = 2002;
    *rounds->type = 10;
    *rounds->counter = 12;
    *rounds->place = 1;
    // The item is tied to its hero by name, the same "anna" given to Hero().
    snprintf(rounds->ownerName, sizeof rounds->ownerName, "anna");
    rounds->icon = SpriteList().Acquire("item.spr");
    LinkObjectAtTail(rounds);
    OpenInventory(anna);
    Screens().giveMan.Open(anna, boris, rounds, 1);
    // The give window was opened directly, so the inventory's flag is set by hand; the frame calls
    // InventoryDraw alone.
    Inventory().giveOpen = 1;
    const std::vector<uint16_t> picture = driver.Frame([] { InventoryDraw(); });
    driver.Picture("panel_sample_inventory", picture);
    // The give window's ground at (260, 140) and the screen's checks around it.
    EXPECT_NE(picture[size_t(150) * 640 + 380], driver.Background()[size_t(150) * 640 + 380]);
    EXPECT_NE(picture[size_t(300) * 640 + 100], driver.Background()[size_t(300) * 640 + 100]);
    CloseInventory();
  }
};

TEST_F(InventorySampleTest, TheSampleArtOnTheSoftwareRenderer) { Draw(0); }
TEST_F(InventorySampleTest, TheSampleArtOnGL) { Draw(1); }

// The bar in combat with the item list open, the second hero's spots closing behind covers.
class GameBoxSampleTest : public PanelTest {
 protected:
  // Combat mode is a global, and TearDown runs after a failed or skipped test too, so the next
  // test starts out of combat.
  void TearDown() override {
    CombatMode = 0;
    PanelTest::TearDown();
  }
  void Draw(int32_t renderer) {
    if (!std::filesystem::exists(kArt / "game_box.spr")) GTEST_SKIP() << "build the sample data";
    GuiDriverData data = PanelData();
    for (const char* name : {"game_box.spr", "item_list.spr"})
      data.sprites.push_back({name, ArtFile(name)});
    data.sprites.push_back({"icons\\riffle.spr", ArtFile("icons/riffle.spr")});
    Start(renderer, data);
    if (renderer == 1) REQUIRE_GL_PATH();
    TestHero* anna = Hero("anna", 20);
    Hero("boris", 21);
    RefreshHeroList();
    SelectHero(anna);
    // Three separate items with counters 12, 13 and 14, each owned by the selected hero.
    for (int32_t k = 0; k < 3; ++k) {
      auto* rounds = new Item(Script("rounds" + std::to_string(k), ItemScriptText()));
      rounds->nameID = 2002 + k;
      *rounds->type = 10;
      *rounds->counter = 12 + k;
      *rounds->place = 1;
      snprintf(rounds->ownerName, sizeof rounds->ownerName, "anna");
      rounds->icon = SpriteList().Acquire("icons\\riffle.spr");
      LinkObjectAtTail(rounds);
    }
    CombatMode = 1;
    // Gives the bar 30 updates in combat mode before the list opens, so the covers have time to
    // move.
    for (int32_t tick = 0; tick < 30; ++tick) driver.Tick({}, [] { UpdateGameBox(); });
    Screens().itemList.Open();
    GameBox().itemListShown = 1;
    const std::vector<uint16_t> picture = driver.Frame([] { DrawGameBox(); });
    driver.Picture("panel_sample_game_box", picture);
    EXPECT_NE(picture[size_t(440) * 640 + 300], driver.Background()[size_t(440) * 640 + 300]);
    EXPECT_NE(picture[size_t(300) * 640 + 100], driver.Background()[size_t(300) * 640 + 100]);
    Screens().itemList.Close();
  }
};

// Separate tests give each renderer a fresh fixture, and a skip on GL leaves the software run
// untouched.
TEST_F(GameBoxSampleTest, TheSampleArtOnTheSoftwareRenderer) { Draw(0); }
TEST_F(GameBoxSampleTest, TheSampleArtOnGL) { Draw(1); }

}  // namespace

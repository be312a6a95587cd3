// The weapon skill panel: the entries (levels above 0 in list order, a non-hero's kinds at
// level 10, icons only where the table names one the sprite data hold), the rows' tooltips and
// scrolling by a click on the bar, the scroll range by entry count, the slide in and out with
// its answer 2, the selected hero by default, no hero at all, a hero deleted while its panel
// slides, and the panel drawn on both renderers.
#include "main/gui/weapon_skill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "main/gui/gui_utils/hero_list.h"
#include "main/gui/gui_utils/hover.h"
#include "tests/main/gui/panel_fixture.h"
#include "tests/support/test_pictures.h"

namespace {

class WeaponSkillTest : public PanelTest {
 protected:
  GUI_WeaponSkill& panel = Screens().weaponSkill;
  static void Skills(Fighter& fighter, const std::vector<std::pair<int32_t, int32_t>>& skills) {
    fighter.weaponSkillCnt = int32_t(skills.size());
    for (size_t i = 0; i < skills.size(); ++i)
      fighter.weaponSkill[i] = {skills[i].first, skills[i].second, 0};
  }
  void Settle() {
    for (int32_t tick = 0; tick < 200 && panel.x != float(panel.layout[1].x); ++tick)
      HostTick(panel);
    ASSERT_EQ(panel.x, float(panel.layout[1].x));
  }
  // The tooltip of visible row k after a tick with the pointer on it.
  std::string RowTooltip(int32_t k) {
    HoverName[0] = '\0';
    const PortRect r = panel.RowRect(k);
    GuiInput move;
    move.movePointer = true;
    move.x = int16_t(r.left + 5);
    move.y = int16_t(r.top + 5);
    EXPECT_EQ(HostTick(panel, move), 1);
    return HoverName;
  }
};

TEST_F(WeaponSkillTest, EntriesFollowTheListAndAClickOnTheBarScrollsTheRows) {
  Start();
  TestHero* hero = Hero("anna", 20);
  // 98 at level 0 is left out; 70 ("fist") has no sprite, 1038 an empty icon name, 555 is not
  // in the table: they are listed without an icon.
  Skills(*hero, {{49, 3}, {98, 0}, {42, 2}, {70, 1}, {1038, 4}, {555, 2}});
  panel.Open(5, 40, hero);
  ASSERT_EQ(panel.entries.size(), 5u);
  const int32_t kinds[] = {49, 42, 70, 1038, 555}, levels[] = {3, 2, 1, 4, 2};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(panel.entries[i].kind, kinds[i]) << i;
    EXPECT_EQ(panel.entries[i].level, levels[i]) << i;
    EXPECT_EQ(panel.entries[i].icon != nullptr, i < 2) << i;
  }
  EXPECT_EQ(panel.scrollBar.maximum, 2);
  Settle();
  EXPECT_EQ(RowTooltip(0), "Pistol");
  EXPECT_EQ(RowTooltip(2), "Fist");
  // A click on the bar's track below the thumb: one row on.
  HostTick(panel, ClickAt(5 + 117 + 6, 40 + 117 + 160));
  EXPECT_EQ(panel.scrollBar.GetValue(), 1);
  EXPECT_EQ(RowTooltip(0), "Axe");
  // Beside the rows but on the panel: 1 without a tooltip; off the panel: 0.
  HoverName[0] = '\0';
  EXPECT_EQ(HostTick(panel, ClickAt(5 + 130, 40 + 20, 0)), 1);
  EXPECT_STREQ(HoverName, "");
  EXPECT_EQ(HostTick(panel, ClickAt(400, 300, 0)), 0);

  // A fighter that is not a hero lists every kind of its list at level 10.
  auto* monster = new Fighter(Script("monster", FighterScriptBuilder().Text()));
  LinkObjectAtHead(monster);
  Skills(*monster, {{49, 0}, {42, 3}});
  panel.Open(5, 40, monster);
  ASSERT_EQ(panel.entries.size(), 2u);
  EXPECT_EQ(panel.entries[0].level, 10);
  EXPECT_EQ(panel.entries[1].level, 10);
  panel.Close(1);
  EXPECT_EQ(panel.picture, nullptr);
}

TEST_F(WeaponSkillTest, TheScrollRangeIsTheEntriesBeyondThree) {
  Start();
  TestHero* hero = Hero("anna", 20);
  const struct { int32_t entries, range; } cases[] = {{0, 0}, {1, 0}, {3, 0}, {4, 1}, {6, 3}};
  for (const auto& c : cases) {
    std::vector<std::pair<int32_t, int32_t>> skills;
    skills.reserve(size_t(c.entries));
    for (int32_t i = 0; i < c.entries; ++i) skills.push_back({i == 1 ? 42 : 49, 1 + i});
    Skills(*hero, skills);
    panel.Open(5, 40, hero);
    EXPECT_EQ(int32_t(panel.entries.size()), c.entries);
    EXPECT_EQ(panel.scrollBar.maximum, c.range) << c.entries;
  }
  // Four entries with the value at 1: the rows show entries 1 to 3.
  Skills(*hero, {{49, 1}, {42, 2}, {98, 3}, {70, 4}});
  panel.Open(5, 40, hero);
  Settle();
  panel.scrollBar.SetValue(1);
  EXPECT_EQ(RowTooltip(0), "Axe");
  EXPECT_EQ(RowTooltip(2), "Fist");
  panel.Close(1);
}

// Opened for the selected hero from the game box: it slides in from -150, and closing plays the
// slide-out at once and answers 2 when x has come within 3 pixels of -150. With no hero at all
// the panel is released as it opens.
TEST_F(WeaponSkillTest, TheSlideAndTheSelectedHeroByDefault) {
  Start();
  TestHero* hero = Hero("anna", 20);
  Skills(*hero, {{49, 3}});
  panel.Open(5, 40, nullptr);
  EXPECT_FALSE(panel.open);
  EXPECT_EQ(panel.picture, nullptr);
  EXPECT_TRUE(Sounds().empty());
  SelectHero(hero);
  panel.Open(5, 40, nullptr);
  EXPECT_EQ(panel.fighterId, hero->id);
  EXPECT_EQ(panel.x, -150.0f);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"StartSound(battle_menuslide_in)"});
  Settle();
  panel.Close(0);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"StartSound(battle_menuslide_out)"});
  int32_t answer = 0, ticks = 0;
  while (answer != 2 && ticks < 200) {
    answer = HostTick(panel);
    ++ticks;
    if (answer != 2) {
      ASSERT_GT(std::fabs(panel.x + 150.0f), 3.0f) << ticks;
    }
  }
  EXPECT_EQ(answer, 2);
  EXPECT_FALSE(panel.open);
  EXPECT_TRUE(panel.entries.empty());
  EXPECT_EQ(panel.picture, nullptr);
}

TEST_F(WeaponSkillTest, AHeroDeletedWhileItsPanelSlidesReleasesIt) {
  Start();
  TestHero* hero = Hero("anna", 20);
  Skills(*hero, {{49, 3}, {42, 1}});
  panel.Open(16, 75, hero);
  HostTick(panel);
  UnlinkObject(hero);
  delete hero;
  panel.Draw();
  EXPECT_EQ(HostTick(panel), 2);
  EXPECT_FALSE(panel.open);
  EXPECT_TRUE(panel.entries.empty());
}

// At rest on each renderer: the panel, the portrait, the two icons centred in their rows, the
// third row's level without an icon, the scroll bar's thumb (four entries).
void DrawSkillPanel(GuiDriver& driver, GUI_WeaponSkill& panel, TestHero* hero) {
  hero->weaponSkillCnt = 4;
  hero->weaponSkill[0] = {49, 3, 0};
  hero->weaponSkill[1] = {42, 7, 0};
  hero->weaponSkill[2] = {70, 2, 0};
  hero->weaponSkill[3] = {98, 1, 0};
  panel.Open(5, 40, hero);
  for (int32_t tick = 0; tick < 200 && panel.x != 5.0f; ++tick)
    driver.Tick({}, [&] { panel.Update(); });
  const std::vector<uint16_t> picture = driver.Frame([&] { panel.Draw(); });
  driver.Picture("panel_weapon_skill", picture);
  EXPECT_GT(PixelsOf(picture, 5, 40, 145, 360, kPanelColour), 20000);
  EXPECT_GT(PixelsOf(picture, 5 + 14, 40 + 16, 5 + 78, 40 + 80, kPortraitColour), 3000);
  // Icon 48 x 24 in row 0 (14..113 x 100..168): centred at (5 + 14 + 25, 40 + 100 + 22).
  EXPECT_GT(PixelsOf(picture, 5 + 39, 40 + 122, 5 + 87, 40 + 146, 0x07FF), 800);
  EXPECT_GT(PixelsOf(picture, 5 + 43, 40 + 183, 5 + 83, 40 + 223, 0xFC00), 1000);
  // The level texts at (right - 30, top + 10) of each row, the third without an icon.
  for (int32_t k = 0; k < 3; ++k) {
    const PortRect r = panel.RowRect(k);
    int32_t ink = 0;
    for (int32_t y = r.top + 10; y < r.top + 20; ++y)
      for (int32_t x = r.right - 30; x < r.right + 20; ++x) {
        const ScreenRgb p = RgbOf(picture[size_t(y) * 640 + size_t(x)]);
        ink += p.r > 150 && p.g > 170 && p.b > 170;
      }
    EXPECT_GT(ink, 10) << k;
  }
  panel.Close(1);
}

TEST_F(WeaponSkillTest, ThePanelDrawsOnTheSoftwareRenderer) {
  Start(0);
  DrawSkillPanel(driver, panel, Hero("anna", 20));
}

TEST_F(WeaponSkillTest, ThePanelDrawsOnGL) {
  Start(1);
  REQUIRE_GL_PATH();
  DrawSkillPanel(driver, panel, Hero("anna", 20));
}

}  // namespace

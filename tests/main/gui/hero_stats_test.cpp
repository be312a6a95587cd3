// The hero statistics panel: upgrade mode driven by clicks as the current screen (the delay,
// the slide, the allocation rules, the click sound off the buttons, OK's change of the fighter
// and the way back with its music), the allocation rules as a table, the bars' widths with a
// zero maximum, the slide-out answer of the game box's toggle, Enter when the picture has no OK
// button, a hero deleted while its panel slides, and the panel drawn on both renderers.
#include "main/gui/hero_stats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/input.h"
#include "main/gui/gui_services.h"
#include "tests/main/gui/panel_fixture.h"
#include "tests/support/test_pictures.h"

namespace {

constexpr uint16_t kRawEnter = 0x44;

class HeroStatsTest : public PanelTest {
 protected:
  GUI_HeroStats& panel = Screens().heroStats;
  // The panel's corner once it has slid in from the experience step's call.
  static constexpr int32_t kLeft = 250, kTop = 50;
  static GuiInput Minus(int32_t row) {
    return ClickAt(int16_t(kLeft - 23 + 4), int16_t(kTop + 98 + 33 * row + 4));
  }
  static GuiInput Plus(int32_t row) {
    return ClickAt(int16_t(kLeft + 183 + 4), int16_t(kTop + 98 + 33 * row + 4));
  }
  // Ticks of the interface's dispatch until the panel rests at its place.
  void SettleUpgrade() {
    for (int32_t tick = 0; tick < 400 && panel.x != float(kLeft); ++tick) driver.Tick();
    ASSERT_EQ(panel.x, float(kLeft));
  }
};

TEST_F(HeroStatsTest, UpgradeModeSpendsPointsByClicksAndOkAppliesThemAndLeaves) {
  Start();
  TestHero* hero = Hero("anna", 20);
  *hero->luck = 99.0f;
  GUI_Proc* before = CurrentGuiProc;
  Gui().OpenHeroStats(250, 40, hero, 1, 3);
  EXPECT_EQ(CurrentGuiProc, &panel);
  std::vector<std::string> sounds = Sounds();
  EXPECT_EQ(sounds, (std::vector<std::string>{"MusicPlayer::Play(upgradeparameters)",
                                              "MusicPlayer::SelectSlot(2)",
                                              "StartSound(battle_menuslide_in)"}));
  // The level-up text's time: 150 updates do nothing, beyond the right edge at y 50.
  for (int32_t tick = 0; tick < GUI_HeroStats::kOpeningDelay; ++tick)
    driver.Tick(Plus(3), [&] { ASSERT_EQ(panel.Update(), 0); });
  EXPECT_EQ(panel.x, 700.0f);
  EXPECT_EQ(panel.y, 50.0f);
  EXPECT_EQ(panel.remaining, 3);
  SettleUpgrade();

  struct Step {
    GuiInput click;
    int32_t row, allocation, remaining;
  };
  const Step steps[] = {
      {Plus(3), 3, 1, 2},    // luck 99: one more point fits under 100
      {Plus(3), 3, 1, 2},    // the second is refused and the point stays
      {Minus(6), 6, -1, 1},  // rage below its maximum also uses a point
      {Plus(1), 1, 1, 0},    // the last point
      {Plus(1), 1, 1, 0},    // none left: undone at once
      {Minus(3), 3, 0, 1},   // a decrease gives it back
      {Plus(4), 4, 1, 0},
  };
  for (const Step& step : steps) {
    driver.Tick(step.click);
    EXPECT_EQ(panel.allocation[step.row], step.allocation) << step.row;
    EXPECT_EQ(panel.remaining, step.remaining) << step.row;
    EXPECT_TRUE(Played(Sounds(), "upgrade_setpoints"));
  }
  // A click beside every button plays the sound too and changes nothing.
  driver.Tick(ClickAt(kLeft + 100, kTop + 60));
  EXPECT_TRUE(Played(Sounds(), "upgrade_setpoints"));
  EXPECT_EQ(panel.remaining, 0);

  // OK: max_hp 31 (hp stays), accuracy 76, luck 99, max_rage 4; the slide-out, then the way
  // back to the screen it was opened over and the music's slot.
  driver.Tick(ClickAt(kLeft + 90, kTop + 337 + 10));
  EXPECT_EQ(*hero->max_hp, 31);
  EXPECT_EQ(*hero->hp, 30);
  EXPECT_EQ(*hero->accuracy, 76.0f);
  EXPECT_EQ(*hero->luck, 99.0f);
  EXPECT_EQ(*hero->max_rage, 4);
  sounds = Sounds();
  EXPECT_TRUE(Played(sounds, "invgive"));
  EXPECT_TRUE(Played(sounds, "battle_menuslide_out"));
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "MusicPlayer::SelectSlot(0)"), sounds.end());
  EXPECT_EQ(CurrentGuiProc, &panel);
  for (int32_t tick = 0; tick < 100 && panel.open; ++tick) driver.Tick();
  EXPECT_FALSE(panel.open);
  EXPECT_EQ(CurrentGuiProc, before);
  EXPECT_EQ(panel.picture, nullptr);
}

// The rules straight: rows 0 and 2 take nothing, percentages stop at 100, rage goes down to
// one step above nothing.
TEST_F(HeroStatsTest, TheAllocationRulesRowByRow) {
  Start();
  TestHero* hero = Hero("anna", 20);
  struct Case {
    const char* what;
    float luck;
    int32_t maxRage, points;
    int32_t row, increases, decreases;
    int32_t allocation, remaining;
  };
  const Case cases[] = {
      {"experience has no buttons", 10, 5, 5, 0, 3, 0, 0, 5},
      {"walk range has no buttons", 10, 5, 5, 2, 3, 0, 0, 5},
      {"luck 99 takes one", 99, 5, 5, 3, 2, 0, 1, 4},
      {"luck 100 takes none", 100, 5, 5, 3, 1, 0, 0, 5},
      {"hp takes every point", 10, 5, 5, 1, 7, 0, 5, 0},
      {"hp never below 0", 10, 5, 5, 1, 0, 2, 0, 5},
      {"rage 5 goes down to 1", 10, 5, 9, 6, 0, 6, -4, 5},
      {"rage 2 goes down once", 10, 2, 5, 6, 0, 3, -1, 4},
      {"rage 1 stays", 10, 1, 5, 6, 0, 1, 0, 5},
      {"a negative allocation spends points", 10, 5, 2, 6, 0, 3, -2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    *hero->luck = c.luck;
    *hero->max_rage = c.maxRage;
    panel.Open(250, 40, hero, 0, c.points);
    for (int32_t i = 0; i < c.increases; ++i) panel.Increase(c.row);
    for (int32_t i = 0; i < c.decreases; ++i) panel.Decrease(c.row);
    EXPECT_EQ(panel.allocation[c.row], c.allocation);
    EXPECT_EQ(panel.remaining, c.remaining);
    panel.Close(1);
  }
  EXPECT_EQ(CurrentGuiProc, nullptr);
}

TEST(HeroStatsBars, AZeroMaximumGivesAFullBarForAPositiveValueAndNoNaNReachesAnInt) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    int32_t full;
    float value, maximum;
    int32_t width;
  } cases[] = {{150, 10, 20, 75}, {150, 30, 20, 150},       {150, -3, 20, 0},  {150, 5, 0, 150},
               {150, 0, 0, 0},    {150, 5, -1, 150},        {150, nan, 20, 0}, {150, 5, nan, 150},
               {0, 5, 10, 0},     {150, 1e30f, 1e-30f, 150}};
  for (const auto& c : cases)
    EXPECT_EQ(StatBarWidth(c.full, c.value, c.maximum), c.width) << c.value << "/" << c.maximum;
}

// Past level 19 the experience entry is 0: the bar is full for experience and empty without.
TEST_F(HeroStatsTest, ExperiencePastTheTableFillsTheBarOnlyWithExperience) {
  Start();
  TestHero* hero = Hero("anna", 20);
  *hero->level = 20;
  panel.Open(450, 10, hero, 0, 0);
  for (int32_t experience : {500, 0}) {
    *hero->experience = experience;
    panel.FillRows();
    EXPECT_EQ(panel.barWidth[0], experience > 0 ? 150 : 0);
    EXPECT_EQ(std::string(panel.rowText[0]), "Exp " + std::to_string(experience) + "/0 ");
  }
  EXPECT_EQ(panel.barWidth[2], 150);  // walk range: always full
  EXPECT_EQ(std::string(panel.rowText[3]), "Luck 10%");
  panel.Close(0);
  EXPECT_FALSE(panel.open);  // without the slide it goes at once
}

// The game box's toggle: the slide-out sound at once, answer 2 once x is within 3 pixels of
// 700, the current screen untouched throughout.
TEST_F(HeroStatsTest, TheToggledPanelSlidesOutAndAnswersTwo) {
  Start();
  TestHero* hero = Hero("anna", 20);
  panel.Open(450, 60, hero, 1, 0);
  for (int32_t tick = 0; tick < 200 && panel.x != 450.0f; ++tick) HostTick(panel);
  EXPECT_EQ(panel.x, 450.0f);
  EXPECT_EQ(HostTick(panel, ClickAt(460, 100)), 1);  // over the panel
  EXPECT_EQ(HostTick(panel, ClickAt(100, 100)), 0);
  Sounds();
  panel.Close(0);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"StartSound(battle_menuslide_out)"});
  int32_t answer = 0, ticks = 0;
  while (answer != 2 && ticks < 200) {
    answer = HostTick(panel);
    ++ticks;
    if (answer != 2) {
      ASSERT_GT(std::fabs(700.0f - panel.x), 3.0f) << ticks;
    }
  }
  EXPECT_EQ(answer, 2);
  EXPECT_EQ(panel.x, 700.0f);
  EXPECT_FALSE(panel.open);
  EXPECT_EQ(CurrentGuiProc, nullptr);
}

// A picture without the OK button (17 frames): Enter applies and leaves, so upgrade mode can
// always be left. The buttons' side comes from frame 10, which it has.
TEST_F(HeroStatsTest, WithoutAnOkButtonEnterAppliesAndCloses) {
  GuiDriverData data = PanelData();
  data.sprites[0] = {"herostats.spr", HeroStatsSprite(17)};
  Start(0, data);
  TestHero* hero = Hero("anna", 20);
  Gui().OpenHeroStats(250, 40, hero, 0, 1);
  for (int32_t tick = 0; tick < GUI_HeroStats::kOpeningDelay; ++tick) driver.Tick();
  driver.Tick(Plus(1));
  EXPECT_EQ(panel.allocation[1], 1);
  driver.Tick(Pressing({kRawEnter}));
  EXPECT_EQ(*hero->max_hp, 31);
  EXPECT_FALSE(panel.open);
  EXPECT_EQ(CurrentGuiProc, nullptr);
}

// The hero goes while its panel slides: the panel closes at once (forced) and touches nothing
// of it; in upgrade mode the screen below becomes current again.
TEST_F(HeroStatsTest, AHeroDeletedWhileItsPanelSlidesClosesIt) {
  Start();
  for (int32_t points : {0, 5}) {
    SCOPED_TRACE(points);
    TestHero* hero = Hero("anna", 20);
    panel.Open(450, 60, hero, 1, points);
    panel.delay = 0;
    HostTick(panel);
    EXPECT_LT(panel.x, 700.0f);
    UnlinkObject(hero);
    delete hero;
    panel.Draw();  // draws nothing
    EXPECT_EQ(HostTick(panel), 2);
    EXPECT_FALSE(panel.open);
    EXPECT_EQ(CurrentGuiProc, nullptr);
  }
}

// Upgrade mode at rest on each renderer: the panel, the portrait, seven row texts with bars
// (hit points full, luck a tenth, rage empty), the buttons, OK and the remaining points' box.
void DrawUpgradePanel(GuiDriver& driver, GUI_HeroStats& panel, TestHero* hero) {
  *hero->rage = 0;
  *hero->experience = 50;
  Gui().OpenHeroStats(250, 40, hero, 1, 5);
  panel.delay = 0;
  for (int32_t tick = 0; tick < 400 && panel.x != 250.0f; ++tick) driver.Tick();
  panel.Increase(1);
  const std::vector<uint16_t> picture = driver.Frame();
  driver.Picture("panel_hero_stats", picture);
  const int32_t left = 250, top = 50;
  EXPECT_GT(PixelsOf(picture, left, top, left + 220, top + 100, kPanelColour), 5000);
  EXPECT_GT(PixelsOf(picture, left + 15, top + 15, left + 79, top + 79, kPortraitColour), 3000);
  // Row 1 (hp 30/30): the whole bar; row 3 (luck 10): 15 pixels; row 6 (rage 0): none.
  const auto fill = [&](int32_t row) {
    const int32_t y = top + 114 + 67 * row / 2;
    return PixelsOf(picture, left + 16, y, left + 16 + 150, y + 8, kBarFillColour);
  };
  EXPECT_GT(fill(1), 148 * 6 - 10);
  EXPECT_NEAR(fill(3), 14 * 6, 8);
  EXPECT_EQ(fill(6), 0);
  EXPECT_GT(PixelsOf(picture, left - 23, top + 131, left - 7, top + 147, kMinusColour), 150);
  EXPECT_GT(PixelsOf(picture, left + 183, top + 131, left + 199, top + 147, kPlusColour), 150);
  EXPECT_GT(PixelsOf(picture, left, top + 337, left + 186, top + 363, kOkColour), 3000);
  EXPECT_GT(PixelsOf(picture, left - 60, top + 10, left - 10, top + 80, kRemainingColour), 2000);
  // The row texts: light ink left of the bars on every row.
  for (int32_t row = 0; row < GUI_HeroStats::kRows; ++row) {
    const int32_t y = top + 103 + 67 * row / 2;
    int32_t ink = 0;
    for (int32_t py = y; py < y + 9; ++py)
      for (int32_t px = left + 20; px < left + 120; ++px) {
        const ScreenRgb p = RgbOf(picture[size_t(py) * 640 + size_t(px)]);
        ink += p.r > 150 && p.g > 170;
      }
    EXPECT_GT(ink, 10) << row;
  }
}

TEST_F(HeroStatsTest, UpgradeModeDrawsOnTheSoftwareRenderer) {
  Start(0);
  DrawUpgradePanel(driver, panel, Hero("anna", 20));
}

TEST_F(HeroStatsTest, UpgradeModeDrawsOnGL) {
  Start(1);
  REQUIRE_GL_PATH();
  DrawUpgradePanel(driver, panel, Hero("anna", 20));
}

}  // namespace

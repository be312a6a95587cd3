// The combat report with five heroes in the sample's art (tools/samplegfx: the report window,
// the brute's kill icon, the portraits), on both renderers: three rows show, clicks on the scroll
// bar's track scroll them by one hero up to the last three; the pictures
// are combat_report_<sw|gl>.bmp and combat_report_scrolled_<sw|gl>.bmp.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "main/bitmapengine/sprites.h"
#include "main/gui/combat_end_screens.h"
#include "main/gui/gui_system.h"
#include "main/gui/gui_utils/hero_list.h"
#include "tests/main/gui/panel_fixture.h"

namespace {

const std::filesystem::path kGraphics =
    std::filesystem::path(QUARNEL_TEST_BINARY_DIR).parent_path() / "sample-graphics";

std::string ArtFile(const std::filesystem::path& path) {
  std::ifstream in(kGraphics / path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

constexpr int32_t kHound = 108, kOther = 4000;  // the second kind has no icon
constexpr int32_t kWindowX = 10, kWindowY = 50, kRowHeight = 102;

class CombatReportTest : public PanelTest {
 protected:
  void TearDown() override {
    Screens().combatRaport.ReleaseSprites();
    // The portraits are this list's, not the sprite list's.
    for (TestHero* hero : heroes_) hero->sprite = nullptr;
    PanelTest::TearDown();
  }

  // A row's place on the screen, k = 0..2 from the top: the portrait, the name, the kills.
  static std::vector<uint16_t> RowPixels(const std::vector<uint16_t>& picture, int32_t k) {
    std::vector<uint16_t> pixels;
    const int32_t base = kWindowY + kRowHeight * (k + 1);
    for (int32_t y = base - 92; y < base + 6; ++y)
      for (int32_t x = kWindowX + 14; x < kWindowX + 400; ++x)
        pixels.push_back(picture[size_t(y) * 640 + size_t(x)]);
    return pixels;
  }

  void Run(int32_t renderer) {
    if (!std::filesystem::exists(kGraphics / "common" / "raport.spr"))
      GTEST_SKIP() << "build the sample data";
    GuiDriverData data = PanelData();
    data.texts.insert(data.texts.end(), {{2, "Close"},
                                         {22, "Cyril"},
                                         {23, "Dora"},
                                         {24, "Emil"},
                                         {kHound, "Brute"},
                                         {kOther, "Rat"}});
    data.sprites.push_back({"raport.spr", ArtFile("common/raport.spr")});
    data.sprites.push_back({"icons\\hound.spr", ArtFile("common/icons/hound.spr")});
    Start(renderer, data);
    if (renderer == 1) REQUIRE_GL_PATH();
    std::filesystem::create_directories("icons");
    for (const char* face : {"walker", "champion"})
      std::filesystem::copy_file(kGraphics / "loose" / "icons" / (std::string(face) + ".spr"),
                                 std::string("icons/") + face + ".spr");
    for (int32_t i = 0; i < 5; ++i) {
      TestHero* hero = Hero("hero" + std::to_string(i), 20 + i);
      hero->sprite = faces_.Acquire(i % 2 == 0 ? "icons\\walker.spr" : "icons\\champion.spr");
      heroes_.push_back(hero);
      hero->experienceGained = 10 * (i + 1);
      hero->killTallyCnt = 1 + i % 2;
      hero->killTally[0] = {kHound, i + 1};
      hero->killTally[1] = {kOther, 2};
    }
    RefreshHeroList();
    GUI_CombatRaport& report = Screens().combatRaport;
    report.Open();
    ASSERT_EQ(CurrentGuiProc, &report);
    ASSERT_NE(report.picture, nullptr);
    ASSERT_EQ(report.rowCount, 5);
    EXPECT_NE(report.rows[0].kills[0].icon, nullptr);
    EXPECT_EQ(report.rows[1].kills[1].icon, nullptr);
    EXPECT_EQ(report.scrollBar.maximum, 2);
    // The pointer rests on the scroll bar, away from the rows.
    GuiInput rest;
    rest.movePointer = true;
    rest.x = kWindowX + 596;
    rest.y = kWindowY + 300;
    driver.Tick(rest);
    const std::vector<uint16_t> top = driver.Frame();
    driver.Picture("combat_report", top);

    // Clicks on the track below the thumb: a page of one hero each, up to the end of the range.
    const GuiInput track = ClickAt(int16_t(kWindowX + 596), int16_t(kWindowY + 290));
    for (int32_t expected : {1, 2, 2}) {
      driver.Tick(track);
      EXPECT_EQ(report.firstRow, expected);
    }
    driver.Tick(rest);
    const std::vector<uint16_t> scrolled = driver.Frame();
    driver.Picture("combat_report_scrolled", scrolled);

    // The third hero's row went from the bottom of the window to its top; the first hero's
    // row is gone.
    EXPECT_EQ(RowPixels(scrolled, 0), RowPixels(top, 2));
    EXPECT_NE(RowPixels(scrolled, 0), RowPixels(top, 0));
    EXPECT_NE(RowPixels(scrolled, 2), RowPixels(top, 2));
    // The window's frame (its border 150, 170, 180) under both.
    const ScreenRgb border = RgbOf(top[size_t(kWindowY + 1) * 640 + kWindowX + 1]);
    EXPECT_NEAR(border.r, 150, 12);
    EXPECT_NEAR(border.g, 170, 12);
    EXPECT_NEAR(border.b, 180, 12);
    EXPECT_EQ(CurrentGuiProc, &report);
  }

  SpriteFileList faces_;
  std::vector<TestHero*> heroes_;
};

TEST_F(CombatReportTest, FiveHeroesScrollByTheTrackOnTheSoftwareRenderer) { Run(0); }
TEST_F(CombatReportTest, FiveHeroesScrollByTheTrackOnGL) { Run(1); }

}  // namespace

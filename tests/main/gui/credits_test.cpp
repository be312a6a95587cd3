// The credits and the end of the demo: the credits file's lines and variants, the credits'
// timing and their close on Esc, the end of the demo as a game mode and inside a level with
// JPEG pictures, and the credits drawn on both renderers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/credits/credits_screens.h"
#include "main/gui/gui_proc.h"
#include "main/gui/gui_system.h"
#include "main/main_loop.h"
#include "tests/support/gl_display.h"
#include "tests/support/gui_driver.h"
#include "tests/support/gui_files.h"
#include "tests/support/seam_recorder.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr uint16_t kRawEsc = 0x45, kRawSpace = 0x40;

TEST(CreditsLines, VariantsTitlesLineEndsAndTheBound) {
  const std::string text = "Team:\r\nAnna\n#3\r\nJurgen\n#x\nKlaus\n#\nlast";
  const std::vector<GUI_Credits::Line> lines = GUI_Credits::ParseLines(text, 1);
  struct Want {
    const char* text;
    int32_t variant;
  };
  // "#" alone (with its line end, 2 characters) is a line; "#x" names no variant.
  const Want want[] = {{"Team:", 1}, {"Anna", 1}, {"Jurgen", 3},
                       {"Klaus", 3}, {"#", 3},    {"last", 3}};
  ASSERT_EQ(lines.size(), std::size(want));
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].text, want[i].text) << i;
    EXPECT_EQ(lines[i].variant, want[i].variant) << i;
  }
  std::string many;
  for (int32_t i = 0; i < 300; ++i) many += "line " + std::to_string(i) + "\n";
  const std::vector<GUI_Credits::Line> bounded = GUI_Credits::ParseLines(many, 0);
  ASSERT_EQ(bounded.size(), size_t(GUI_Credits::kMaxLines));
  EXPECT_EQ(bounded.back().text, "line 256");
  // A line longer than 254 characters keeps 254.
  EXPECT_EQ(GUI_Credits::ParseLines(std::string(300, 'a'), 0)[0].text.size(), 254u);
}

GuiDriverData CreditsData(int32_t lines) {
  GuiDriverData data;
  std::string text;
  for (int32_t i = 0; i < lines; ++i)
    text += (i == 0 ? "Credits:" : "name " + std::to_string(i)) + "\r\n";
  data.language = {{"credits.inf", text}};
  return data;
}

class CreditsTest : public InTempDirTest {
 protected:
  void Tick(GUI_Proc& screen, const GuiInput& input = {}) {
    driver.Tick(input, [&screen] { screen.Update(); });
  }
  GuiDriver driver;
  SeamRecorder seams;
};

TEST_F(CreditsTest, TenLinesCloseAfter1015TicksAndEscClosesOnce) {
  GuiDriverData data = CreditsData(10);
  data.sprites = {{"credits.spr", GuiSpriteEntries()[0].data}};
  ASSERT_TRUE(driver.Start(0, data));
  GUI_Credits& credits = Screens().credits;
  credits.Open();
  EXPECT_EQ(ModeRequest, MODE_CREDITS);
  EXPECT_EQ(credits.lineCount, 10);
  int32_t ticks = 0;
  while (credits.open && ticks < 2000) {
    Tick(credits);
    ++ticks;
  }
  EXPECT_EQ(ticks, 1015);
  EXPECT_EQ(credits.topLine, 14);
  EXPECT_EQ(ModeRequest, kPopModeRequest);
  // Esc at the very end of the text: one close, one pop.
  credits.Open();
  credits.topLine = credits.lineCount + 3;
  credits.pixelCounter = 34;
  seams.Clear();
  Tick(credits, Pressing({kRawEsc}));
  EXPECT_FALSE(credits.open);
  EXPECT_EQ(ModeRequest, kPopModeRequest);
}

void CopyDemoPictures() {
  const std::filesystem::path source =
      std::filesystem::path(QUARNEL_TEST_SOURCE_DIR) / "core" / "gr2d" / "data";
  for (const char* name : {"demo1.jpg", "demo2.jpg", "demo3.jpg"})
    std::filesystem::copy_file(source / "halves.jpg", name,
                               std::filesystem::copy_options::overwrite_existing);
}

TEST_F(CreditsTest, TheEndOfTheDemoAsAModeAndInsideALevel) {
  ASSERT_TRUE(driver.Start(0));
  CopyDemoPictures();
  GUI_DemoEND& demo = Screens().demoEnd;
  demo.Open(1);
  EXPECT_EQ(ModeRequest, MODE_DEMO_END);
  EXPECT_FALSE(demo.pixels.empty());
  ModeRequest = kNoModeRequest;
  for (int32_t picture = 1; picture < 3; ++picture) {
    Tick(demo, ClickAt(100, 100));
    EXPECT_EQ(demo.pictureNumber, picture);
  }
  Tick(demo);
  EXPECT_EQ(ModeRequest, kNoModeRequest);
  Tick(demo, Pressing({kRawSpace}));
  EXPECT_EQ(ModeRequest, kPopModeRequest);
  EXPECT_TRUE(demo.pixels.empty());

  // Inside a level: the caption's 200 ticks ignore clicks, then Esc advances, and the last
  // picture ends the game normally.
  CurrentGuiProc = nullptr;
  QuitRequested = 0;
  demo.Open(0);
  EXPECT_EQ(CurrentGuiProc, &demo);
  for (int32_t tick = 0; tick < GUI_DemoEND::kCaptionTicks - 1; ++tick) {
    Tick(demo, ClickAt(10, 10));
    ASSERT_EQ(demo.pictureNumber, 0) << tick;
  }
  EXPECT_EQ(demo.counter, 1);
  for (int32_t step = 0; step < 3; ++step) Tick(demo, Pressing({kRawEsc}));
  EXPECT_EQ(demo.pictureNumber, 2);
  EXPECT_EQ(QuitRequested, 1u);
  QuitRequested = 0;
  CurrentGuiProc = nullptr;
}

// The credits' lines over their background on both renderers: the title in its colour, the
// names below it rising with the pixel counter.
TEST_F(CreditsTest, TheCreditsDrawOnBothRenderers) {
  for (int32_t renderer : {0, 1}) {
    GuiDriver d;
    GuiDriverData data = CreditsData(6);
    data.sprites = {{"credits.spr", GuiSpriteEntries()[0].data}};
    ASSERT_TRUE(d.Start(renderer, data));
    cftCreditsTitle[0] = 255, cftCreditsTitle[1] = 220, cftCreditsTitle[2] = 90;
    cftCreditsNormal[0] = cftCreditsNormal[1] = cftCreditsNormal[2] = 255;
    GUI_Credits& credits = Screens().credits;
    credits.Open();
    credits.topLine = -5;
    credits.pixelCounter = 10;
    const std::vector<uint16_t> frame = d.Frame([&] { credits.Draw(); });
    d.Picture("credits", frame);
    int32_t title = 0, names = 0;
    for (int32_t y = 150; y < 200; ++y)
      for (int32_t x = 200; x < 440; ++x) {
        const ScreenRgb c = RgbOf(frame[size_t(y) * 640 + size_t(x)]);
        title += c.r > 200 && c.g > 170 && c.b < 140;
      }
    for (int32_t y = 200; y < 380; ++y)
      for (int32_t x = 200; x < 440; ++x) {
        const ScreenRgb c = RgbOf(frame[size_t(y) * 640 + size_t(x)]);
        names += c.r > 200 && c.g > 200 && c.b > 200;
      }
    EXPECT_GT(title, 20) << d.PathName();
    EXPECT_GT(names, 60) << d.PathName();
    CreditsClose();
  }
}

}  // namespace

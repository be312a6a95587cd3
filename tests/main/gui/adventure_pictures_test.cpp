// The adventure screens drawn on both renderers: the pointer with the hovered name and the
// selected hero's corners, the examine box with its rows, the container box, the safe's pad
// with a pressed key and its code, and the dialog box over its tint; and the sample's named
// portraits of speakers that are no actor. Pictures in test-pictures/adventure_*.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "main/gameobj/gameobj/active_area.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/dialog_screen.h"
#include "main/gui/examine_screens.h"
#include "main/gui/gui_dispatch.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_system.h"
#include "main/gui/gui_tunables.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/gui/gui_utils/hover.h"
#include "main/gui/safe_screen.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"
#include "tests/main/gameobj/gameobj_fixture.h"
#include "tests/support/fighter_script_builder.h"
#include "tests/support/gl_display.h"
#include "tests/support/gui_driver.h"
#include "tests/support/gui_files.h"
#include "tests/support/object_scripts.h"
#include "tests/support/sprite_writer.h"
#include "tests/support/tdf_writer.h"
#include "tests/support/test_fighters.h"

namespace {

using Picture = std::vector<uint16_t>;

// Frames of one size: an edged panel of its own colour each.
std::string PanelSprite(int32_t frames, int32_t width, int32_t height) {
  SpriteWriter sprite;
  for (int32_t f = 0; f < frames; ++f) {
    // In 5-6-5 pixels frame f is (3 + f, 6 + 2f, 3 + f), so neighbouring frames differ by one step
    // of grey. The largest sprite here has 13 frames and ends at (15, 30, 15), with no carry
    // between the channels.
    std::vector<uint16_t> pixels(size_t(width * height), uint16_t(0x18C3 + 0x0841 * f));
    // Yellow goes on the first and the last row only; the sides keep the panel's colour.
    for (int32_t x = 0; x < width; ++x)
      pixels[size_t(x)] = pixels[size_t(height - 1) * size_t(width) + size_t(x)] = 0xFFE0;
    sprite.Raw(width, height, 0xF81F, true, pixels);
  }
  return sprite.Bytes();
}

GuiDriverData Data() {
  GuiDriverData data;
  data.texts = {{1, "Open"},     {4, "Use"},  {5, "Close"}, {6, "Nothing to do"},
                {8, "Take all"}, {9, "Take"}, {62, "Sign"}, {50, "Coin"}};
  // The entry's number 62 is the sign's nameID, which Build sets, so the examine box finds this
  // text.
  data.language = {
      {"activeareas.inf", InfFileText({{"AREA_EXAMINE: 62", "  An old sign over the road."}})},
      {"talk.dlg", "DIALOG talk\r\nann:\r\n  A line that the box shows under the speaker.\r\n"}};
  data.common = {{"gfx_3d\\textures\\disturb.3df", TdfBytes(TdfPattern("rgb565", 8, 8))}};
  data.sprites = {{"examine_box.spr", PanelSprite(8, 160, 14)},
                  {"ebox.spr", PanelSprite(4, 150, 60)},
                  {"sejf.spr", PanelSprite(13, 220, 280)},
                  {"dialog_box.spr", PanelSprite(2, 16, 12)}};
  return data;
}

// Each test loops over the renderers itself: start a driver, Build the world, take pictures, clear
// the world. The sign and chest pointers belong to the latest Build and must not be used after
// ClearWorld.
class AdventurePictures : public GameObjectTest {
 protected:
  void TearDown() override {
    // A failed ASSERT can leave a test while a screen is still current, so it is dropped before
    // the base clears up.
    CurrentGuiProc = nullptr;
    GameObjectTest::TearDown();
  }
  // The party's hero with its rectangle, the sign and a container holding one coin.
  // Each renderer's run names its scripts apart; a driver's end resets the script source and
  // the tunables.
  void Build(const std::string& run) {
    SetScriptSource(&scripts);
    safe_key_start_x = 40;
    safe_key_start_y = 20;
    safe_key_width = 40;
    safe_key_height = 40;
    gui_dialog_y = 330;
    gui_dialog_width = 600;
    gui_dialog_height = 100;
    gui_dialog_text_y = 30;
    dialog_a = 160;
    dialog_c[0] = 20;
    dialog_c[1] = 30;
    dialog_c[2] = 80;
    // Has to follow the dialog_a and dialog_c values above, which it puts into effect.
    ApplyDialogBlending();
    auto* hero = new TestHero(Script("ann" + run, FighterScriptBuilder().Text()));
    hero->nameID = 20;
    // The hover test looks for the selection corner at this rectangle's left edge, in the patch
    // from (380, 205) to (390, 215). Moving the rectangle means moving that patch.
    hero->boundingRect = {380, 200, 440, 330};
    LinkObjectAtHead(hero);
    RefreshHeroList();
    sign = new ActiveArea(Script("sign" + run, AreaScriptText("sign", "int nameID;")));
    LinkObjectAtHead(sign);
    // The script text only declares nameID, so the variable and the object's own field are both
    // given the number.
    sign->scripter->SetVariable(InternName("nameID"), ScriptValue::Int(62));
    sign->nameID = 62;
    *sign->funcID = 1;
    auto* coin = new Item(Script("coin" + run, ItemScriptText()));
    coin->nameID = 50;
    LinkObjectAtHead(coin);
    // The slot has to name the coin by its script name with the run's suffix, as the coin above
    // was made.
    chest = new ActiveArea(
        Script("chest" + run, AreaScriptText("chest",
                                             "int cnt_itm; string itm_1;"
                                             "function fill() { funcID = 7; cnt_itm = 1; "
                                             "itm_1 = \"coin" +
                                                 run + "\"; };")));
    LinkObjectAtHead(chest);
    // fill is not an init function, so the container stays empty until this call.
    chest->scripter->CallFunction(InternName("fill"), nullptr);
    Screens().adventure.Open();
  }
  static void PointAt(GuiDriver& driver, int16_t x, int16_t y) {
    GuiInput move;
    move.movePointer = true;
    move.x = x;
    move.y = y;
    driver.Tick(move, [] {});
  }
  ActiveArea* sign = nullptr;
  ActiveArea* chest = nullptr;
};

// The right and bottom limits are left out, and one differing pixel is enough. Rows are taken as
// 640 pixels wide without a bounds check, so the rectangle must lie inside both pictures; an empty
// one counts as equal.
bool Differs(const Picture& a, const Picture& b, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  for (int32_t y = y0; y < y1; ++y)
    for (int32_t x = x0; x < x1; ++x)
      if (a[size_t(y) * 640 + size_t(x)] != b[size_t(y) * 640 + size_t(x)]) return true;
  return false;
}

TEST_F(AdventurePictures, TheScreensDrawTheirBoxesPointersAndTextsOnBothRenderers) {
  for (int32_t renderer : {0, 1}) {
    // Lives for one pass of the loop, so one renderer's driver has ended before the next one
    // starts.
    GuiDriver driver;
    ASSERT_TRUE(driver.Start(renderer, Data()));
    if (renderer == 1) REQUIRE_GL_PATH();
    SCOPED_TRACE(driver.PathName());
    Build(driver.PathName());
    // The reference for each comparison below, taken after Build and before a screen is drawn.
    const Picture background = driver.Background();

    PointAt(driver, 200, 150);
    // Written by hand after the pointer's tick, so the drawn name does not depend on a hit on the
    // sign.
    std::strcpy(HoverName, "Sign");
    Picture adventure = driver.Frame();
    driver.Picture("adventure_hover", adventure);
    // The name's patch starts 40 right of and 20 below the pointer at (200, 150).
    EXPECT_TRUE(Differs(adventure, background, 240, 170, 280, 185));  // the name
    EXPECT_TRUE(Differs(adventure, background, 380, 205, 390, 215));  // a corner
    EXPECT_TRUE(Differs(adventure, background, 200, 150, 205, 160));  // the pointer

    OpenExamine(*sign, 0);
    GUI_ExamineProc& examine = Screens().examine;
    ASSERT_EQ(CurrentGuiProc, &examine);
    Picture box = driver.Frame();
    driver.Picture("adventure_examine", box);
    // The patch of 150 by 12 fits inside one examine_box.spr frame of 160 by 14.
    EXPECT_TRUE(Differs(box, background, examine.boxX, examine.boxY, examine.boxX + 150,
                        examine.boxY + 12));
    EXPECT_TRUE(Differs(box, background, examine.rows[0].left, examine.rows[0].top,
                        examine.rows[0].right, examine.rows[0].bottom));
    // Each screen is closed before the next opens, so that the check of CurrentGuiProc speaks for
    // the new one.
    examine.Close();

    OpenExamine(*chest, 0);
    GUI_ExamineBoxProc& container = Screens().examineBox;
    ASSERT_EQ(CurrentGuiProc, &container);
    // Marks the chest's single slot as selected without a click, so the picture shows that state.
    container.slots[0].selected = 1;
    Picture contents = driver.Frame();
    driver.Picture("adventure_container", contents);
    EXPECT_TRUE(Differs(contents, background, container.boxX, container.boxY, container.boxX + 150,
                        container.boxY + 60));
    container.Close();

    Gui().OpenSafeGui();
    GUI_SafeProc& pad = Screens().safe;
    ASSERT_EQ(CurrentGuiProc, &pad);
    std::strcpy(pad.code, "1234");
    // With keys of 40 pixels from (40, 20), the offset (85, 75) falls in column (85 - 40) / 40 = 1
    // and row (75 - 20) / 40 = 1. Counted from 0 in rows of three that is key 1 * 3 + 1 = 4.
    PointAt(driver, int16_t(pad.padX + 85), int16_t(pad.padY + 75));
    // Read after the pointer has moved, and set by hand to draw the key as pressed without sending
    // a click.
    pad.hoveredKey = pad.pressedKey = pad.KeyUnderPointer();
    EXPECT_EQ(pad.pressedKey, 4);
    Picture safe = driver.Frame();
    driver.Picture("adventure_safe", safe);
    // The pad's frame of 220 by 280 centred on a 640 by 480 screen starts at (210, 100); this is
    // its top ten rows.
    EXPECT_TRUE(Differs(safe, background, 210, 100, 430, 110));
    pad.Close();

    StartDialog("talk", "talk.dlg", "", 0, 1);
    ASSERT_EQ(CurrentGuiProc, &Screens().dialogs);
    // The dialog is drawn over the scene, so its frame needs GuiDrawOverScene as the callback,
    // unlike the screens above.
    Picture dialog = driver.Frame({}, [] { GuiDrawOverScene(); });
    driver.Picture("adventure_dialog", dialog);
    const GUI_Dialogs& d = Screens().dialogs;
    EXPECT_TRUE(Differs(dialog, background, d.boxX + 70, d.boxY + 6, d.boxX + 100, d.boxY + 14));
    // The tint over the box, none beside it.
    EXPECT_TRUE(Differs(dialog, background, d.boxX + 500, d.boxY + 80, d.boxX + 510, d.boxY + 90));
    // The strip stops one pixel short of the box. It needs a box that leaves room on its left, as
    // the width of 600 does; an empty strip would pass without testing.
    EXPECT_FALSE(Differs(dialog, background, 0, d.boxY + 80, d.boxX - 1, d.boxY + 90));
    EXPECT_TRUE(Differs(dialog, background, d.boxX + 110, d.boxY + gui_dialog_text_y, d.boxX + 300,
                        d.boxY + gui_dialog_text_y + 10));
    CloseDialog();
    CurrentGuiProc = nullptr;
    // The next pass builds its own hero, sign, coin and chest, so this pass's objects must leave
    // the world first.
    ClearWorld(0);
  }
}

// The sample's own art (tools/samplegfx), as the build writes it before packing.
const std::filesystem::path kSampleArt =
    std::filesystem::path(QUARNEL_TEST_BINARY_DIR).parent_path() / "sample-graphics" / "common";

// A missing file gives an empty text and no error, so callers check that the art exists
// beforehand.
std::string SampleArt(const char* name) {
  std::ifstream in(kSampleArt / name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Pixels of a portrait's coat (rows 24-30 of frame 0, 32 pixels square) near the colour.
int32_t CoatPixels(const Picture& picture, int32_t left, int32_t top, ScreenRgb colour) {
  int32_t count = 0;
  // Seven rows of 24 columns make 168 pixels, the most this can return; the test's limit of 100 is
  // about three fifths of them.
  for (int32_t y = top + 24; y < top + 31; ++y)
    for (int32_t x = left + 4; x < left + 28; ++x) {
      const ScreenRgb p = RgbOf(picture[size_t(y) * 640 + size_t(x)]);
      // Near means that the three channel differences add up to less than 30: (205, 185, 70)
      // against (210, 190, 60) gives 5 + 5 + 10 = 20 and counts.
      count += std::abs(p.r - colour.r) + std::abs(p.g - colour.g) + std::abs(p.b - colour.b) < 30;
    }
  return count;
}

// A speaker that is no actor of the location gets the sprite of its name: the sample's "Head
// Quarters" for HQ and "Lamare" for Lamare, each a face over its own coat's colour at the box's
// bottom left; a third speaker with neither has no portrait.
TEST_F(AdventurePictures, SpeakersWithoutAnActorShowTheSampleNamedPortraits) {
  // The one file stands for the whole sample art; without it the test is skipped, not failed.
  if (!std::filesystem::exists(kSampleArt / "lamare")) GTEST_SKIP() << "build the sample data";
  // The coats lie 60 + 110 + 140 = 310 apart, so no pixel can be near both and the counts below
  // cannot mix.
  constexpr ScreenRgb kHqCoat = {210, 190, 60}, kLamareCoat = {150, 80, 200};
  for (int32_t renderer : {0, 1}) {
    // A fresh copy for each renderer, so the sprites and the dialog added below do not pile up.
    GuiDriverData data = Data();
    for (const char* name : {"head quarters", "lamare"})
      data.sprites.push_back({name, SampleArt(name)});
    data.language.push_back({"orders.dlg",
                             "DIALOG orders\r\nHQ:\r\n  Report at once.\r\nLamare:\r\n  On my "
                             "way.\r\nVuzoz:\r\n  And me?\r\n"});
    GuiDriver driver;
    ASSERT_TRUE(driver.Start(renderer, data));
    if (renderer == 1) REQUIRE_GL_PATH();
    SCOPED_TRACE(driver.PathName());
    Build(driver.PathName());
    StartDialog("orders", "orders.dlg", "", 0, 1);
    ASSERT_EQ(CurrentGuiProc, &Screens().dialogs);
    GUI_Dialogs& d = Screens().dialogs;
    // Fatal, because the loop below indexes the lines and expects one for each of its three
    // speakers.
    ASSERT_EQ(d.lines.size(), 3u);
    // The portrait is 32 pixels square and stands on the box's bottom edge: with a height of 100
    // it starts 68 below the box's top. The height is set in Build, so this must come after it.
    const int32_t left = d.boxX, top = d.boxY + gui_dialog_height - 32;
    std::vector<Picture> shown;
    for (const char* speaker : {"HQ", "Lamare", "Vuzoz"}) {
      EXPECT_EQ(d.lines[size_t(d.currentLine)].speakerName, speaker);
      shown.push_back(driver.Frame({}, [] { GuiDrawOverScene(); }));
      driver.Picture(std::string("adventure_dialog_") + speaker, shown.back());
      // Turns the page only once the picture is taken. The third call goes past the last line and
      // ends the dialog, which the check after the loop relies on.
      d.NextPage();
    }
    EXPECT_NE(CurrentGuiProc, &Screens().dialogs);
    EXPECT_GT(CoatPixels(shown[0], left, top, kHqCoat), 100);
    EXPECT_LT(CoatPixels(shown[0], left, top, kLamareCoat), 5);
    EXPECT_GT(CoatPixels(shown[1], left, top, kLamareCoat), 100);
    EXPECT_LT(CoatPixels(shown[1], left, top, kHqCoat), 5);
    // The third speaker must show neither coat, so both counts together stay under the limit.
    EXPECT_LT(
        CoatPixels(shown[2], left, top, kHqCoat) + CoatPixels(shown[2], left, top, kLamareCoat), 5);
    CurrentGuiProc = nullptr;
    ClearWorld(0);
  }
}

}  // namespace

// The 3D main menu driven by injected input through the GUI driver: the root page by state and
// edition, the selection moves with wrap, scrolling and skipping, hover and hover scrolling,
// the back keys with and without a level, options and counters, the selection calls items see,
// the menu's tunables and the shadow offset; and its drawing on both renderers.
#include "main/gui/main_menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/gr2d/bmp.h"
#include "core/gr2d/kanwa/kanwa.h"
#include "core/gr2d/kanwa/pixel_format.h"
#include "core/input.h"
#include "core/rdzen/stream.h"
#include "core/startup_globals.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/font/font3d.h"
#include "main/gui/gui_services.h"
#include "main/gui/menu/menu_state.h"
#include "main/gui/menu/save_slots.h"
#include "main/main_loop.h"
#include "main/user_settings.h"
#include "tests/support/gl_display.h"
#include "tests/support/gui_driver.h"
#include "tests/support/menu_scene.h"
#include "tests/support/seam_recorder.h"
#include "tests/support/stub_object.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr uint16_t kRawEsc = 0x45, kRawEnter = 0x44, kRawBackspace = 0x41;
constexpr uint16_t kRawUp = 0x4c, kRawDown = 0x4d, kRawRight = 0x4e, kRawLeft = 0x4f;

GuiDriverData MenuData() {
  GuiDriverData data;
  data.texts = {{300, "New game"}, {301, "Save game"}, {302, "Options"},   {303, "Credits"},
                {304, "Quit"},     {306, "Back"},      {307, "Load game"}, {309, "Sound"},
                {310, "Video"},    {311, "Slot"},      {312, "Shadows"},   {316, "Music"},
                {317, "Effects"},  {323, "Resume"},    {326, "off"},       {327, "on"},
                {328, "Voices"}};
  data.common = MenuSceneEntries();
  data.sprites = MenuSpriteEntries();
  return data;
}

std::vector<std::string> Texts(const MenuPage& page) {
  std::vector<std::string> texts;
  for (const auto& item : page.items) texts.push_back(item->GetText());
  return texts;
}

GuiInput MoveTo(int16_t x, int16_t y) {
  GuiInput input;
  input.movePointer = true;
  input.x = x;
  input.y = y;
  return input;
}

// The y of row k's hover rectangle centre on a page.
int16_t RowY(const MenuPage& page, int32_t k) {
  return int16_t(MENU_START_Y + 8 + k * MENU_H_SPACE - MENU_H_SPACE / 2 + page.yOffset);
}

class MainMenuTest : public InTempDirTest {
 protected:
  void SetUp() override {
    InTempDirTest::SetUp();
    ASSERT_TRUE(driver.Start(0, MenuData()));
    MENU_H_SPACE = 40;
    MENU_START_Y = 220;
  }
  void TearDown() override {
    CloseMainMenu();
    CurrentLevel = nullptr;
    CombatMode = 0;
    InTempDirTest::TearDown();
  }
  void Tick(const GuiInput& input = {}) {
    driver.Tick(input, [] { MainMenuUpdate(); });
  }
  MenuPage& Current() { return *Menu().current; }
  MenuPage& Page(MenuPageIndex index) { return *Menu().pages[index]; }

  GuiDriver driver;
  SeamRecorder seams;
};

TEST_F(MainMenuTest, TheRootPageFollowsTheLevelCombatAndEdition) {
  ShadowOption = 1;
  VsyncSetting = 1;
  OpenMainMenu();
  const bool full = DemoEdition == 0;
  EXPECT_EQ(Texts(Page(kRootPage)),
            (std::vector<std::string>{"new game", "load game", "options", "quit"}));
  EXPECT_EQ(Page(kRootPage).items[1]->selectable, full ? 1 : 0);
  EXPECT_EQ(Page(kLoadPage).itemCount, 31);
  EXPECT_EQ(Page(kLoadPage).items[0]->text, "slot 1");
  EXPECT_EQ(Page(kLoadPage).title, "Load game");
  EXPECT_EQ(Texts(Page(kVideoPage)),
            (std::vector<std::string>{"shadows  off", "vsync  on", "back"}));
  CloseMainMenu();
  EXPECT_FALSE(MainMenuOpen());

  StubObject level("level");
  CurrentLevel = &level;
  struct Case {
    int32_t combat;
    std::vector<std::string> root;
  };
  const Case cases[] = {
      {0, {"resume", "new game", "load game", "save game", "options", "quit"}},
      {1, {"resume", "new game", "load game", "options", "quit"}},
  };
  for (const Case& c : cases) {
    CombatMode = c.combat;
    OpenMainMenu();
    EXPECT_EQ(Texts(Page(kRootPage)), c.root) << c.combat;
    CloseMainMenu();
  }
}

// Start-up: the menu's pop is replaced by the push of mode 3 that follows it, so the menu is
// the current mode with nothing below it.
TEST_F(MainMenuTest, AtStartUpThePushOfTheMenuModeReplacesTheMenusPop) {
  OpenMainMenu();
  EXPECT_EQ(ModeRequest, kPopModeRequest);
  PushGameMode(MODE_MENU);
  EXPECT_EQ(ModeRequest, MODE_MENU);
}

TEST_F(MainMenuTest, MovesWrapScrollAndSkipWhatCannotBeSelected) {
  OpenMainMenu();
  Tick();
  // The load page: 31 items, 5 rows.
  Menu().current = &Page(kLoadPage);
  SyncMenuSelection();
  struct Case {
    int32_t selected, firstVisible;
    bool up;
    int32_t wantSelected, wantFirst;
  };
  const Case cases[] = {{0, 0, true, 30, 26},
                        {30, 26, false, 0, 0},
                        {4, 0, false, 5, 1},
                        {26, 26, true, 25, 25},
                        {5, 1, true, 4, 1}};
  for (const Case& c : cases) {
    Current().selected = c.selected;
    Current().firstVisible = c.firstVisible;
    c.up ? MenuMoveUp() : MenuMoveDown();
    EXPECT_EQ(Current().selected, c.wantSelected) << c.selected << (c.up ? " up" : " down");
    EXPECT_EQ(Current().firstVisible, c.wantFirst) << c.selected << (c.up ? " up" : " down");
  }
  // The keys: down from the first slot, then up twice wraps to the back item.
  Current().selected = Current().firstVisible = 0;
  Tick(Pressing({kRawDown}));
  EXPECT_EQ(Current().selected, 1);
  Tick(Pressing({kRawUp}));
  Tick(Pressing({kRawUp}));
  EXPECT_EQ(Current().selected, 30);
  // The root page: the load item is skipped while it cannot be selected.
  Menu().current = &Page(kRootPage);
  Current().selected = 0;
  seams.Clear();
  MenuMoveDown();
  EXPECT_EQ(Current().selected, DemoEdition != 0 ? 2 : 1);
  EXPECT_NE(seams.Text().find("StartSound(menu1, 0 0 0, 1)"), std::string::npos);
  // A page where nothing can be selected: the move gives up after one pass.
  for (auto& item : Page(kRootPage).items) item->selectable = 0;
  MenuMoveDown();
  MenuMoveUp();
  SUCCEED();
}

TEST_F(MainMenuTest, TheBackKeysClimbThePagesAndLeaveForTheLevel) {
  OpenMainMenu();
  Tick();
  Menu().current = &Page(kSoundPage);
  Tick(Pressing({kRawEsc}));
  EXPECT_EQ(Menu().current, &Page(kOptionsPage));
  Tick(Pressing({kRawBackspace}));
  EXPECT_EQ(Menu().current, &Page(kRootPage));
  GuiInput right;
  right.clicks = kMouseRight;
  // At the root without a level: only the click.
  seams.Clear();
  ModeRequest = kNoModeRequest;
  Tick(right);
  EXPECT_TRUE(MainMenuOpen());
  EXPECT_EQ(ModeRequest, kNoModeRequest);
  EXPECT_NE(seams.Text().find("StartSound(click, 0 0 0, 1)"), std::string::npos);
  CloseMainMenu();
  // During play: Esc at the root closes the menu for the level, and the wheel of the same tick
  // is not handled.
  StubObject level("level");
  CurrentLevel = &level;
  OpenMainMenu();
  Tick();
  GuiInput escAndWheel = Pressing({kRawEsc});
  escAndWheel.wheel = 1;
  Tick(escAndWheel);
  EXPECT_FALSE(MainMenuOpen());
  EXPECT_EQ(ModeRequest, MODE_LEVEL);
}

TEST_F(MainMenuTest, TheTeleportAndFunctionItemsActOnEnter) {
  StubObject level("level");
  CurrentLevel = &level;
  OpenMainMenu();
  Tick();
  // Options (index 4 with resume and save), then back to the root by its back item.
  Current().selected = 4;
  Tick(Pressing({kRawEnter}));
  EXPECT_EQ(Menu().current, &Page(kOptionsPage));
  Current().selected = 3;
  Tick(Pressing({kRawEnter}));
  EXPECT_EQ(Menu().current, &Page(kRootPage));
  // Resume closes the menu and asks for the level; quit also ends the loop.
  Current().selected = 0;
  Tick(Pressing({kRawEnter}));
  EXPECT_FALSE(MainMenuOpen());
  EXPECT_EQ(ModeRequest, MODE_LEVEL);
  OpenMainMenu();
  Tick();
  Current().selected = Current().itemCount - 1;
  QuitRequested = 0;
  Tick(Pressing({kRawEnter}));
  EXPECT_FALSE(MainMenuOpen());
  EXPECT_EQ(QuitRequested, 1u);
  QuitRequested = 0;
}

TEST_F(MainMenuTest, HoverSelectsTheRowAndScrollsTheSlotListEveryEightTicks) {
  OpenMainMenu();
  Tick();
  MenuPage& root = Current();
  Tick(MoveTo(320, RowY(root, 2)));
  EXPECT_EQ(root.selected, 2);
  // A pointer that stays does not select again.
  root.selected = 3;
  Tick();
  EXPECT_EQ(root.selected, 3);
  // Holding the pointer on the last shown slot of the load page scrolls one slot a time, the
  // next after seven ticks more, until the back item shows.
  Menu().current = &Page(kLoadPage);
  MenuPage& load = Current();
  load.selected = load.firstVisible = 0;
  Tick();
  // The pointer selects the row and, as the timer has run out, scrolls at once.
  Tick(MoveTo(320, RowY(load, 4)));
  EXPECT_EQ(load.selected, 5);
  EXPECT_EQ(load.firstVisible, 1);
  std::vector<int32_t> scrolls;
  for (int32_t tick = 1; tick <= 400 && load.firstVisible + load.visibleRows < load.itemCount;
       ++tick) {
    const int32_t before = load.firstVisible;
    Tick();
    if (load.firstVisible != before) scrolls.push_back(tick);
  }
  ASSERT_GE(scrolls.size(), 3u);
  EXPECT_EQ(scrolls[0], 8);
  EXPECT_EQ(scrolls[1] - scrolls[0], 8);
  EXPECT_EQ(scrolls[2] - scrolls[1], 8);
  EXPECT_EQ(load.firstVisible + load.visibleRows, load.itemCount);
}

TEST_F(MainMenuTest, CountersStepAndClampAndOptionsToggle) {
  OpenMainMenu();
  auto* counter = static_cast<MItem_Counter*>(Page(kSoundPage).items[0].get());
  std::vector<int32_t> calls;
  static std::vector<int32_t>* seen = nullptr;
  seen = &calls;
  counter->callback = [](int32_t v) { seen->push_back(v); };
  counter->SetValue(0);
  EXPECT_EQ(counter->text, "music    0");
  // Stepped down at 0: -1 for that tick, no text and no callback; the next step clamps to 0.
  counter->SetValue(counter->value - counter->step);
  EXPECT_EQ(counter->value, -1);
  EXPECT_EQ(counter->text, "music    0");
  counter->SetValue(counter->value - counter->step);
  EXPECT_EQ(counter->value, 0);
  counter->SetValue(250);
  EXPECT_EQ(counter->value, 100);
  EXPECT_EQ(calls, (std::vector<int32_t>{0, 0, 100}));
  // Held right key: one step a tick.
  Menu().current = &Page(kSoundPage);
  Current().selected = 0;
  counter->SetValue(50);
  GuiInput hold;
  hold.held = {kRawRight};
  Tick(hold);
  Tick();
  Tick();
  EXPECT_EQ(counter->value, 53);
  GuiInput lift;
  lift.lifted = {kRawRight};
  Tick(lift);
  Tick(Pressing({kRawLeft}));
  EXPECT_EQ(counter->value, 52);
  // The VSync option toggles on Enter, left and right alike.
  Menu().current = &Page(kVideoPage);
  Current().selected = 1;
  auto* vsync = static_cast<MItem_Option*>(Current().items[1].get());
  for (uint16_t key : {kRawEnter, kRawLeft, kRawRight}) {
    const int32_t before = vsync->choiceIndex;
    Tick(Pressing({key}));
    EXPECT_EQ(vsync->choiceIndex, 1 - before) << key;
  }
  EXPECT_EQ(vsync->GetText(), std::string(vsync->choiceIndex != 0 ? "vsync  on" : "vsync  off"));
  seen = nullptr;
}

// An item that notes the selection calls it gets.
class NotingItem : public MItem {
 public:
  NotingItem(std::string name, std::vector<std::string>& log)
      : MItem(name, true), name_(std::move(name)), log_(log) {}
  void Refresh() override { log_.push_back(name_ + ".Refresh"); }
  void Leave() override { log_.push_back(name_ + ".Leave"); }

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

TEST_F(MainMenuTest, SyncTellsTheItemsWhichIsSelected) {
  OpenMainMenu();
  Tick();
  std::vector<std::string> log;
  MenuPage& video = Page(kVideoPage);
  video.DeleteItems();
  for (const char* name : {"a", "b", "c"}) video.AddItem(std::make_unique<NotingItem>(name, log));
  Menu().current = &video;
  SyncMenuSelection();
  EXPECT_EQ(log, (std::vector<std::string>{"a.Refresh", "a.Leave", "b.Refresh", "b.Leave",
                                           "c.Refresh", "c.Leave", "a.Refresh"}));
  log.clear();
  SyncMenuSelection();
  EXPECT_TRUE(log.empty());
  MenuMoveDown();
  EXPECT_EQ(log, (std::vector<std::string>{"a.Leave", "b.Refresh"}));
}

TEST(MainMenuLook, TheTunablesRegisterInOrderAndTheShadowMovesAwayFromThePointer) {
  const char* expected[] = {"quarnel", "MENU_H_SPACE", "MENU_START_Y", "menu_shadow_max_disp"};
  for (int32_t i = 0; i < 4; ++i) EXPECT_STREQ(MenuTunableName(i), expected[i]);
  EXPECT_STREQ(MenuTunableName(kMenuTunableCount - 1), "menu_glow_scale");
  EXPECT_EQ(MenuTunableName(kMenuTunableCount), nullptr);
  const int32_t dist = menu_shadow_dist, disp = menu_shadow_max_disp;
  const int32_t mx = MouseX, my = MouseY;
  menu_shadow_dist = 64;
  menu_shadow_max_disp = 10;
  MouseX = 100;
  MouseY = 100;
  struct Case {
    int32_t x, y, wantX, wantY;
  };
  // (d x 64) >> 8 rounds down: -1 x 64 / 256 gives -1.
  const Case cases[] = {
      {104, 100, 105, 100}, {99, 99, 98, 98}, {300, 0, 310, -10}, {100, 101, 100, 101}};
  for (const Case& c : cases) {
    int32_t x = c.x, y = c.y;
    MenuShadowOffset(x, y);
    EXPECT_EQ(x, c.wantX) << c.x;
    EXPECT_EQ(y, c.wantY) << c.y;
  }
  menu_shadow_dist = dist;
  menu_shadow_max_disp = disp;
  MouseX = mx;
  MouseY = my;
}

}  // namespace

namespace {

using Picture = std::vector<uint16_t>;

// Pixels of the rectangle that differ from the menu's grey background by more than `by`.
// Pixels where green and blue stand well above red: the selected item's cyan glow.
int32_t Cyan(const Picture& p, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  int32_t count = 0;
  for (int32_t y = y0; y < y1; ++y)
    for (int32_t x = x0; x < x1; ++x) {
      const ScreenRgb c = RgbOf(p[size_t(y) * 640 + size_t(x)]);
      count += c.g > c.r + 60 && c.b > c.r + 60;
    }
  return count;
}

int32_t Lit(const Picture& p, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t by = 40) {
  const ScreenRgb grey = RgbOf(p[size_t(470) * 640 + 600]);
  int32_t count = 0;
  for (int32_t y = y0; y < y1; ++y)
    for (int32_t x = x0; x < x1; ++x) {
      const ScreenRgb c = RgbOf(p[size_t(y) * 640 + size_t(x)]);
      count += std::abs(c.r - grey.r) + std::abs(c.g - grey.g) + std::abs(c.b - grey.b) > by;
    }
  return count;
}

// A slot's files: the title line and a picture of four coloured bands.
void WriteSlot(int32_t slot, const std::string& title) {
  std::filesystem::create_directories("savegame");
  std::ofstream("savegame/" + std::to_string(slot) + ".sav", std::ios::binary) << title << "\r\n";
  std::vector<uint16_t> pixels(size_t(kThumbnailWidth) * kThumbnailHeight);
  const uint16_t bands[4] = {0xF800, 0x07E0, 0x001F, 0xFFE0};
  for (int32_t y = 0; y < kThumbnailHeight; ++y)
    for (int32_t x = 0; x < kThumbnailWidth; ++x)
      pixels[size_t(y) * size_t(kThumbnailWidth) + size_t(x)] = bands[y * 4 / kThumbnailHeight];
  Kanwa canvas{};
  canvas.Reset();
  canvas.Attach(pixels.data(), kThumbnailWidth, kThumbnailHeight, kThumbnailWidth * 2,
                ScreenPixelFormat);
  DStream file("bmp");
  file.Open(("savegame/" + std::to_string(slot) + ".bmp").c_str(), 'c', 1);
  SaveKanwaAsBmp(file, canvas);
  file.Close();
}

class MainMenuPictures : public InTempDirTest {};

// On both renderers: the root page with the monster, the logo and the items (GL adds the light
// spot and the glow); without the monster; a selected counter with its arrows, whose plus
// rectangle starts 7 pixels left of the drawn arrow; the save page with the picture of the
// newest slot in its frame.
TEST_F(MainMenuPictures, TheRootPageACounterAndASlotPictureOnBothRenderers) {
  for (int32_t renderer : {0, 1}) {
    GuiDriver driver;
    ASSERT_TRUE(driver.Start(renderer, MenuData()));
    WriteSlot(2, "harbour");
    const bool gl = driver.OnGL();
    MENU_H_SPACE = 40;
    MENU_START_Y = 220;
    menu_fade_intensity = 70;
    menu_nimbrel_color = 230;
    menu_selected_intensity = 255;
    menu_unselected_intensity = 150;
    menu_fade_size = 300;
    menu_light_color[0] = menu_light_color[1] = menu_light_color[2] = 120;
    menu_brightness = 1.0f;
    menu_glow_scale = 1.0f;
    OpenMainMenu();
    driver.Tick(MoveTo(500, 400), [] { MainMenuUpdate(); });
    MainMenuDraw();
    const Picture root = PresentedFrame();
    driver.Picture("menu_root", root);
    EXPECT_GT(Lit(root, 10, 10, 410, 142), 200) << gl;        // the logo
    EXPECT_GT(Lit(root, 200, 190, 440, 350), 300) << gl;      // the items
    EXPECT_GT(Lit(root, 260, 120, 380, 200, 10), 500) << gl;  // the monster
    // The light spot at the pointer and the selected item's cyan glow: GL only.
    EXPECT_EQ(Lit(root, 460, 360, 540, 440, 20) > 1000, gl);
    EXPECT_EQ(Cyan(root, 200, 190, 440, 350) > 100, gl) << Cyan(root, 200, 190, 440, 350);
    menu_hide_monster = 1;
    MainMenuDraw();
    const Picture hidden = PresentedFrame();
    menu_hide_monster = 0;
    int32_t changed = 0;
    for (int32_t y = 120; y < 200; ++y)
      for (int32_t x = 260; x < 380; ++x)
        changed += hidden[size_t(y) * 640 + size_t(x)] != root[size_t(y) * 640 + size_t(x)];
    EXPECT_GT(changed, 1000) << gl;
    // The logo stays.
    EXPECT_EQ(Lit(hidden, 10, 10, 200, 100), Lit(root, 10, 10, 200, 100)) << gl;

    Menu().current = Menu().pages[kSoundPage].get();
    driver.Tick({}, [] { MainMenuUpdate(); });
    auto* counter = static_cast<MItem_Counter*>(Menu().current->items[0].get());
    counter->SetValue(40);
    MainMenuDraw();
    const Picture sound = PresentedFrame();
    driver.Picture("menu_counter", sound);
    const int32_t t = int32_t(Menu().font->TextWidth(counter->GetText()));
    const int32_t right = (640 - t) / 2 + t;
    EXPECT_EQ(counter->plusArrow[0], right + 7) << gl;
    EXPECT_EQ(counter->plusArrow[2], right + 39) << gl;
    EXPECT_GT(Lit(sound, right + 14, counter->plusArrow[1], right + 46, counter->plusArrow[3]), 20)
        << gl;

    Menu().current = Menu().pages[kSavePage].get();
    driver.Tick({}, [] { MainMenuUpdate(); });
    EXPECT_EQ(Menu().current->selected, 1) << gl;  // the newest save
    MainMenuDraw();
    const Picture slots = PresentedFrame();
    driver.Picture("menu_save_slot", slots);
    const ScreenRgb red = RgbOf(slots[size_t(30) * 640 + 500]);
    const ScreenRgb blue = RgbOf(slots[size_t(120) * 640 + 500]);
    EXPECT_GT(red.r, 200) << gl;
    EXPECT_LT(red.b, 60) << gl;
    EXPECT_GT(blue.b, 200) << gl;
    CloseMainMenu();
  }
}

}  // namespace

// The main menu in the running game, played by keys as a player would, on both renderers. The
// full edition (the scripted game built with QUARNEL_FULL_EDITION) plays the start-up movies,
// each skipped by a key, opens on the menu, starts the courtyard "01_port" from "new game"
// after its movie, saves to slot 1 with a typed title from the menu Esc opens, loads that slot
// back and quits with 0; the demo edition shows load and save dimmed and passes them by.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/capture.h"
#include "tests/support/scripted_game_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_pictures.h"

namespace {

const std::filesystem::path kBuild = std::filesystem::path(QUARNEL_TEST_BINARY_DIR).parent_path();
const std::string kDemoGame = (kBuild / "tests" / "quarnel_scripted_game").string();
const std::string kFullGame = (kBuild / "tests" / "quarnel_scripted_game_full").string();
const std::filesystem::path kSampleData = kBuild / "sample-data";

// Raw keys of the input layer's table.
constexpr const char* kEnter = "0x44";
constexpr const char* kEsc = "0x45";
constexpr const char* kUp = "0x4c";
constexpr const char* kDown = "0x4d";
constexpr const char* kSpace = "0x40";
constexpr const char* kF8 = "0x57";

// The menu's rows: the first item's text is centred on y 218, one item every 40 pixels.
constexpr int kFirstRow = 218, kRowStep = 40;

std::string Key(const char* raw, int wait = 250) {
  return std::string(";key ") + raw + ";sleep " + std::to_string(wait);
}

std::string Shot() { return Key(kF8, 300); }

// Waits for a screen by one of its pixels, so that a loaded machine's slow frames and fades
// do not change what the next step meets: the menu's grey in its corner, the slot picture of
// the save and load pages (the walker's frame on the pictured bar, which stays where it is
// however the view stood), the courtyard by the walker's frame on its bar and then its scene at
// rest (the fade over, the view, which follows the walker, still).
constexpr const char* kMenuShown = ";shown 620 460 404440";
constexpr const char* kSlotPictureShown = ";shown 510 149 78d8f8";
constexpr const char* kCourtyardShown = ";shown 300 418 78d8f8;settle 20 0 60 60";

// Each movie skipped by a key once it plays.
std::string SkipMovie(const char* name) {
  return std::string(";log Movie: avi/") + name + ".mjpg plays;sleep 300" + Key(kSpace, 0);
}

// From the menu's root over a level (resume on top): down to the item at `row`, taken.
std::string RootItem(int row) {
  std::string keys;
  for (int i = 0; i < row; ++i) keys += Key(kDown, 200);
  return keys + Key(kEnter, 600);
}

// The menu's grey, and the courtyard's sky (a gradient from blue to a lighter blue).
bool MenuGrey(Rgb p) { return Near(p, {70, 70, 70}, 12); }
bool Sky(Rgb p) { return p.b > 190 && p.b - p.r > 60; }

// The courtyard at rest: its wall's bricks or the sky over most of the top left (the view
// follows the walker, so how much of each varies), lit, with the walker's frame on the bar.
bool CourtyardShown(const Bmp& shot) {
  int scene = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 20; x < 100; ++x) {
      const Rgb p = shot.At(x, y);
      scene += Sky(p) || (p.r > 120 && p.g < 100 && p.b < 80) ? 1 : 0;
    }
  return scene > 2400 && Near(shot.At(300, 418), {120, 216, 248}, 12);
}

// The lit and the dimmed (yellowish) pixels of a menu row's text.
struct RowInk {
  int lit = 0, dimmed = 0;
};

RowInk InkOfRow(const Bmp& shot, int row) {
  RowInk ink;
  const int centre = kFirstRow + row * kRowStep;
  for (int y = centre - 10; y <= centre + 10; ++y)
    for (int x = 230; x < 410; ++x) {
      const Rgb p = shot.At(x, y);
      if (std::min({p.r, p.g, p.b}) > 150) ++ink.lit;
      if (p.r > p.b + 30 && p.g > p.b + 30) ++ink.dimmed;
    }
  return ink;
}

void KeepPicture(const std::string& from, const std::string& name) {
  std::filesystem::copy_file(from, TestPicturesFolder() / name,
                             std::filesystem::copy_options::overwrite_existing);
}

class MenuProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const std::string& game : {kDemoGame, kFullGame})
      if (access(game.c_str(), X_OK) != 0) GTEST_SKIP() << "not built: " << game;
    if (!std::filesystem::exists(kSampleData / ".built"))
      GTEST_SKIP() << "the sample data is not built: " << kSampleData;
  }
};

// Shots: the root menu, the courtyard, the menu over it, the save page with the typed title
// and the captured picture, the game after the save, the load page, the game after the load.
TEST_F(MenuProgram, TheFullEditionSavesATitledSlotAndLoadsItBackOnBothRenderers) {
  for (const char* renderer : {"sw", "gl"}) {
    TempDir folder;
    std::filesystem::copy(kSampleData, folder.path(), std::filesystem::copy_options::recursive);
    std::string input = "sleep 0" + SkipMovie("logo1") + SkipMovie("logo") + SkipMovie("intro");
    input += ";log Main loop started" + std::string(kMenuShown) + Shot();
    // New game: its movie, then the courtyard once loaded, faded in, the intro's walk and the
    // heroes' dialog over.
    input += Key(kEnter, 0) + SkipMovie("introkon") + ";log TxtMan - cleanup;settle 50 10";
    input += ";still walker;log Dialog courtyard: closed" + Shot();
    // Esc: the menu over the courtyard; save game (resume, new game, load game, save game).
    // The save page's frame shows the capture once a title is being typed.
    input += Key(kEsc, 0) + kMenuShown + Shot() + RootItem(3);
    input += Key(kEnter, 300) + ";text harbour 1" + kSlotPictureShown + Shot();
    input += ";mark" + Key(kEnter, 0) + ";log save ok" + kCourtyardShown + Shot();
    // Esc, load game, the newest slot (the one just written) is selected: Enter loads it.
    input += Key(kEsc, 0) + kMenuShown + RootItem(2) + kSlotPictureShown + Shot();
    // The courtyard faded in, and a while longer: an entry played again would darken its top.
    input += ";mark" + Key(kEnter, 0) + ";log Loading level objects" + kCourtyardShown;
    input += ";sleep 1000" + Shot();
    // Esc, Up from resume wraps to quit.
    input += Key(kEsc, 0) + kMenuShown + Key(kUp, 200) + Key(kEnter, 3000);
    const int code = RunScriptedGame(kFullGame, folder.path(), {renderer, "tolb318459"}, input);
    ASSERT_EQ(code, 0) << renderer << ": " << ReadWholeFile(folder.File("stderr.txt"));

    const std::vector<std::string> names = ShotNames(folder);
    const std::vector<Bmp> shots = Shots(folder);
    ASSERT_EQ(shots.size(), 7u) << renderer;
    const Bmp &root = shots[0], &courtyard = shots[1], &overLevel = shots[2], &saving = shots[3],
              &saved = shots[4], &loadPage = shots[5], &loaded = shots[6];
    const char* const kept[] = {"root",  "courtyard", "over_level", "saving",
                                "saved", "load_page", "loaded"};
    for (size_t i = 0; i < names.size(); ++i)
      KeepPicture(names[i], std::string("menu_full_") + kept[i] + "_" + renderer + ".bmp");
    for (const Bmp* menu : {&root, &overLevel, &saving, &loadPage})
      EXPECT_TRUE(MenuGrey(menu->At(620, 460))) << renderer << " " << Describe(menu->At(620, 460));
    for (const Bmp* level : {&courtyard, &saved, &loaded})
      EXPECT_TRUE(CourtyardShown(*level)) << renderer << " " << Describe(level->At(50, 10));
    // The loaded courtyard does not play its entry again: no letterbox over the top, and the
    // bar, which the entry's cutscene hides, is there (CourtyardShown).
    const Rgb top = loaded.At(320, 10);
    EXPECT_GT(std::max({top.r, top.g, top.b}), 60) << renderer << " " << Describe(top);
    // The full edition's load game (and, over a level, save game) are lit like the others.
    EXPECT_GT(InkOfRow(root, 1).lit, 100) << renderer;
    for (int row : {2, 3}) {
      EXPECT_GT(InkOfRow(overLevel, row).lit, 100) << renderer << " row " << row;
      EXPECT_EQ(InkOfRow(overLevel, row).dimmed, 0) << renderer << " row " << row;
    }
    // The save page shows the capture of the courtyard in its frame while the title is typed,
    // and the load page the slot's picture: both are the courtyard's sky at the top.
    for (const Bmp* page : {&saving, &loadPage})
      EXPECT_TRUE(Sky(page->At(430, 20))) << renderer << " " << Describe(page->At(430, 20));

    // The slot: its save with the typed title and the location, its companion, its picture
    // (the courtyard as the menu opened), no temporary left over.
    const std::string save = ReadWholeFile(folder.File("savegame/1.sav"));
    EXPECT_EQ(save.substr(0, save.find("\r\n[")), "harbour 1\r\n01_port") << renderer;
    EXPECT_TRUE(std::filesystem::exists(folder.File("savegame/1.sav.dat"))) << renderer;
    Bmp picture;
    ASSERT_TRUE(picture.Load(folder.File("savegame/1.bmp"))) << renderer;
    EXPECT_TRUE(Sky(picture.At(5, 3))) << renderer << " " << Describe(picture.At(5, 3));
    for (const auto& entry : std::filesystem::directory_iterator(folder.File("savegame")))
      EXPECT_NE(entry.path().extension(), ".new") << entry.path();
    // The load came after the save and entered the saved location.
    const std::string log = ReadWholeFile(folder.File("game.log"));
    const size_t wrote = log.find("save ok");
    ASSERT_NE(wrote, std::string::npos) << renderer;
    EXPECT_NE(log.find("Loading level objects", wrote), std::string::npos) << renderer;
  }
}

// Over the courtyard (reached by new game) the demo's menu shows resume, new game, load game
// and save game dimmed, options and quit; Down from new game passes the dimmed two by, so
// Enter opens the options page.
TEST_F(MenuProgram, TheDemoEditionShowsLoadAndSaveDimmedAndPassesThemByOnBothRenderers) {
  for (const char* renderer : {"sw", "gl"}) {
    TempDir folder;
    std::filesystem::copy(kSampleData, folder.path(), std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(folder.File("avi"));
    std::string input = std::string("log Main loop started") + kMenuShown + Shot();
    input += Key(kEnter, 0) + ";log TxtMan - cleanup;settle 50 10;still walker";
    input += ";log Dialog courtyard: closed";  // the intro's dialog is over
    input += Key(kEsc, 0) + kMenuShown + Shot() + RootItem(2) + Shot();
    // Esc back to the root, Esc to the courtyard, Esc (the menu again), Up from resume to quit.
    input += Key(kEsc, 600) + Key(kEsc, 0) + kCourtyardShown + Key(kEsc, 0) + kMenuShown;
    input += Key(kUp, 200) + Key(kEnter, 3000);
    const int code = RunScriptedGame(kDemoGame, folder.path(), {renderer, "tolb318459"}, input);
    ASSERT_EQ(code, 0) << renderer << ": " << ReadWholeFile(folder.File("stderr.txt"));
    const std::vector<std::string> names = ShotNames(folder);
    const std::vector<Bmp> shots = Shots(folder);
    ASSERT_EQ(shots.size(), 3u) << renderer;
    const Bmp &root = shots[0], &overLevel = shots[1], &options = shots[2];
    KeepPicture(names[1], std::string("menu_demo_over_level_") + renderer + ".bmp");
    EXPECT_GT(InkOfRow(root, 1).dimmed, 100) << renderer << ": load game before any level";
    for (int row = 0; row < 6; ++row) {
      const RowInk ink = InkOfRow(overLevel, row);
      const bool dimmed = row == 2 || row == 3;
      EXPECT_EQ(ink.dimmed > 100, dimmed) << renderer << " row " << row;
      EXPECT_EQ(ink.lit > 100, !dimmed) << renderer << " row " << row;
    }
    // The options page: its title over four items (video, sound, credits, back), none dimmed,
    // so nothing where the root's sixth item (quit) was.
    EXPECT_TRUE(MenuGrey(options.At(620, 460))) << renderer;
    EXPECT_EQ(InkOfRow(options, 5).lit, 0) << renderer;
    EXPECT_GT(InkOfRow(options, 4).lit, 100) << renderer;
    for (int row = 0; row < 6; ++row) EXPECT_EQ(InkOfRow(options, row).dimmed, 0) << row;
  }
}

}  // namespace

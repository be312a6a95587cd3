// The sample locations in the running game, reached as the README says: the debug word on the
// command line, F11 for the console, "level 01_port" (or "level 02__arena"), Enter, F11 again, and
// Esc to leave the main menu, which stays over the loaded level. The
// game runs on a copy of the sample data under SDL's offscreen driver or on an X server of the
// test's own, with each renderer; F8 screenshots taken a moment apart show the background with
// both flags waving, the intro's cutscene under the letterbox with the signature, the combat
// yard before and after its grid is shown with tab and its fighters, the quick save where the
// scripted walk ended, and the console before any level. Before all of it the start-up movies
// play with their sound, each skipped by a key.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/gr2d/kanwa/font.h"
#include "core/gr2d/kanwa/kanwa.h"
#include "core/gr2d/kanwa/pixel_format.h"
#include "core/rdzen/sterta.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/other/datafile_amiga/data_file.h"
#include "tests/support/capture.h"
#include "tests/support/scripted_game_run.h"
#include "tests/support/sound_output.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_pictures.h"
#include "tests/support/x_display.h"

namespace {

const std::filesystem::path kBuild = std::filesystem::path(QUARNEL_TEST_BINARY_DIR).parent_path();
const std::string kGame = (kBuild / "tests" / "quarnel_scripted_game").string();
const std::filesystem::path kSampleData = kBuild / "sample-data";

// Raw keys of the input layer's table.
constexpr const char* kF11 = "0x4b";
constexpr const char* kEnter = "0x44";
constexpr const char* kF8 = "0x57";
constexpr const char* kTab = "0x42";
constexpr const char* kV = "0x34";
constexpr const char* kEsc = "0x45";
constexpr const char* kUp = "0x4c";

// The courtyard's intro ends with the heroes' dialog; it has closed (game.log says so).
constexpr const char* kDialogOver = ";log Dialog courtyard: closed";

int RunGame(const std::string& folder, const std::vector<std::string>& words,
            const std::string& input, const std::string& display = "",
            const std::vector<std::pair<std::string, std::string>>& environment = {}) {
  return RunScriptedGame(kGame, folder, words, input, display, environment);
}

// The look of the pictures, kept beside the other tests' pictures.
void KeepPicture(const std::string& from, const std::string& name) {
  std::filesystem::copy_file(from, TestPicturesFolder() / name,
                             std::filesystem::copy_options::overwrite_existing);
}

// The sample data without its start-up movies (the movie program test plays them), so the game
// reaches its main loop at once and the disk output holds only the location's sound.
void CopySampleData(const std::string& folder) {
  std::filesystem::copy(kSampleData, folder, std::filesystem::copy_options::recursive);
  std::filesystem::remove_all(std::filesystem::path(folder) / "avi");
}

class SampleLocationProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access(kGame.c_str(), X_OK) != 0) GTEST_SKIP() << "not built: " << kGame;
    if (!std::filesystem::exists(kSampleData / ".built"))
      GTEST_SKIP() << "the sample data is not built: " << kSampleData;
  }
};

// With the console open: the combat screen's tile flash held at one value, so its markings look
// the same in every shot.
std::string FlashHeld() {
  return std::string(";text tile_flash_min 0.5;key ") + kEnter + ";text tile_flash_max 0.5;key " +
         kEnter;
}

std::string Console(const std::string& line) {
  return std::string(";key ") + kF11 + ";text " + line + ";key " + kEnter;
}

// A float value "NAME=..." of the object's own record in a save text, or NaN.
float SavedValue(const std::string& save, const std::string& object, const std::string& name) {
  const std::string text = SavedField(save, object, name);
  return text == "?" ? NAN : std::strtof(text.c_str(), nullptr);
}

// The entries of a packed data file as files in a folder (subfolders for "\"), but for those
// named in `leaveOut`.
void UnpackDataFile(const std::filesystem::path& file, const std::filesystem::path& folder,
                    const std::vector<std::string>& leaveOut) {
  DataFile data;
  ASSERT_EQ(data.Open(file.string().c_str(), nullptr, 0), 1) << file;
  for (int32_t i = 0; i < data.entryCount; ++i) {
    std::string name = data.entries[i].name;
    if (std::find(leaveOut.begin(), leaveOut.end(), name) != leaveOut.end()) continue;
    uint8_t* bytes = nullptr;
    int32_t size = 0;
    ASSERT_EQ(data.Find(name.c_str(), &bytes, &size, 0), 1) << name;
    std::replace(name.begin(), name.end(), '\\', '/');
    std::filesystem::create_directories((folder / name).parent_path());
    std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<char*>(bytes), size);
    Sterta::Free(bytes);
  }
  data.Close();
}

TEST_F(SampleLocationProgram, TheConsolesLevelCommandShowsTheAnimatedSampleOnBothRenderers) {
  for (const char* renderer : {"sw", "gl"}) {
    TempDir folder;
    CopySampleData(folder.path());
    // The console closes once the level has loaded (the texture clean-up ends the loading):
    // keys pressed during a load are dropped with it. The shots wait out the intro and its
    // dialog, which focuses the view on the walker.
    std::string input = std::string("log Main loop started;sleep 500;key ") + kF11 +
                        ";text level 01_port;key " + kEnter + ";log TxtMan - cleanup;key " + kF11 +
                        ";key " + kEsc + kDialogOver + ";settle 50 10";
    for (int shot = 0; shot < 4; ++shot) input += std::string(";key ") + kF8 + ";sleep 230";
    input += ";quit";
    int code = RunGame(folder.path(), {renderer, "tolb318459"}, input);
    ASSERT_EQ(code, 0) << renderer << ": " << ReadWholeFile(folder.File("stderr.txt"));

    // The shots in their order (numbering goes on after any already there).
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      if (entry.path().extension() == ".bmp") names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 4u) << renderer;
    std::vector<Bmp> shots(4);
    for (int shot = 0; shot < 4; ++shot) {
      ASSERT_TRUE(shots[shot].Load(names[shot])) << renderer << " " << names[shot];
      ASSERT_EQ(shots[shot].width, 640);
      KeepPicture(names[shot],
                  std::string("sample_location_") + renderer + "_" + std::to_string(shot) + ".bmp");
    }
    const Bmp& first = shots[0];
    // The background with the view on the walker (the wall's top 9 rows higher than at scroll
    // (0, 0)): the sky, the brick wall and the dark gate, which the
    // gate's door (an active animation, shut and open by turns of four seconds) covers but for
    // its last column when shut. After the intro and its dialog the door may stand either way.
    EXPECT_TRUE(Near(first.At(50, 10), {92, 142, 220}, 12))
        << renderer << " " << Describe(first.At(50, 10));
    EXPECT_TRUE(Near(first.At(539, 200), {40, 30, 20}, 12)) << Describe(first.At(539, 200));
    EXPECT_TRUE(Near(first.At(470, 200), {168, 96, 56}, 12) ||
                Near(first.At(470, 200), {40, 30, 20}, 12))
        << Describe(first.At(470, 200));
    // The flags' poles (the frames' first two columns) in front of the sky.
    for (int x : {300, 580})
      EXPECT_TRUE(Near(first.At(x, 100), {60, 40, 20}, 12))
          << renderer << " " << x << " " << Describe(first.At(x, 100));
    // The cloth waves: some shots differ there, while the sky beside it stays.
    int changes = 0;
    for (int shot = 1; shot < 4; ++shot) {
      if (shots[shot].Region(302, 100, 22, 20) != shots[shot - 1].Region(302, 100, 22, 20))
        ++changes;
      EXPECT_EQ(shots[shot].Region(100, 20, 40, 40), first.Region(100, 20, 40, 40));
    }
    EXPECT_GE(changes, 1) << renderer;
  }
}

// The courtyard's entry plays as a cutscene: while the walker crosses, the letterbox's bars
// cover the top and bottom 40 rows and the signature (the name on a dark plaque with a gold
// frame) shows over the bottom bar at the left, and after the bell the caption "The courtyard"
// (the 3D message font's floating text) rises over the walker in its orange; once the intro is
// over, the bars and the caption are gone, the heroes' dialog plays and closes, and the
// courtyard shows whole.
TEST_F(SampleLocationProgram, TheIntroPlaysUnderTheLetterboxWithTheSignatureOnBothRenderers) {
  for (const char* renderer : {"sw", "gl"}) {
    TempDir folder;
    std::filesystem::copy(kSampleData, folder.path(), std::filesystem::copy_options::recursive);
    std::string input = "log Main loop started;sleep 500" + Console("level 01_port") +
                        ";log TxtMan - cleanup;key " + kF11 + ";key " + kEsc;
    for (int shot = 0; shot < 30; ++shot) input += std::string(";key ") + kF8 + ";sleep 250";
    input += std::string(kDialogOver) + ";settle 50 10;key " + kF8 + ";sleep 300;quit";
    int code = RunGame(folder.path(), {renderer, "tolb318459"}, input);
    ASSERT_EQ(code, 0) << renderer << ": " << ReadWholeFile(folder.File("stderr.txt"));
    std::vector<std::string> names = ShotNames(folder);
    std::vector<Bmp> shots = Shots(folder);
    ASSERT_GE(shots.size(), 2u) << renderer;
    auto barRow = [](const Bmp& shot, int y) {
      for (int x = 300; x < 640; x += 7)
        if (!Near(shot.At(x, y), {0, 0, 0}, 0)) return false;
      return true;
    };
    // The plaque: its dark blue, its gold frame and its pale letters.
    auto signature = [](const Bmp& shot) {
      int plaque = 0, frame = 0, letters = 0;
      for (int y = 441; y < 479; ++y)
        for (int x = 1; x < 255; ++x) {
          Rgb p = shot.At(x, y);
          plaque += Near(p, {16, 20, 48}, 10);
          letters += Near(p, {240, 240, 255}, 12);
        }
      for (int x = 0; x < 256; x += 4) frame += Near(shot.At(x, 440), {200, 170, 60}, 12);
      return plaque > 2000 && letters > 200 && frame > 40;
    };
    // The caption's letters in the floating text's colour (cfcNoammo) between the bars.
    auto caption = [](const Bmp& shot) {
      int letters = 0;
      for (int y = 41; y < 438; ++y)
        for (int x = 0; x < 640; ++x) letters += Near(shot.At(x, y), {255, 120, 60}, 24);
      return letters;
    };
    int cutscene = -1;
    for (size_t i = 0; i + 1 < shots.size() && cutscene < 0; ++i)
      if (barRow(shots[i], 5) && barRow(shots[i], 39) && barRow(shots[i], 475) &&
          signature(shots[i]) && caption(shots[i]) > 60)
        cutscene = int(i);
    ASSERT_GE(cutscene, 0) << renderer << ": no shot of the bars, the signature and the caption";
    // The caption comes once the bell has rung: the walk's first shots have none.
    EXPECT_EQ(caption(shots.front()), 0) << renderer;
    KeepPicture(names[size_t(cutscene)], std::string("intro_cutscene_") + renderer + ".bmp");
    const Bmp& shown = shots[cutscene];
    // Between the bars the courtyard shows.
    EXPECT_FALSE(Near(shown.At(320, 240), {0, 0, 0}, 8)) << renderer;
    EXPECT_FALSE(barRow(shown, 40)) << renderer;
    EXPECT_FALSE(barRow(shown, 438)) << renderer;
    // Afterwards: no bars, no signature, the sky at the top again.
    const Bmp& after = shots.back();
    KeepPicture(names.back(), std::string("intro_after_") + renderer + ".bmp");
    EXPECT_FALSE(barRow(after, 5)) << renderer;
    EXPECT_FALSE(barRow(after, 475)) << renderer;
    EXPECT_FALSE(signature(after)) << renderer;
    EXPECT_EQ(caption(after), 0) << renderer;
    EXPECT_TRUE(Near(after.At(50, 10), {92, 142, 220}, 12)) << Describe(after.At(50, 10));
    // Then the heroes talk: both lines of the sample dialog, and it closes by itself.
    const std::string log = ReadWholeFile(folder.File("game.log"));
    size_t from = 0;
    for (const char* line : {"Dialog courtyard (sample.dlg): 2 lines", "Dialog courtyard: line 1",
                             "Dialog courtyard: closed"}) {
      from = log.find(line, from);
      ASSERT_NE(from, std::string::npos) << renderer << ": " << line;
    }
  }
}

// The combat location loads as a combat level: its grid is hidden at first and "tab" shows it
// over the flagstones, growing until every edge is drawn (the shot waits until the grid's left
// line is the same in two shots in a row).
TEST_F(SampleLocationProgram, TheCombatLocationShowsItsGridOnTabOnBothRenderers) {
  for (const char* renderer : {"sw", "gl"}) {
    TempDir folder;
    CopySampleData(folder.path());
    std::string input = std::string("log Main loop started;sleep 500;key ") + kF11 +
                        ";text level 02__arena;key " + kEnter + ";log TxtMan - cleanup" +
                        FlashHeld() + ";key " + kF11 + ";key " + kEsc + ";settle 50 10;key " + kF8 +
                        ";sleep 300;key " + kTab + ";settle 160 205 1 180;key " + kF8 +
                        ";sleep 300;quit";
    int code = RunGame(folder.path(), {renderer, "tolb318459"}, input);
    ASSERT_EQ(code, 0) << renderer << ": " << ReadWholeFile(folder.File("stderr.txt"));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      if (entry.path().extension() == ".bmp") names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u) << renderer;
    Bmp hidden, shown;
    ASSERT_TRUE(hidden.Load(names[0]));
    ASSERT_TRUE(shown.Load(names[1]));
    KeepPicture(names[0], std::string("combat_location_") + renderer + "_hidden.bmp");
    KeepPicture(names[1], std::string("combat_location_") + renderer + "_grid.bmp");
    // The grid (02__arena.cm: 8 x 7 cells of 40 laid square to the screen) starts at (160, 200);
    // a column is 40 pixels wide, a row 28 high. Along its lines the picture turns green; the
    // insides of the cells stay as they were.
    int greener = 0, samples = 0;
    for (int line = 0; line <= 8; ++line)
      for (int y = 205; y < 390; y += 5) {
        ++samples;
        Rgb before = hidden.At(160 + 40 * line, y), after = shown.At(160 + 40 * line, y);
        if (after.g > before.g + 40) ++greener;
      }
    EXPECT_GT(greener, samples * 3 / 4) << renderer << " " << greener << " of " << samples;
    for (int col = 0; col < 8; col += 2)
      for (int row = 0; row < 7; row += 3) {
        int x = 180 + 40 * col, y = 214 + 28 * row;
        if (row == 3 && col == 6) continue;  // the monster stands there
        EXPECT_TRUE(Near(shown.At(x, y), hidden.At(x, y), 8))
            << renderer << " " << x << "," << y << " " << Describe(shown.At(x, y));
      }
    // Outside the grid nothing changes.
    EXPECT_EQ(shown.Region(0, 0, 640, 150), hidden.Region(0, 0, 640, 150)) << renderer;
  }
}

// The scriptlet's walk ends on its point beside the statuette: the quick save, written once the
// walker stands still, holds the floor point under that point of the background (a few
// pixels' leeway), and the statuette lies a short way off. The saves wait for the heroes'
// dialog, which the scriptlet starts after the walk: a pause within the walk (a turn in
// place) could show one position in two saves in a row.
TEST_F(SampleLocationProgram, TheScriptedWalkEndsBesideTheStatuette) {
  XvfbDisplay x;
  ASSERT_FALSE(x.name().empty()) << "Xvfb did not start";
  TempDir folder;
  CopySampleData(folder.path());
  std::string input = "log Main loop started;sleep 500" + Console("level 01_port") +
                      ";log TxtMan - cleanup;key " + kF11 + ";key " + kEsc +
                      ";log Dialog courtyard (sample.dlg);still walker;quit";
  int code = RunGame(folder.path(), {"sw", "tolb318459"}, input, x.name());
  ASSERT_EQ(code, 0) << ReadWholeFile(folder.File("stderr.txt"));
  std::string save = ReadWholeFile(folder.File("game1.sav"));
  // The point the scriptlet walks to, as the sample data holds it.
  DataFile common;
  ASSERT_EQ(common.Open(folder.File("dat/common/other.dat").c_str(), nullptr, 0), 1);
  uint8_t* points = nullptr;
  int32_t size = 0;
  ASSERT_EQ(common.Find("scriptlets\\intro.pts", &points, &size, 0), 1);
  std::string line(reinterpret_cast<char*>(points), size_t(size));
  Sterta::Free(points);
  common.Close();
  float pointX = 0, pointY = 0;
  ASSERT_EQ(sscanf(line.c_str(), "statuette,%f,%f", &pointX, &pointY), 2) << line;
  // The courtyard's fixed projection: a background pixel's floor point.
  PerspectiveMode = 0;
  float floorX = pointX, floorY = pointY, floorZ = 0;
  ScreenToFloor(&floorX, &floorY, &floorZ, 0.0f);
  float walkerX = SavedValue(save, "walker", "x"), walkerY = SavedValue(save, "walker", "y");
  EXPECT_NEAR(walkerX, floorX, 4.0f) << save.substr(0, 400);
  EXPECT_NEAR(walkerY, floorY, 4.0f);
  float apart = std::hypot(SavedValue(save, "statuette", "x") - walkerX,
                           SavedValue(save, "statuette", "y") - walkerY);
  EXPECT_LT(apart, 90.0f);
  EXPECT_GT(apart, 30.0f);  // beside it, not on it
}

// A shadow only darkens the floor: each channel by about the same factor.
bool ShadowOf(Rgb shown, Rgb floor) {
  int before = floor.r + floor.g + floor.b, after = shown.r + shown.g + shown.b;
  if (before == 0 || after >= before) return false;
  auto scaled = [&](int channel) { return channel * after / before; };
  return std::abs(shown.r - scaled(floor.r)) <= 8 && std::abs(shown.g - scaled(floor.g)) <= 8 &&
         std::abs(shown.b - scaled(floor.b)) <= 8;
}

// Both fighters of the arena stand at least 60 pixels tall, each with a model of its own: the
// yard with them beside the same yard without them (its data packed again without their two
// files) shows where they are. A pixel counts when it is not just a darker floor (a shadow).
TEST_F(SampleLocationProgram, TheArenasFightersAreTallAndLookDifferent) {
  XvfbDisplay x;
  ASSERT_FALSE(x.name().empty()) << "Xvfb did not start";
  for (const char* renderer : {"sw", "gl"}) {
    TempDir withThem, without;
    for (const TempDir* folder : {&withThem, &without}) CopySampleData(folder->path());
    TempDir sources;
    UnpackDataFile(withThem.File("dat/02__arena/other.dat"), sources.path(),
                   {"champion.hro", "brute.ftr"});
    DataFile::Build(without.File("dat/02__arena/other.dat").c_str(), sources.path().c_str());
    // The combat screen's walk range and selection marker are made invisible: only the
    // fighters differ from the empty yard.
    std::string input = "log Main loop started;sleep 500" + Console("level 02__arena") +
                        ";log TxtMan - cleanup;text tile_flash_min -0.1;key " + kEnter +
                        ";text tile_flash_max -0.1;key " + kEnter +
                        ";text cftSelectedTileFX 0,0,0;key " + kEnter + ";key " + kF11 + ";key " +
                        kEsc + ";settle 50 10;key " + kF8 + ";sleep 300;quit";
    for (const TempDir* folder : {&withThem, &without}) {
      int code = RunGame(folder->path(), {renderer, "tolb318459"}, input, x.name());
      ASSERT_EQ(code, 0) << renderer << ": " << ReadWholeFile(folder->File("stderr.txt"));
    }
    std::vector<Bmp> a = Shots(withThem), b = Shots(without);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    const Bmp &shown = a[0], &floor = b[0];
    KeepPicture(ShotNames(withThem)[0], std::string("arena_fighters_") + renderer + ".bmp");
    // The hero stands on the left half, the monster on the right.
    struct Extent {
      int top = 480, bottom = -1;
      std::map<uint32_t, int> colours;
    } halves[2];
    for (int y = 0; y < shown.height; ++y)
      for (int x0 = 0; x0 < shown.width; ++x0) {
        Rgb p = shown.At(x0, y), q = floor.At(x0, y);
        if (Near(p, q, 6) || ShadowOf(p, q)) continue;
        Extent& half = halves[x0 < shown.width / 2 ? 0 : 1];
        half.top = std::min(half.top, y);
        half.bottom = std::max(half.bottom, y);
        ++half.colours[uint32_t(p.r / 32 << 6 | p.g / 32 << 3 | p.b / 32)];
      }
    for (const Extent& half : halves)
      EXPECT_GE(half.bottom - half.top + 1, 60)
          << renderer << " " << half.top << ".." << half.bottom;
    // The two models are painted differently: their most used colours differ.
    auto commonest = [](const Extent& half) {
      return std::max_element(half.colours.begin(), half.colours.end(),
                              [](auto& l, auto& r) { return l.second < r.second; })
          ->first;
    };
    ASSERT_FALSE(halves[0].colours.empty() || halves[1].colours.empty()) << renderer;
    EXPECT_NE(commonest(halves[0]), commonest(halves[1])) << renderer;
  }
}

// A fight in the arena by mouse and keys, on both renderers: the champion, selected, turns to
// face a neighbouring cell (a click on itself opens the facing screen), walks by a click, shows
// the brute's walk range when the pointer rests on it, aims at it on the attack screen (a right
// click) and is refused there (the brute lies off the rifle's lines from that cell), leaves it
// with a right click, walks on into the brute's row and fires there (a round is spent), ends the
// turn with Enter and, once the monsters' turn has handed it back, wins by the debug key (a
// click cuts the victory caption short); the report's button returns to the courtyard. The
// brute's stomp stuns at every hit for three turns, from two to four cells away, so the
// champion seldom acts again after its first turns: the win is the debug key's.
TEST_F(SampleLocationProgram, AFightByMouseRunsThroughTheCombatScreensBackToTheCourtyard) {
  // Cell (c, r) of the arena's grid has its middle at (180 + 40 c, 214 + 28 r) while the view
  // stands at the background's top; the view centres the champion a quarter up its figure, as
  // far as the background lets it, so once the champion has walked to (2, 4) the grid shows 50
  // rows higher (`kAtRow4`) and from (2, 3) 42 rows higher (`kAtRow3`). Each click after a walk
  // waits for the champion to stand and the view to rest (a corner of the floor, where nothing
  // moves, the same in two shots).
  constexpr int kAtRow4 = 50, kAtRow3 = 42;
  const auto cell = [](const char* step, int c, int r, int rise) {
    return std::string(";") + step + " " + std::to_string(180 + 40 * c) + " " +
           std::to_string(214 + 28 * r - rise);
  };
  const auto at = [&cell](const char* step, int c, int r) { return cell(step, c, r, 0); };
  const auto fromRow4 = [&cell](const char* step, int c, int r) {
    return cell(step, c, r, kAtRow4);
  };
  const auto fromRow3 = [&cell](const char* step, int c, int r) {
    return cell(step, c, r, kAtRow3);
  };
  const std::string viewAtRest = ";still champion;settle 0 0 80 80";
  const std::string shot = std::string(";key ") + kF8 + ";sleep 300";
  std::string input = std::string("log Main loop started;sleep 500;key ") + kF11 +
                      ";text level 02__arena;key " + kEnter + ";log TxtMan - cleanup";
  input += FlashHeld();
  input += std::string(";key ") + kF11 + ";key " + kEsc + ";settle 50 10";
  const std::vector<std::string> steps = {at("move", 4, 6),
                                          ";sleep 300",
                                          shot,  // 1 the walk range
                                          at("click", 1, 3),
                                          at("move", 4, 6),
                                          ";sleep 300",
                                          shot,  // 2 the facing screen
                                          at("click", 1, 2),
                                          ";sleep 800",
                                          at("click", 2, 4),
                                          viewAtRest,
                                          shot,  // 3 walked
                                          fromRow4("move", 6, 3),
                                          ";sleep 1200",
                                          shot,  // 4 the brute's range
                                          fromRow4("rclick", 6, 3),
                                          ";sleep 300",
                                          shot,  // 5 aiming
                                          fromRow4("click", 6, 3),
                                          ";sleep 300",
                                          fromRow4("rclick", 6, 3),
                                          fromRow4("click", 2, 3),
                                          viewAtRest,
                                          fromRow3("rclick", 6, 3),
                                          ";sleep 300",
                                          fromRow3("click", 6, 3),
                                          ";sleep 2500;still brute",
                                          fromRow3("move", 4, 6),
                                          ";sleep 300",
                                          std::string(";key ") + kEnter,
                                          ";sleep 600",
                                          shot,  // 6 the monsters' turn
                                          ";sleep 12000",
                                          shot,  // 7 the player's turn
                                          std::string(";key ") + kV,
                                          ";log Combat: victory;sleep 3500;click 300 200;sleep 600",
                                          shot,  // 8 the report
                                          ";click 300 411;sleep 4000;settle 50 10",
                                          shot,
                                          ";quit"};  // 9 back in the courtyard
  for (const std::string& step : steps) input += step;
  for (const char* renderer : {"sw", "gl"}) {
    TempDir folder;
    CopySampleData(folder.path());
    int code = RunGame(folder.path(), {renderer, "tolb318459"}, input);
    ASSERT_EQ(code, 0) << renderer << ": " << ReadWholeFile(folder.File("stderr.txt"));
    std::vector<std::string> names = ShotNames(folder);
    ASSERT_EQ(names.size(), 9u) << renderer;
    const char* kinds[] = {"walk_range",    "facing",       "walked", "enemy_range", "aiming",
                           "monsters_turn", "players_turn", "report", "courtyard"};
    for (size_t i = 0; i < names.size(); ++i)
      KeepPicture(names[i], std::string("combat_fight_") + renderer + "_" + kinds[i] + ".bmp");
    // Of the rifle's twelve rounds the shot from the brute's row spent one.
    const std::string fired = ReadWholeFile(folder.File("game1.sav"));
    EXPECT_EQ(SavedValue(fired, "champion_rounds", "counter"), 11.0f) << renderer;
    std::vector<Bmp> shots = Shots(folder);
    // The walk range (cftPlayerWalkRange 60,160,255) tints the cells beside the hero blue; the
    // brute's range (cftEnemyWalkRange 255,80,60) tints the cell before it red.
    // The software path blends by a pattern: a marking shows in a share of a cell's pixels.
    const auto bluish = [](Rgb p) { return p.b > p.r + 30; };
    const auto reddish = [](Rgb p) { return p.r > p.b + 40 && p.r > p.g + 20; };
    const auto tinted = [](const Bmp& shot, int x, int y, auto test) {
      int count = 0;
      for (int dy = -5; dy < 5; ++dy)
        for (int dx = -5; dx < 5; ++dx) count += test(shot.At(x + dx, y + dy)) ? 1 : 0;
      return count >= 30;
    };
    EXPECT_TRUE(tinted(shots[0], 260, 297, bluish)) << renderer;
    // The facing screen's cross (cftTileCross 255,255,120) on the hero's neighbours (the one
    // above lies behind the hero).
    const auto yellowish = [](Rgb p) { return p.r > p.b + 40 && p.g > p.b + 40; };
    EXPECT_TRUE(tinted(shots[1], 180, 297, yellowish)) << renderer;
    EXPECT_TRUE(tinted(shots[1], 220, 325, yellowish)) << renderer;
    shots.erase(shots.begin() + 1);
    EXPECT_TRUE(tinted(shots[2], 380, 297 - kAtRow4, reddish)) << renderer;
    // The walk moved the hero off its first cell.
    EXPECT_NE(shots[0].Region(200, 250, 40, 60), shots[1].Region(200, 250, 40, 60)) << renderer;
    // Aiming: the sight (frame 7, outside the attack tiles: a red ring) is centred on the
    // pointer.
    int ring = 0;
    for (int y = 297 - kAtRow4 - 8; y <= 297 - kAtRow4 + 8; ++y)
      for (int x = 420 - 8; x <= 420 + 8; ++x) ring += reddish(shots[3].At(x, y)) ? 1 : 0;
    EXPECT_GT(ring, 12) << renderer;
    // The monsters' turn caption (cfcMonsterTurn 255,90,60) over the middle, no walk range
    // while the monsters act (the player's turn is kept as a picture: the brute's attack may
    // have stunned the hero, who then has no range).
    int monsters = 0;
    for (int y = 225; y < 270; ++y)
      for (int x = 200; x < 440; ++x) monsters += Near(shots[4].At(x, y), {255, 90, 60}, 40);
    EXPECT_GT(monsters, 100) << renderer;
    EXPECT_FALSE(tinted(shots[4], 220, 326, bluish)) << renderer;
    // The report's window (its border 150,170,180) at (10, 50); then the courtyard's sky.
    EXPECT_TRUE(Near(shots[6].At(11, 51), {150, 170, 180}, 12)) << Describe(shots[6].At(11, 51));
    EXPECT_TRUE(Near(shots[7].At(50, 10), {92, 142, 220}, 30)) << Describe(shots[7].At(50, 10));
  }
}

// Entry `index` of the arena's item list chosen: the list opened (where the hero's last look
// left it), scrolled to the top and down to the entry, its cell clicked. The list holds 17
// entries, four to a page, so its scroll ends with entry 13 on top: six notches at most.
std::string ChooseFromItemList(int index) {
  const int notches = std::min(index / 2, 6), cell = index - 2 * notches;
  const int cellMiddles[] = {220, 272, 325, 378};
  // The list's frame (its top edge's colour) shows it open before the wheel turns it.
  return ";click 165 445;shown 130 186 90a8b0;move 126 300;wheel -7;wheel " +
         std::to_string(notches) + ";sleep 300;click 126 " + std::to_string(cellMiddles[cell]) +
         ";sleep 400";
}

// The arena's start as the weapons' games play it: loaded from the console, the tile flash held,
// the view settled.
std::string ArenaStart() {
  return "log Main loop started;sleep 500" + Console("level 02__arena") + ";log TxtMan - cleanup" +
         FlashHeld() + ";key " + kF11 + ";key " + kEsc + ";settle 50 10";
}

// The champion's weapons switched by mouse in the arena, on both renderers. The item list (the
// bar's spot) shows the carried weapons, each followed by its ammunition, in the world's order
// (the arena's files in reverse order of their names), four to a page and two entries a wheel
// notch; a click on a weapon takes it in hand and opens its attack screen, where a left click
// on the brute fires and a right click goes back. In one game the pistol is chosen and put back,
// then the rocket launcher (a projectile) fires at the brute; in another the pistol (a line of
// fire) does. The quick save after each shot holds the weapon in hand and one round fewer; the
// rocket, which cannot miss, has hurt the brute (the pistol's hit is rolled). The first game's
// shots show the launcher in the hand spot (test-pictures/arena_weapons_<sw|gl>_rocket_N.bmp,
// _pistol_N.bmp).
TEST_F(SampleLocationProgram, WeaponsChosenFromTheItemListByMouseHitTheBrute) {
  constexpr int kRocketLauncher = 4, kPistol = 6;
  const std::string brute = " 420 298";  // the middle of its cell (6, 3)
  const std::string shots = std::string(";sleep 250;key ") + kF8 + ";sleep 150;key " + kF8 +
                            ";sleep 150;key " + kF8 + ";sleep 4000;key " + kF8 +
                            ";down 0x66;key 0x21;up 0x66;log save ok;sleep 300;quit";
  const std::string start = ArenaStart();
  struct Game {
    const char* kind;
    std::string input;
    const char* weapon;
    const char* ammunition;
    float roundsLeft;
  };
  const Game games[] = {
      {"rocket",
       start + ChooseFromItemList(kPistol) + ";rclick" + brute + ";sleep 400" +
           ChooseFromItemList(kRocketLauncher) + ";click" + brute + shots,
       "champion_rocket_launcher", "champion_rockets", 3},
      {"pistol", start + ChooseFromItemList(kPistol) + ";click" + brute + shots, "champion_pistol",
       "champion_pistol_rounds", 14},
  };
  for (const char* renderer : {"sw", "gl"})
    for (const Game& game : games) {
      SCOPED_TRACE(std::string(renderer) + " " + game.kind);
      TempDir folder;
      CopySampleData(folder.path());
      int code = RunGame(folder.path(), {renderer, "tolb318459"}, game.input);
      ASSERT_EQ(code, 0) << ReadWholeFile(folder.File("stderr.txt"));
      const std::vector<std::string> names = ShotNames(folder);
      ASSERT_EQ(names.size(), 4u);
      for (size_t i = 0; i < names.size(); ++i)
        KeepPicture(names[i], std::string("arena_weapons_") + renderer + "_" + game.kind + "_" +
                                  std::to_string(i) + ".bmp");
      const std::string save = ReadWholeFile(folder.File("game1.sav"));
      EXPECT_EQ(SavedValue(save, game.weapon, "place"), 11.0f);
      EXPECT_EQ(SavedValue(save, "champion_rifle", "place"), 1.0f);
      EXPECT_EQ(SavedValue(save, "champion_pistol", "place"),
                game.weapon == std::string("champion_pistol") ? 11.0f : 1.0f);
      EXPECT_EQ(SavedValue(save, game.ammunition, "counter"), game.roundsLeft);
      if (game.kind != std::string("rocket")) continue;
      EXPECT_LT(SavedValue(save, "brute", "hp"), 30.0f);
      // The launcher's icon (green, 110,150,100 lit from above) in the hand spot.
      const std::vector<Bmp> pictures = Shots(folder);
      int green = 0;
      for (int y = 418; y < 472; ++y)
        for (int x = 86; x < 153; ++x) {
          const Rgb p = pictures[0].At(x, y);
          green += p.g > p.r + 25 && p.g > p.b + 25 ? 1 : 0;
        }
      EXPECT_GT(green, 100);
    }
}

// A misspelt location in the console is named there and the game goes on (the sample loads
// after it and the window's close ends the run with 0); a location whose data file is damaged
// is a fatal error in the main loop: the run ends with 1 and its text on standard error.
TEST_F(SampleLocationProgram, AMisspeltLevelLeavesTheGameRunningAndADamagedOneEndsItWithOne) {
  XvfbDisplay x;
  ASSERT_FALSE(x.name().empty()) << "Xvfb did not start";
  {
    TempDir folder;
    CopySampleData(folder.path());
    std::string input = "log Main loop started;sleep 500" + Console("level nosuchplace") +
                        ";sleep 300;text level 01_port;key " + kEnter +
                        ";log TxtMan - cleanup;key " + kF11 + ";key " + kEsc + ";settle 50 10;quit";
    int code = RunGame(folder.path(), {"sw", "tolb318459"}, input, x.name());
    EXPECT_EQ(code, 0) << ReadWholeFile(folder.File("stderr.txt"));
    EXPECT_EQ(ReadWholeFile(folder.File("stderr.txt")), "");
    EXPECT_NE(ReadWholeFile(folder.File("game.log")).find("TxtMan - cleanup"), std::string::npos);
  }
  {
    TempDir folder;
    CopySampleData(folder.path());
    std::filesystem::create_directories(folder.File("dat/broken"));
    std::ofstream(folder.File("dat/broken/other.dat"), std::ios::binary) << "short";
    std::string input =
        "log Main loop started;sleep 500" + Console("level broken") + ";sleep 30000;quit";
    int code = RunGame(folder.path(), {"sw", "tolb318459"}, input, x.name());
    std::string errors = ReadWholeFile(folder.File("stderr.txt"));
    EXPECT_EQ(code, 1) << errors;
    EXPECT_NE(errors.find("dat\\broken\\other.dat"), std::string::npos) << errors;
    EXPECT_EQ(ReadWholeFile(folder.File("stdout.txt")), "");
  }
}

// The game opens on the main menu; its first item, new game, starts the courtyard; Esc in the
// courtyard brings the menu back over it (with resume on top) and Esc again returns to the
// game; the menu's quit (Up from resume wraps to it) ends the game with 0, on both renderers.
TEST_F(SampleLocationProgram, TheMenuStartsTheCourtyardAndQuitsTheGame) {
  for (const char* renderer : {"sw", "gl"}) {
    TempDir folder;
    CopySampleData(folder.path());
    const std::string shot = std::string(";key ") + kF8 + ";sleep 300";
    // The menu, Enter (new game), the courtyard, Esc (the menu over it), Esc (back), Esc, Up
    // (from resume to quit), Enter.
    // Each screen is waited for by a pixel (the menu's grey in its corner, the walker's frame on
    // the courtyard's bar, which the intro's cutscene hides), not for a time: a loaded machine
    // draws its frames late. The view, which follows the walker, is then waited for to rest.
    const std::string menuShown = ";shown 620 460 404440",
                      courtyardShown = ";shown 300 418 78d8f8;settle 20 0 60 60";
    std::string input = "log Main loop started" + menuShown;
    input += shot;
    input += std::string(";key ") + kEnter + ";log TxtMan - cleanup" + courtyardShown;
    input += shot;
    input += std::string(";key ") + kEsc + menuShown;
    input += shot;
    input += std::string(";key ") + kEsc + courtyardShown;
    input += shot;
    input += std::string(";key ") + kEsc + menuShown + ";key " + kUp + ";sleep 200;key " + kEnter;
    input += ";sleep 3000";
    int code = RunGame(folder.path(), {renderer, "tolb318459"}, input);
    ASSERT_EQ(code, 0) << renderer << ": " << ReadWholeFile(folder.File("stderr.txt"));
    std::vector<std::string> names = ShotNames(folder);
    std::vector<Bmp> shots = Shots(folder);
    ASSERT_EQ(shots.size(), 4u) << renderer;
    const Bmp &menu = shots[0], &game = shots[1], &menuOverGame = shots[2], &back = shots[3];
    KeepPicture(names[0], std::string("menu_start_") + renderer + ".bmp");
    KeepPicture(names[2], std::string("menu_over_game_") + renderer + ".bmp");
    // The menu's grey, then the courtyard (its wall or sky at the top left, the walker's frame
    // on the bar), the menu again and the courtyard again.
    for (const Bmp* picture : {&menu, &menuOverGame})
      EXPECT_TRUE(Near(picture->At(620, 460), {70, 70, 70}, 12))
          << renderer << " " << Describe(picture->At(620, 460));
    const auto wallOrSky = [](Rgb p) {
      return (p.r > 120 && p.g < 100 && p.b < 80) || (p.b > 190 && p.b - p.r > 60);
    };
    for (const Bmp* picture : {&game, &back}) {
      int scene = 0;
      for (int y = 0; y < 40; ++y)
        for (int x = 20; x < 100; ++x) scene += wallOrSky(picture->At(x, y)) ? 1 : 0;
      EXPECT_GT(scene, 2400) << renderer << " of 3200";
      EXPECT_TRUE(Near(picture->At(300, 418), {120, 216, 248}, 12))
          << renderer << " " << Describe(picture->At(300, 418));
    }
    // The menu over the game offers resume: one row more than at the start.
    EXPECT_NE(menu.Region(200, 180, 240, 260), menuOverGame.Region(200, 180, 240, 260));
  }
}

// Before any level the console is typed into, completed with Tab and closed over the main
// menu (its monster hidden, so the menu is a still picture): while it is open the screen
// shows its line over the menu and nothing of the earlier frames, and once closed the menu is
// as before the console opened, on both renderers.
TEST_F(SampleLocationProgram, TheConsoleBeforeAnyLevelLeavesNothingBehind) {
  XvfbDisplay x;
  ASSERT_FALSE(x.name().empty()) << "Xvfb did not start";
  for (const char* renderer : {"sw", "gl"}) {
    TempDir folder;
    CopySampleData(folder.path());
    std::string tunables = ReadWholeFile(folder.File("adjust.dat"));
    const std::string shown = "int menu_hide_monster = 0;";
    ASSERT_NE(tunables.find(shown), std::string::npos);
    tunables.replace(tunables.find(shown), shown.size(), "int menu_hide_monster = 1;");
    std::ofstream(folder.File("adjust.dat"), std::ios::binary) << tunables;
    std::string input = std::string("log Main loop started;sleep 500;key ") + kF8 +
                        ";sleep 300;key " + kF11 +
                        ";sleep 200;text l;sleep 200;text e;sleep 200;text v;sleep 200;text e" +
                        ";sleep 200;key " + kTab + ";sleep 300;key " + kF8 + ";sleep 300;key " +
                        kF11 + ";sleep 300;key " + kF8 + ";sleep 300;quit";
    int code = RunGame(folder.path(), {renderer, "tolb318459"}, input, x.name());
    ASSERT_EQ(code, 0) << renderer << ": " << ReadWholeFile(folder.File("stderr.txt"));
    std::vector<Bmp> shots = Shots(folder);
    ASSERT_EQ(shots.size(), 3u) << renderer;
    const Bmp &before = shots[0], &open = shots[1], &closed = shots[2];
    EXPECT_TRUE(closed.Region(0, 0, 640, 480) == before.Region(0, 0, 640, 480)) << renderer;
    // The menu's grey, not a black screen.
    EXPECT_FALSE(Near(before.At(320, 470), {0, 0, 0}, 8)) << renderer;
    // The open console: its line "#level_" over the menu, and below the line's rows the menu as
    // it was. The line is the same picture as the engine's own canvas draws it from nothing.
    std::vector<uint16_t> expected(size_t(640) * 480, 0);
    ScreenPixelFormat.SetLayout(2, 11, 5, 5, 6, 0, 5);
    Kanwa canvas{};
    canvas.Reset();
    canvas.Attach(expected.data(), 640, 480, 640 * 2, ScreenPixelFormat);
    canvas.textColour = ScreenPixelFormat.namedColours[14];
    bool gl = std::string(renderer) == "gl";
    canvas.charSpacing = gl ? -1 : 0;  // the GL compositor's texts: one pixel up, left, tighter
    canvas.DrawText(BuiltinFont(), gl ? -1 : 0, gl ? 15 : 16, "#level_");
    int missing = 0;
    for (int y = 0; y < 480; ++y)
      for (int x0 = 0; x0 < 640; ++x0)
        if (expected[size_t(y) * 640 + x0] != 0 && Near(open.At(x0, y), before.At(x0, y), 0))
          ++missing;
    EXPECT_EQ(missing, 0) << renderer;
    EXPECT_TRUE(open.Region(0, 40, 640, 440) == before.Region(0, 40, 640, 440)) << renderer;
    KeepPicture(ShotNames(folder)[1], std::string("console_before_level_") + renderer + ".bmp");
  }
}

// The sample location heard through SDL's disk driver, as the README's recipe records it. With
// the music off (settings) the fountain murmurs from the level's load on, to the right of the
// view (its spot at x 600 pans it by 0.48: the left side at 0.52 of the right), repeating every
// 2 s to the frame, and once the walker has arrived the bell rings out over it, centred; with the
// music on the location's track plays under both. With the device made to fail the game runs
// silently and ends normally.
TEST_F(SampleLocationProgram, TheCourtyardPlaysItsTrackTheBellAndTheFountain) {
  const std::string input = std::string("log Main loop started;sleep 500;key ") + kF11 +
                            ";text level 01_port;key " + kEnter + ";log TxtMan - cleanup;key " +
                            kF11 + ";key " + kEsc + ";sleep 8000;quit";
  struct Run {
    PlayedSound played;
    int64_t first = -1;   // the first sound: the level's load
    SoundLevels start{};  // before the bell
  };
  auto Play = [&](bool music, Run* run) {
    TempDir folder;
    CopySampleData(folder.path());
    if (!music) {
      std::ofstream settings(folder.File("settings.ini"), std::ios::app);
      settings << "music_volume=0\n";
    }
    const std::string output = folder.File("out.raw");
    int code = RunGame(folder.path(), {"sw", "tolb318459"}, input, "",
                       {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", output}});
    ASSERT_EQ(code, 0) << ReadWholeFile(folder.File("stderr.txt"));
    const std::string log = ReadWholeFile(folder.File("game.log"));
    const std::string opened = "Sound: disk driver at ";
    const size_t rate = log.find(opened);
    ASSERT_NE(rate, std::string::npos) << log;
    run->played = ReadDiskOutput(output, std::stoi(log.substr(rate + opened.size())));
    run->first = FindOnset(run->played, 0, 300);
    ASSERT_GE(run->first, 0);
    // The level loads under the menu, where no view places the listener: the fountain starts
    // centred. Esc (with the menu's click) leaves the menu, and from the level's first frame on
    // the fountain is heard from its spot: that is where the level's sound begins.
    while (run->first < run->played.Frames() &&
           std::abs(run->played.Left(run->first) - run->played.Right(run->first)) < 300)
      ++run->first;
    run->start =
        LevelsOf(run->played, run->first + run->played.FramesOf(0.1), run->played.FramesOf(0.9));
  };
  Run quiet, full;
  Play(false, &quiet);
  Play(true, &full);
  if (HasFatalFailure()) return;
  const PlayedSound& heard = quiet.played;
  EXPECT_NEAR(Balance(quiet.start), 1.0 / 1.52, 0.02);
  // The bell: the first 50 ms that are more than three times as loud as the fountain.
  const int64_t window = heard.FramesOf(0.05);
  int64_t bell = -1;
  const int64_t afterClick = quiet.first + heard.FramesOf(0.1);
  for (int64_t at = afterClick; at + window < heard.Frames() && bell < 0; at += window)
    if (LevelsOf(heard, at, window).left > 3 * quiet.start.left) bell = at;
  ASSERT_GT(bell, afterClick);
  EXPECT_LT(Balance(LevelsOf(heard, bell, heard.FramesOf(0.3))), 0.56);
  // Before the bell (the walk takes longer than one pass) the fountain repeats exactly.
  const int64_t from = quiet.first + heard.FramesOf(0.1), period = heard.FramesOf(2.0);
  ASSERT_GT(bell, from + period + window * 10)
      << "the bell came within the fountain's 2nd pass: " << (bell - quiet.first);
  int64_t same = 0;
  for (int64_t at = from; at < from + window * 10; ++at)
    same +=
        heard.Left(at) == heard.Left(at + period) && heard.Right(at) == heard.Right(at + period);
  EXPECT_GE(same, window * 10 * 99 / 100);
  // The track: much louder than the fountain alone, and centred.
  EXPECT_GT(full.start.left, 2 * quiet.start.left);
  EXPECT_LT(Balance(full.start), 0.56);

  TempDir folder;
  CopySampleData(folder.path());
  const std::string output = folder.File("out.raw");
  int code = RunGame(
      folder.path(), {"sw", "tolb318459"}, input, "",
      {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", output}, {"QUARNEL_FAIL", "audio"}});
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(std::filesystem::exists(output));
  EXPECT_NE(ReadWholeFile(folder.File("stderr.txt")).find("SoundInit: could not open AHI Device"),
            std::string::npos);
  EXPECT_EQ(ReadWholeFile(folder.File("game.log")).find("Sound:"), std::string::npos);
}

// The start-up movies of the sample data, on both renderers with the disk driver: played
// through, each shows most of its frames (late ones are dropped) and its title music is in the
// output; a key pressed while each plays skips it, and the game goes on to its main loop.
TEST_F(SampleLocationProgram, TheStartUpMoviesPlayWithTheirSoundAndAKeySkipsEach) {
  struct Movie {
    const char* path;
    int32_t frames;
    double middle;  // seconds after the first sound
  };
  const Movie movies[] = {
      {"avi/logo1.mjpg", 24, 0.8}, {"avi/logo.mjpg", 30, 2.6}, {"avi/intro.mjpg", 54, 5.4}};
  constexpr const char* kSpace = "0x40";
  for (const char* renderer : {"sw", "gl"}) {
    TempDir folder;
    std::filesystem::copy(kSampleData, folder.path(), std::filesystem::copy_options::recursive);
    const std::string output = folder.File("out.raw");
    int code = RunGame(folder.path(), {renderer, "tolb318459"}, "log Main loop started;quit", "",
                       {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", output}});
    ASSERT_EQ(code, 0) << renderer << ": " << ReadWholeFile(folder.File("stderr.txt"));
    const std::string log = ReadWholeFile(folder.File("game.log"));
    for (const Movie& movie : movies) {
      const std::string shown = std::string("Movie: ") + movie.path + ", 640x240, ";
      const size_t at = log.find(shown);
      ASSERT_NE(at, std::string::npos) << renderer << ": " << log;
      const std::string line = log.substr(at, log.find('\n', at) - at);
      const int32_t frames = std::stoi(log.substr(at + shown.size()));
      EXPECT_GT(frames, movie.frames / 2) << line;
      EXPECT_LE(frames, movie.frames) << line;
      EXPECT_EQ(line.find("interrupted"), std::string::npos) << line;
    }
    const std::string opened = "Sound: disk driver at ";
    const size_t rate = log.find(opened);
    ASSERT_NE(rate, std::string::npos) << log;
    const PlayedSound played = ReadDiskOutput(output, std::stoi(log.substr(rate + opened.size())));
    const int64_t first = FindOnset(played, 0);
    ASSERT_GE(first, 0) << renderer << ": no sound in the disk output";
    EXPECT_LT(first, played.FramesOf(1.0)) << renderer;
    for (const Movie& movie : movies) {
      const int64_t middle = first + played.FramesOf(movie.middle);
      ASSERT_LT(middle + played.FramesOf(0.2), played.Frames()) << renderer;
      EXPECT_GT(LevelsOf(played, middle, played.FramesOf(0.2)).left, 1000)
          << renderer << ": " << movie.path;
    }

    TempDir skipped;
    std::filesystem::copy(kSampleData, skipped.path(), std::filesystem::copy_options::recursive);
    std::string input;
    for (const Movie& movie : movies)
      input += std::string("log Movie: ") + movie.path + " plays;sleep 300;key " + kSpace + ";";
    input += "log Main loop started;quit";
    code = RunGame(skipped.path(), {renderer, "tolb318459"}, input);
    ASSERT_EQ(code, 0) << renderer << ": " << ReadWholeFile(skipped.File("stderr.txt"));
    const std::string skippedLog = ReadWholeFile(skipped.File("game.log"));
    for (const Movie& movie : movies) {
      const size_t at = skippedLog.find(std::string("Movie: ") + movie.path + ", 640x240, ");
      ASSERT_NE(at, std::string::npos) << renderer << ": " << skippedLog;
      const std::string line = skippedLog.substr(at, skippedLog.find('\n', at) - at);
      EXPECT_NE(line.find(", interrupted"), std::string::npos) << line;
    }
  }
}

// The flame thrower and the ion rifle fired by mouse in the arena, on both renderers. The brute
// is made a plain monster (its own kind is protected against fire and energy) and the champion
// sure to hit. For the flame thrower the champion first walks to (4, 3), two cells before the
// brute, and aims at the cell beside it (its cone covers the brute); the ion rifle aims at the
// cell beside the champion on (1, 3), its ray runs down the whole row. game.log names each beam
// as it starts; the shots taken then show the jet's orange and the ray's white where the shot
// after them (the beam gone) has none, and the quick save holds the brute hurt
// (test-pictures/arena_beams_<sw|gl>_<flame|ion>_N.bmp).
TEST_F(SampleLocationProgram, TheFlameThrowerAndTheIonRifleFiredByMouseHurtTheBrute) {
  constexpr int kIonRifle = 13, kFlameThrower = 15;
  const auto shots = [](const char* beam) {
    return std::string(";log Weapons: ") + beam + " by champion;key " + kF8 + ";sleep 250;key " +
           kF8 + ";sleep 5000;key " + kF8 +
           ";down 0x66;key 0x21;up 0x66;log save ok;sleep 300;quit";
  };
  const auto flame = [](Rgb p) { return p.r > 200 && p.g > 60 && p.b < 150 && p.r > p.b + 80; };
  const auto white = [](Rgb p) { return std::min({p.r, p.g, p.b}) > 200; };
  struct Game {
    const char* kind;
    std::string input;
    bool (*look)(Rgb);
    int x, y, w, h;  // where the beam shows
  };
  const Game games[] = {
      {"flame",
       ArenaStart() + ";click 340 298;moved champion;still champion" +
           ChooseFromItemList(kFlameThrower) + ";click 380 298" + shots("Flame"),
       flame, 340, 150, 300, 200},
      {"ion", ArenaStart() + ChooseFromItemList(kIonRifle) + ";click 260 298" + shots("Ion"), white,
       240, 230, 400, 80},
  };
  for (const char* renderer : {"sw", "gl"})
    for (const Game& game : games) {
      SCOPED_TRACE(std::string(renderer) + " " + game.kind);
      TempDir folder;
      CopySampleData(folder.path());
      TempDir sources;
      UnpackDataFile(folder.File("dat/02__arena/other.dat"), sources.path(), {});
      for (const auto& [file, from, to] :
           {std::tuple<const char*, const char*, const char*>{"brute.ftr", "  nameID = 127;",
                                                              "  nameID = 0;"},
            {"champion.hro", "  accuracy = 75.0;", "  accuracy = 100.0;"}}) {
        std::string text = ReadWholeFile((std::filesystem::path(sources.path()) / file).string());
        ASSERT_NE(text.find(from), std::string::npos) << file;
        text.replace(text.find(from), std::string(from).size(), to);
        std::ofstream(std::filesystem::path(sources.path()) / file, std::ios::binary) << text;
      }
      DataFile::Build(folder.File("dat/02__arena/other.dat").c_str(), sources.path().c_str());
      int code = RunGame(folder.path(), {renderer, "tolb318459"}, game.input);
      ASSERT_EQ(code, 0) << ReadWholeFile(folder.File("stderr.txt"));
      const std::vector<std::string> names = ShotNames(folder);
      ASSERT_GE(names.size(), 3u);
      for (size_t i = names.size() - 3; i < names.size(); ++i)
        KeepPicture(names[i], std::string("arena_beams_") + renderer + "_" + game.kind + "_" +
                                  std::to_string(i + 3 - names.size()) + ".bmp");
      const std::vector<Bmp> pictures = Shots(folder);
      const auto seen = [&](const Bmp& shot) {
        int count = 0;
        for (int y = game.y; y < game.y + game.h; ++y)
          for (int x = game.x; x < game.x + game.w; ++x) count += game.look(shot.At(x, y)) ? 1 : 0;
        return count;
      };
      const Bmp& after = pictures.back();
      const int during =
          std::max(seen(pictures[pictures.size() - 3]), seen(pictures[pictures.size() - 2]));
      EXPECT_GT(during, 200) << "after it: " << seen(after);
      EXPECT_LT(seen(after), during / 10);
      const std::string save = ReadWholeFile(folder.File("game1.sav"));
      EXPECT_LT(SavedValue(save, "brute", "hp"), 30.0f);
    }
}

}  // namespace

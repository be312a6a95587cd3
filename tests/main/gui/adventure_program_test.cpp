// The courtyard played by mouse in the running game, on both renderers: the intro's dialog
// paged by two clicks (Zazuz's line and Bt's, each with its portrait and the marker under its
// speaker), a hovered name, a walk by a click, the statuette examined by a right click and
// taken, the safe examined, its key pad opened by "Use" and its code typed on the keys, the coin
// taken from the container box, the coin used on Zazuz from the item list (his thanks), the
// first-aid kit given to Bt from the give button's list, and the gate's click into the arena.
// What the game did is read from game.log, the quick save and the screenshots.
//
// The logic runs on ticks paced by the clock while the input runs on time, so which tick a
// click lands on varies from run to run, and the random generator is seeded with the time (the
// idle poses, the spot the second hero follows to). Every click therefore waits for the view to
// rest (settle on a patch of the wall at the top left, whose mortar moves with any scroll), and
// the boxes that open on the hero's arrival are made to open with the hero off the screen's
// middle: they open beside the hero on the side its centre leaves free, and the view centres
// the hero, so a pixel of pose decides the side. The pointer rests at the right edge while the
// hero walks to the statuette (the view runs ahead of the hero), and the safe's walk point lies
// where the view stands at the background's left edge. The view centres the walker a quarter up
// its figure, as far as the background lets it: by the statuette and the safe it stands near
// the background's bottom (the wall's top off the screen), by the wall on the left higher, with
// the flags in sight; each click on the scene is where the view of that moment shows its thing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/capture.h"
#include "tests/support/scripted_game_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_pictures.h"

namespace {

const std::filesystem::path kBuild = std::filesystem::path(QUARNEL_TEST_BINARY_DIR).parent_path();
const std::string kGame = (kBuild / "tests" / "quarnel_scripted_game").string();
const std::filesystem::path kSampleData = kBuild / "sample-data";

constexpr const char* kShot = ";key 0x57;sleep 300";  // F8
// Still when the wall at the top left is: the view has stopped scrolling.
constexpr const char* kViewAtRest = ";settle 20 60 60 60";
// The pointer at the right edge: the view scrolls ahead of the hero.
constexpr const char* kPointerAtEdge = ";move 630 300";
// The item list's window is up (its border's colour at its corner).
constexpr const char* kListShown = ";shown 84 186 90a8b0";
struct Point {
  int x, y;
};
// The statuette by the walker, with the view where the intro left it.
constexpr Point kStatuette = {381, 236};
// Zazuz right of the gate, while the view stands at the background's left edge by the safe.
constexpr Point kZazuz = {560, 149};
// The gate, with the view where the give to Bt left it.
constexpr Point kGate = {480, 59};

std::string At(const char* step, int x, int y) {
  return std::string(";") + step + " " + std::to_string(x) + " " + std::to_string(y);
}

// The pad's key at column c, row r (pad at (210, 100), keys 40 wide from (40, 20)).
std::string PadKey(int c, int r) { return At("click", 270 + 40 * c, 140 + 40 * r); }

// The shots, in their order.
enum Shot {
  kZazuzLine,
  kDialog,
  kHover,
  kWalked,
  kStatuetteBox,
  kTaken,
  kSafeBox,
  kPad,
  kContainer,
  kCoinTaken,
  kUse,
  kThanks,
  kGive,
  kGateHover,
  kArena,
  kShotCount
};

std::string Input() {
  std::string input =
      "log Main loop started;sleep 500;key 0x4b;text level 01_port;key 0x44;"
      "log TxtMan - cleanup;key 0x4b;key 0x45";
  // The intro ends with the dialog: a click on each line turns it.
  input += ";log Dialog courtyard: line 0;sleep 200" + std::string(kShot) + At("click", 320, 200);
  input += ";log Dialog courtyard: line 1;sleep 200" + std::string(kShot);
  input += At("click", 320, 200) + ";log Dialog courtyard: closed" + kViewAtRest;
  input += At("move", kStatuette.x, kStatuette.y) + ";sleep 400" + kShot;  // its name
  input += At("click", 200, 164) + ";still walker" + kViewAtRest + kShot;  // walked
  input += At("rclick", 440, 323) + kPointerAtEdge + ";still walker" + kViewAtRest + kShot;
  input += At("click", 310, 210) + ";still walker" + kViewAtRest + kShot;   // "Take"
  input += At("rclick", 243, 206) + ";still walker" + kViewAtRest + kShot;  // the safe
  input += At("click", 408, 225) + ";sleep 500";                            // "Use"
  for (int i = 0; i < 4; ++i) input += PadKey(1, 3);
  input += PadKey(0, 0) + PadKey(1, 0) + PadKey(2, 0) + At("move", 270, 180) + ";sleep 300" + kShot;
  input += PadKey(0, 1) + ";sleep 3500" + kViewAtRest + kShot;  // 00001234: the container
  input += At("click", 400, 220) + ";still walker" + kViewAtRest + kShot;  // "Take all"
  // The coin from the item list used on Zazuz, who thanks the hero; the first-aid kit from the
  // give button's list given to Bt by his portrait on the bar. Both are the list's third cell;
  // each waits for the item's icon on the pointer (its middle's colour) before its shot.
  input += At("click", 165, 445) + kListShown + At("click", 126, 325) + ";sleep 400";
  input += At("move", kZazuz.x, kZazuz.y) + At("shown", kZazuz.x + 49, kZazuz.y + 31) + " f8d858" +
           ";sleep 200" + kShot;
  input += At("click", kZazuz.x, kZazuz.y) + ";log Dialog thanks: line 0;sleep 200" + kShot;
  input += At("click", 320, 200) + ";log Dialog thanks: closed" + kViewAtRest;
  input += At("click", 56, 453) + kListShown + At("click", 126, 325) + ";sleep 400";
  input += At("move", 341, 440) + At("shown", 390, 471) + " f86058;sleep 200" + kShot;
  input += At("click", 341, 440) + ";still walker";
  input += At("move", kGate.x, kGate.y) + ";sleep 400" + kShot;
  input += ";mark" + At("click", kGate.x, kGate.y) + ";log TxtMan - cleanup;settle 50 10" + kShot;
  return input + ";quit";
}

// Pixels of a rectangle that pass a test.
template <class Test>
int Count(const Bmp& shot, int x0, int y0, int x1, int y1, Test test) {
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) count += test(shot.At(x, y)) ? 1 : 0;
  return count;
}

bool White(Rgb p) { return std::min({p.r, p.g, p.b}) > 230; }
bool BoxGround(Rgb p) { return Near(p, {24, 24, 48}, 10); }
bool Caption(Rgb p) { return Near(p, {175, 167, 3}, 24); }
bool CarriedName(Rgb p) { return Near(p, {192, 210, 210}, 16); }
bool TargetName(Rgb p) { return Near(p, {149, 177, 177}, 16); }
bool Gold(Rgb p) { return Near(p, {230, 190, 60}, 40); }

// Pixels of a rectangle that one shot has much greener than the other: the speaker's marker
// adds green to the scene around the speaker.
int GreenerIn(const Bmp& shot, const Bmp& other, int x0, int y0, int x1, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) count += shot.At(x, y).g - other.At(x, y).g > 30 ? 1 : 0;
  return count;
}

// The speaker's caption and portrait (frame 0, its coat's colour) at the box's bottom left.
void ExpectSpeaker(const Bmp& shot, Rgb coat, const char* who) {
  EXPECT_GT(Count(shot, 90, 324, 125, 338, Caption), 10) << who;
  EXPECT_TRUE(Near(shot.At(36, 416), coat, 12)) << who << " " << Describe(shot.At(36, 416));
}

void KeepPicture(const std::string& from, const std::string& name) {
  std::filesystem::copy_file(from, TestPicturesFolder() / name,
                             std::filesystem::copy_options::overwrite_existing);
}

// On each renderer ("sw", "gl") as a case of its own.
class AdventureProgram : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (access(kGame.c_str(), X_OK) != 0) GTEST_SKIP() << "not built: " << kGame;
    if (!std::filesystem::exists(kSampleData / ".built"))
      GTEST_SKIP() << "the sample data is not built: " << kSampleData;
  }
};

TEST_P(AdventureProgram, TheCourtyardPlaysByMouseFromTheDialogToTheArena) {
  const std::string input = Input();
  const char* renderer = GetParam();
  TempDir folder;
  std::filesystem::copy(kSampleData, folder.path(), std::filesystem::copy_options::recursive);
  std::filesystem::remove_all(std::filesystem::path(folder.path()) / "avi");
  const int code = RunScriptedGame(kGame, folder.path(), {renderer, "tolb318459"}, input);
  ASSERT_EQ(code, 0) << ReadWholeFile(folder.File("stderr.txt"));
  const std::vector<std::string> names = ShotNames(folder);
  ASSERT_EQ(names.size(), size_t(kShotCount));
  const char* kinds[] = {"zazuz", "dialog", "hover", "walked",    "statuette",
                         "taken", "safe",   "pad",   "container", "coin",
                         "use",   "thanks", "give",  "gate",      "arena"};
  for (size_t i = 0; i < names.size(); ++i)
    KeepPicture(names[i], std::string("adventure_play_") + renderer + "_" + kinds[i] + ".bmp");
  const std::vector<Bmp> shots = Shots(folder);

  // The dialogs: each line with its voice, each turned by a click, then closed; Zazuz's thanks
  // (no voice) after the coin.
  const std::string log = ReadWholeFile(folder.File("game.log"));
  size_t from = 0;
  for (const char* line :
       {"Dialog courtyard (sample.dlg): 2 lines", "Dialog courtyard: line 0",
        "Dialog courtyard: voice sample_ov_00.wav", "Dialog courtyard: a click turns the page",
        "Dialog courtyard: line 1", "Dialog courtyard: voice sample_bt_01.wav",
        "Dialog courtyard: a click turns the page", "Dialog courtyard: closed",
        "Dialog thanks (zazuz_thanks.dlg): 1 lines", "Dialog thanks: line 0",
        "Dialog thanks: a click turns the page", "Dialog thanks: closed"}) {
    from = log.find(line, from);
    ASSERT_NE(from, std::string::npos) << line << "\n" << log;
  }
  // Each speaker an actor of the courtyard: Zazuz's line with his red coat and the marker right
  // of the gate where he stands, Bt's with his green coat and the marker by him on the left.
  ExpectSpeaker(shots[kZazuzLine], {200, 60, 50}, "Zazuz");
  ExpectSpeaker(shots[kDialog], {70, 170, 80}, "Bt");
  EXPECT_GT(GreenerIn(shots[kZazuzLine], shots[kDialog], 420, 100, 640, 260), 1000);
  EXPECT_GT(GreenerIn(shots[kDialog], shots[kZazuzLine], 0, 250, 220, 380), 1000);

  // The statuette's name beside the pointer (40 right, 20 down), in white.
  EXPECT_GT(
      Count(shots[kHover], kStatuette.x + 40, kStatuette.y + 16, 480, kStatuette.y + 30, White),
      20);
  // The walk to the left took the view to the background's left edge and up to the flags: a
  // flag's pole stands over the wall where it stands in that view; the view by the statuette
  // shows the wall there.
  EXPECT_TRUE(Near(shots[kWalked].At(300, 45), {60, 40, 20}, 12))
      << Describe(shots[kWalked].At(300, 45));
  EXPECT_FALSE(Near(shots[kHover].At(300, 45), {60, 40, 20}, 12));
  // The examine boxes beside the hero: the statuette's (text, "Take", "Cancel"), the safe's
  // (text, "Open", "Use", "Cancel"), the pad with the code typed so far in its window, and
  // the container with the coin.
  EXPECT_GT(Count(shots[kStatuetteBox], 240, 150, 396, 250, BoxGround), 4000);
  EXPECT_GT(Count(shots[kSafeBox], 330, 135, 486, 265, BoxGround), 4000);
  EXPECT_GT(Count(shots[kPad], 230, 350, 415, 375,
                  [](Rgb p) { return p.g > 200 && p.r < 140 && p.b < 160; }),
            60);
  EXPECT_GT(Count(shots[kContainer], 330, 150, 476, 290, BoxGround), 4000);
  // After "Take all" the box is gone.
  EXPECT_LT(Count(shots[kCoinTaken], 330, 150, 476, 290, BoxGround), 400);

  // The use screen over Zazuz: "Use Coin" and "on Zazuz" beside the pointer, the coin's icon
  // on it and in the bar's hand spot (the list made it the hand item). His thanks then, with his
  // portrait and the marker, and the coin gone from the hand.
  const Bmp& use = shots[kUse];
  EXPECT_GT(Count(use, kZazuz.x + 20, kZazuz.y, 640, kZazuz.y + 12, CarriedName), 10);
  EXPECT_GT(Count(use, kZazuz.x + 25, kZazuz.y + 15, 640, kZazuz.y + 27, TargetName), 10);
  EXPECT_GT(Count(use, kZazuz.x + 25, kZazuz.y + 15, kZazuz.x + 73, kZazuz.y + 47, Gold), 40);
  EXPECT_GT(Count(use, 90, 425, 150, 465, Gold), 40);
  ExpectSpeaker(shots[kThanks], {200, 60, 50}, "Zazuz's thanks");
  EXPECT_LT(Count(shots[kThanks], 90, 425, 150, 465, Gold), 5);
  // The give screen over Bt's portrait on the bar: "Give First-aid kit" beside the pointer.
  EXPECT_GT(Count(shots[kGive], 361, 440, 470, 452, CarriedName), 20);

  // The gate: its name and the level-switch pointer; its click loads the arena.
  EXPECT_GT(Count(shots[kGateHover], kGate.x + 38, kGate.y + 16, 620, kGate.y + 30, White), 20);
  EXPECT_GT(Count(shots[kGateHover], kGate.x - 12, kGate.y - 8, kGate.x + 8, kGate.y + 10,
                  [](Rgb p) {
                    return Near(p, {120, 200, 248}, 16);
                  }),
            10);
  size_t loads = 0;
  for (size_t at = log.find("TxtMan - cleanup"); at != std::string::npos;
       at = log.find("TxtMan - cleanup", at + 1))
    ++loads;
  EXPECT_EQ(loads, 2u);
  // Entering the combat location wrote the save its game over reloads, described by its name.
  const std::string battle = ReadWholeFile(folder.File("savegame/battle.sav"));
  EXPECT_EQ(battle.substr(0, battle.find("\r\n")), "02__arena");
  const Rgb sky = shots[kArena].At(50, 10);
  EXPECT_FALSE(sky.b > 190 && sky.b - sky.r > 60) << Describe(sky);

  // The last quick save, written in the courtyard after the give: the walker owns the
  // statuette, Bt the first-aid kit, Zazuz was paid the coin (which is gone), and the safe is
  // emptied.
  const std::string save = ReadWholeFile(folder.File("game1.sav"));
  ExpectSavedFields(save,
                    {{"statuette", "place", "1"},
                     {"statuette", "Owner", "walker"},
                     {"walker_medkit", "Owner", "bt"},
                     {"walker_medkit", "place", "1"},
                     {"zazuz", "paid", "1"},
                     {"coin", "place", "?"},
                     {"sejf_are", "cnt_itm", "0"}},
                    renderer);
}

INSTANTIATE_TEST_SUITE_P(Renderers, AdventureProgram, ::testing::Values("sw", "gl"));

}  // namespace

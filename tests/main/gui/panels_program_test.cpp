// The game box and its panels in the running game, by mouse, on both renderers. In the
// courtyard: the bar with both heroes, the item list choosing the hand weapon, the inventory
// (its categories, a counted item handed to Bt through the give window, a letter dropped on his
// portrait, the first-aid kit into the hand), the give button's list handing the pistol to Bt,
// the weapon skill and statistics panels, and both reopened for Bt when his portrait is
// clicked; the quick save afterwards holds where every item went. In the arena: a rifle shot
// that lifts the champion a level opens the statistics in upgrade mode over the fight, its plus
// buttons and OK raise the values, and the bar's end-turn button hands the turn to the monsters
// and back, the turn counter going from 1 to 2; and a fight there won by play into the report
// and back to the courtyard.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/rdzen/sterta.h"
#include "main/other/datafile_amiga/data_file.h"
#include "tests/support/capture.h"
#include "tests/support/scripted_game_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_pictures.h"

namespace {

const std::filesystem::path kBuild = std::filesystem::path(QUARNEL_TEST_BINARY_DIR).parent_path();
const std::string kGame = (kBuild / "tests" / "quarnel_scripted_game").string();
const std::filesystem::path kSampleData = kBuild / "sample-data";

// Pixels of the rectangle within the tolerance of the colour.
int Count(const Bmp& shot, int x, int y, int w, int h, Rgb colour, int tolerance) {
  int count = 0;
  for (int row = std::max(y, 0); row < std::min(y + h, shot.height); ++row)
    for (int column = std::max(x, 0); column < std::min(x + w, shot.width); ++column)
      count += Near(shot.At(column, row), colour, tolerance) ? 1 : 0;
  return count;
}

// Raw keys of the input layer's table.
constexpr const char* kF11 = "0x4b";
constexpr const char* kEnter = "0x44";
constexpr const char* kEsc = "0x45";

// The sample art's colours.
constexpr Rgb kSelectedFrame = {120, 216, 248};
constexpr Rgb kPanelBorder = {144, 168, 176};
constexpr Rgb kInventoryBack = {24, 24, 40};
constexpr Rgb kSky = {92, 142, 220};
constexpr Rgb kWhite = {248, 252, 248};

std::string Step(const std::string& verb, int x, int y) {
  return ";" + verb + " " + std::to_string(x) + " " + std::to_string(y);
}
std::string Click(int x, int y) { return Step("click", x, y); }
std::string Sleep(int ms) { return ";sleep " + std::to_string(ms); }
std::string Key(const char* raw) { return std::string(";key ") + raw; }
// Waits until the pixel shows the colour (0xRRGGBB): a screen or panel is there.
std::string Shown(int x, int y, const char* colour) { return Step("shown", x, y) + " " + colour; }
constexpr const char* kBorderHex = "90a8b0";  // kPanelBorder
constexpr const char* kBarHex = "202838";     // the bar's ground at (5, 415)
const std::string kShot = ";key 0x57;sleep 400";
// The quick save (Ctrl+S in debug mode), then the window's close.
const std::string kSaveAndQuit = ";down 0x66;key 0x21;up 0x66;log save ok;sleep 300;quit";

std::string OpenLevel(const std::string& level) {
  return std::string("log Main loop started;sleep 500") + Key(kF11) + ";text level " + level +
         Key(kEnter) + ";log TxtMan - cleanup";
}

// The bar's spots (their middles) and the screens' places the runs click.
struct Point {
  int x, y;
};
constexpr Point kInventorySpot = {19, 453}, kGiveSpot = {56, 453}, kListSpot = {165, 445},
                kDefendSpot = {240, 453}, kEndTurnSpot = {588, 452}, kSkillsSpot = {621, 442},
                kStatsSpot = {620, 464};
constexpr Point kWalkerPortrait = {291, 440}, kBtPortrait = {341, 440};
constexpr Point kListCell0 = {126, 220};
constexpr Point kGridCell0 = {48, 93}, kHandSlot = {260, 267}, kBtInventoryPortrait = {271, 40};
constexpr Point kWornItems = {95, 33}, kOtherItems = {150, 33}, kCloseButton = {250, 464};
constexpr Point kGivePlus = {377, 240}, kGiveOk = {304, 283};

std::string Click(Point p) { return Click(p.x, p.y); }

class PanelsProgram : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (access(kGame.c_str(), X_OK) != 0) GTEST_SKIP() << "not built: " << kGame;
    if (!std::filesystem::exists(kSampleData / ".built"))
      GTEST_SKIP() << "the sample data is not built: " << kSampleData;
  }
  // The sample data without its start-up movies, so the game reaches its main loop at once.
  static void CopySampleData(const TempDir& folder) {
    std::filesystem::copy(kSampleData, folder.path(), std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(std::filesystem::path(folder.path()) / "avi");
  }
  // Runs the input in the folder on the renderer; the shots, also kept as NAME_RENDERER_k.
  std::vector<Bmp> Play(const TempDir& folder, const char* renderer, const std::string& input,
                        const std::string& name, size_t expectedShots) {
    const int code = RunScriptedGame(kGame, folder.path(), {renderer, "tolb318459"}, input);
    EXPECT_EQ(code, 0) << renderer << ": " << ReadWholeFile(folder.File("stderr.txt"));
    const std::vector<std::string> names = ShotNames(folder);
    EXPECT_EQ(names.size(), expectedShots) << renderer;
    std::vector<Bmp> shots(names.size());
    for (size_t k = 0; k < names.size(); ++k) {
      EXPECT_TRUE(shots[k].Load(names[k])) << names[k];
      std::filesystem::copy_file(
          names[k],
          TestPicturesFolder() / (name + "_" + renderer + "_" + std::to_string(k) + ".bmp"),
          std::filesystem::copy_options::overwrite_existing);
    }
    if (names.size() != expectedShots) shots.clear();
    return shots;
  }
};

TEST_P(PanelsProgram, TheBarTheInventoryTheItemListGivingAndThePanelsWorkByMouseInTheCourtyard) {
  std::string input = OpenLevel("01_port") + Key(kF11) + Key(kEsc) + ";settle 50 10";
  // The intro's letterbox hides the bar; it is back with the interface. The intro ends with the
  // heroes' dialog, which the log reports closed (the wait gives up after a minute).
  input += ";log Dialog courtyard: closed";
  input += Step("settle", kWalkerPortrait.x - 1, 445) + kShot;     // 0 the bar
  input += Click(kListSpot) + Shown(84, 186, kBorderHex) + kShot;  // 1 the item list
  // The pistol from the list goes to the hand (its use screen opens: a right click leaves it).
  input += Click(kListCell0) + Sleep(400) + Step("rclick", 320, 150) + Sleep(400);
  input += Click(kInventorySpot) + Shown(5, 5, "283040") + kShot;  // 2 the inventory's weapons
  // The rounds dropped on Bt's portrait: the give window; plus, then OK: two rounds go.
  input += Click(kGridCell0) + Sleep(200) + Click(kBtInventoryPortrait) + Sleep(500) + kShot;  // 3
  input += Click(kGivePlus) + Sleep(200) + Click(kGiveOk) + Sleep(400);
  // The letter (other items) to Bt; the first-aid kit (worn and used items) into the hand.
  input += Click(kOtherItems) + Sleep(300) + Click(kGridCell0) + Sleep(200) +
           Click(kBtInventoryPortrait) + Sleep(300);
  input += Click(kWornItems) + Sleep(300) + Click(kGridCell0) + Sleep(200) + Click(kHandSlot) +
           Sleep(400) + kShot;  // 4 the kit in the hand, its information
  input += Click(kCloseButton) + Sleep(600);
  // Give mode: the list again, the pistol chosen and given by Bt's portrait on the bar.
  input += Click(kGiveSpot) + Sleep(600) + kShot;  // 5 give mode
  input += Click(kListCell0) + Sleep(300) + Click(kBtPortrait) + Sleep(400);
  // The panels slide in: the statistics' left edge comes to rest at x 450.
  input += Click(kSkillsSpot) + Sleep(1500) + Click(kStatsSpot) + Shown(450, 200, kBorderHex) +
           Sleep(300) + kShot;  // 6
  input += Click(kBtPortrait) + Sleep(300) + Shown(450, 200, kBorderHex) + Sleep(1000) +
           kShot;  // 7 both panels for Bt
  input += kSaveAndQuit;
  const char* renderer = GetParam();
  TempDir folder;
  CopySampleData(folder);
  const std::vector<Bmp> shots = Play(folder, renderer, input, "panels_courtyard", 8);
  const std::string save = ReadWholeFile(folder.File("game1.sav"));
  // Where the items went: two of the walker's twelve rounds to Bt's three, the letter and
  // the pistol to Bt, the kit into the walker's hand.
  ExpectSavedFields(save,
                    {{"walker_rounds", "counter", "10"},
                     {"bt_rounds", "counter", "5"},
                     {"walker_letter", "Owner", "bt"},
                     {"walker_letter", "place", "1"},
                     {"walker_pistol", "Owner", "bt"},
                     {"walker_pistol", "place", "1"},
                     {"walker_medkit", "Owner", "walker"},
                     {"walker_medkit", "place", "11"}},
                    renderer);
  if (shots.empty()) return;
  // The walker selected on the bar: its portrait framed, Bt's not; at the end the other way.
  EXPECT_TRUE(Near(shots[0].At(271, 418), kSelectedFrame, 8)) << renderer;
  EXPECT_FALSE(Near(shots[0].At(321, 418), kSelectedFrame, 8)) << renderer;
  EXPECT_TRUE(Near(shots[7].At(321, 418), kSelectedFrame, 8)) << renderer;
  EXPECT_FALSE(Near(shots[7].At(271, 418), kSelectedFrame, 8)) << renderer;
  // The item list's window above the bar, in the list and in give mode.
  for (int k : {1, 5})
    EXPECT_TRUE(Near(shots[k].At(84, 186), kPanelBorder, 8))
        << renderer << " " << k << " " << Describe(shots[k].At(84, 186));
  EXPECT_FALSE(Near(shots[0].At(84, 186), kPanelBorder, 8)) << renderer;
  // Give mode covers the inventory and give spots.
  EXPECT_NE(shots[5].Region(4, 433, 70, 40), shots[0].Region(4, 433, 70, 40)) << renderer;
  // The inventory covers the whole screen: no sky, its own dark ground.
  for (int k : {2, 3, 4}) {
    EXPECT_FALSE(Near(shots[k].At(50, 10), kSky, 30)) << renderer << " " << k;
    EXPECT_GT(Count(shots[k], 0, 0, 640, 480, kInventoryBack, 4), 50000) << renderer << " " << k;
  }
  // The give window over it, with the amount "01" in white.
  EXPECT_NE(shots[3].Region(260, 140, 144, 165), shots[2].Region(260, 140, 144, 165)) << renderer;
  EXPECT_GT(Count(shots[3], 300, 235, 60, 40, kWhite, 8), 20) << renderer;
  // The kit's information: its name in white over the panel.
  EXPECT_GT(Count(shots[4], 203, 344, 234, 20, kWhite, 8), 20) << renderer;
  // Both panels beside the bar: the weapon skills from the left, the statistics from the
  // right, each with its frame.
  for (int k : {6, 7}) {
    EXPECT_GT(Count(shots[k], 5, 40, 140, 320, kPanelBorder, 30), 300) << renderer << " " << k;
    EXPECT_GT(Count(shots[k], 450, 50, 190, 360, kPanelBorder, 30), 300) << renderer << " " << k;
  }
  EXPECT_LT(Count(shots[0], 5, 40, 140, 320, kPanelBorder, 30), 100) << renderer;
  // The panels show Bt at the end: his name where the walker's was.
  EXPECT_NE(shots[7].Region(460, 60, 170, 20), shots[6].Region(460, 60, 170, 20)) << renderer;
}

// The data file's entry with its text's `from` replaced by `to`, packed again in its place.
void EditDataFileEntry(const std::string& file, const std::string& entry, const std::string& from,
                       const std::string& to) {
  TempDir sources;
  DataFile data;
  ASSERT_EQ(data.Open(file.c_str(), nullptr, 0), 1) << file;
  for (int32_t i = 0; i < data.entryCount; ++i) {
    std::string name = data.entries[i].name;
    uint8_t* bytes = nullptr;
    int32_t size = 0;
    ASSERT_EQ(data.Find(name.c_str(), &bytes, &size, 0), 1) << name;
    std::string text(reinterpret_cast<char*>(bytes), size_t(size));
    Sterta::Free(bytes);
    if (name == entry) {
      ASSERT_NE(text.find(from), std::string::npos) << name;
      text.replace(text.find(from), from.size(), to);
    }
    std::replace(name.begin(), name.end(), '\\', '/');
    const std::filesystem::path path = std::filesystem::path(sources.path()) / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  data.Close();
  DataFile::Build(file.c_str(), sources.path().c_str());
}

// The champion shoots the brute from where it stands (the same row, within the rifle's reach;
// its accuracy made certain and its experience put at the end of level 1, so the shot's
// experience lifts it to level 2). The statistics open over the fight in upgrade mode with five
// points; two go to the hit points and one to luck, and OK applies them. The bar's end-turn
// button then ends the turn: the monsters' caption, and the counter at 2 once the turn is back.
TEST_P(PanelsProgram, ALevelRiseInTheArenaOpensTheStatisticsAndTheBarEndsTheTurn) {
  constexpr Point kBrute = {420, 298};
  constexpr Point kHpPlus = {441, 189}, kLuckPlus = {441, 255}, kStatsOk = {340, 397};
  std::string input =
      OpenLevel("02__arena") + Key(kF11) + Key(kEsc) + ";settle 50 10" + kShot;  // 0
  input += Step("rclick", kBrute.x, kBrute.y) + Sleep(300) + Click(kBrute);
  // The shot, the level's text, the panel's wait of 150 ticks and its slide to x 250.
  input += Shown(250, 200, kBorderHex) + Sleep(300) + kShot;  // 1 upgrade mode
  input += Click(kHpPlus) + Sleep(200) + Click(kHpPlus) + Sleep(200) + Click(kLuckPlus) +
           Sleep(300) + kShot;  // 2 three points given
  // The panel slides out and the fight's screen with its bar is back.
  input += Click(kStatsOk) + Shown(5, 415, kBarHex) + Sleep(300) + kShot;  // 3
  // The monsters' turn hides the bar until the player's turn.
  input += Click(kEndTurnSpot) + Sleep(600) + kShot + Shown(5, 415, kBarHex) + Sleep(500) +
           kShot;  // 4, 5
  input += kSaveAndQuit;
  const char* renderer = GetParam();
  TempDir folder;
  CopySampleData(folder);
  EditDataFileEntry(folder.File("dat/02__arena/other.dat"), "champion.hro", "  accuracy = 75.0;",
                    "  accuracy = 100.0;\n  experience = 220;");
  if (HasFatalFailure()) return;
  const std::vector<Bmp> shots = Play(folder, renderer, input, "panels_arena", 6);
  const std::string save = ReadWholeFile(folder.File("game1.sav"));
  EXPECT_EQ(SavedField(save, "champion", "level"), "2") << renderer;
  EXPECT_EQ(SavedField(save, "champion", "max_hp"), "42") << renderer;
  EXPECT_FLOAT_EQ(std::stof("0" + SavedField(save, "champion", "luck")), 11.0f) << renderer;
  if (shots.empty()) return;
  // The panel at (250, 50) in upgrade mode, not there before it opened nor after OK.
  const auto panel = [](const Bmp& shot) {
    return Count(shot, 250, 50, 220, 350, kPanelBorder, 8);
  };
  EXPECT_GT(panel(shots[1]), 300) << renderer;
  EXPECT_LT(panel(shots[0]), 100) << renderer;
  EXPECT_LT(panel(shots[3]), 100) << renderer;
  // The allocations and the remaining points changed with the clicks.
  EXPECT_NE(shots[2].Region(400, 180, 20, 90), shots[1].Region(400, 180, 20, 90)) << renderer;
  EXPECT_NE(shots[2].Region(190, 60, 50, 70), shots[1].Region(190, 60, 50, 70)) << renderer;
  // The monsters' caption (cfcMonsterTurn 255,90,60) after the end-turn button.
  EXPECT_GT(Count(shots[4], 200, 225, 240, 45, {255, 90, 60}, 40), 100) << renderer;
  // The turn counter: 1 until the turn ends, then 2.
  const auto counter = [](const Bmp& shot) { return shot.Region(524, 433, 42, 40); };
  EXPECT_EQ(counter(shots[3]), counter(shots[0])) << renderer;
  EXPECT_NE(counter(shots[5]), counter(shots[3])) << renderer;
}

// A fight won by play, by mouse and keys: the champion walks off its first cell, Enter ends the
// turn, the monsters' turn passes; the next turn it defends by the bar's button and the
// end-turn button ends that turn; then it walks back into the brute's row and shoots it
// (a right click, then a click on it): the victory, the report, and the report's button back
// to the courtyard. This copy of the data makes the outcome certain: the champion's aim, a
// brute with one hit point left, held in place and from attacking by its locks (the brute's
// attacks stun, and its walk decides where it stands). Once the champion has stood aside, the
// view follows it 50 rows down: its first cell and the brute show that much higher.
TEST_P(PanelsProgram, AFightWonByPlayEndsInTheReportAndReturnsToTheCourtyard) {
  constexpr Point kBrute = {420, 248}, kFirstCell = {220, 248}, kAside = {260, 326};
  std::string input =
      OpenLevel("02__arena") + Key(kF11) + Key(kEsc) + ";settle 50 10" + kShot;  // 0
  input += Click(kAside) + Sleep(2500) + kShot;                                  // 1
  input += ";mark" + Key(kEnter) + Sleep(600) + kShot;  // 2 the monsters' turn
  input += ";log Combat: the player's turn" + Shown(5, 415, kBarHex) + Sleep(500);
  // The next turn the bar's defend button: the champion defends (the quick save holds its
  // state), and the end-turn button hands the turn over once more.
  input += ";mark" + Click(kDefendSpot) + Sleep(1500) + ";down 0x66;key 0x21;up 0x66;log save ok";
  input +=
      Click(kEndTurnSpot) + ";log Combat: the player's turn" + Shown(5, 415, kBarHex) + Sleep(500);
  input += Click(kFirstCell) + Sleep(2500) + Step("rclick", kBrute.x, kBrute.y) + Sleep(300) +
           Click(kBrute);
  // The victory's caption, cut short by a click; the report; its button.
  input += ";log Combat: victory;sleep 3500;click 300 200;sleep 600" + kShot;  // 3
  input += ";click 300 411;sleep 4000;settle 50 10" + kShot + ";quit";         // 4
  const char* renderer = GetParam();
  TempDir folder;
  CopySampleData(folder);
  const std::string arena = folder.File("dat/02__arena/other.dat");
  EditDataFileEntry(arena, "champion.hro", "  accuracy = 75.0;", "  accuracy = 100.0;");
  EditDataFileEntry(arena, "brute.ftr", "  hp = 30;\n  max_hp = 30;\n  walk_range = 3;",
                    "  hp = 1;\n  max_hp = 30;\n  walk_range = 3;\n  moveLock = 1;\n"
                    "  attackLock = 1;");
  if (HasFatalFailure()) return;
  const std::vector<Bmp> shots = Play(folder, renderer, input, "combat_won", 5);
  // Won in the third turn (the first is the fight's start and logs nothing), without the
  // debug key; the second turn's save holds the champion defending.
  const std::string log = ReadWholeFile(folder.File("game.log"));
  const size_t third =
      log.find("Combat: the player's turn", log.find("Combat: the player's turn") + 1);
  ASSERT_NE(third, std::string::npos) << renderer;
  EXPECT_NE(log.find("Combat: victory", third), std::string::npos) << renderer;
  EXPECT_EQ(SavedField(ReadWholeFile(folder.File("game1.sav")), "champion", "state"), "4")
      << renderer;
  if (shots.size() < 5) return;
  // The walk moved the champion off its first cell.
  EXPECT_NE(shots[1].Region(200, 250, 40, 60), shots[0].Region(200, 250, 40, 60)) << renderer;
  // The monsters' caption (cfcMonsterTurn 255,90,60) after Enter.
  EXPECT_GT(Count(shots[2], 200, 225, 240, 45, {255, 90, 60}, 40), 100) << renderer;
  // The report's window (its border 150,170,180) at (10, 50); then the courtyard's sky.
  EXPECT_TRUE(Near(shots[3].At(11, 51), {150, 170, 180}, 12)) << Describe(shots[3].At(11, 51));
  EXPECT_TRUE(Near(shots[4].At(50, 10), kSky, 30)) << Describe(shots[4].At(50, 10));
}

// Each renderer a case of its own, so each run stays short.
INSTANTIATE_TEST_SUITE_P(Renderers, PanelsProgram, ::testing::Values("sw", "gl"));

}  // namespace

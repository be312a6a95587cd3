// The level walk data: both walk maps and the animation paths of a level, the items' walk
// circles and the view the areas write through.
#include "main/gameobj/actor/walk_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/debug_flags.h"
#include "core/rdzen/log.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/gameobj/actor/ani_paths.h"
#include "main/gameobj/gameobj/object_files.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/script/scripter_registry.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/walk_map_writer.h"

namespace {

class WalkDataTest : public InTempDirTest {
 protected:
  void SetUp() override {
    InTempDirTest::SetUp();
    TheBitmapEngine.backgroundWidth = 100;
    TheBitmapEngine.backgroundHeight = 50;
    SetLevelScriptPaths("lvl");
  }
  void TearDown() override {
    FreeWalkData();
    LevelDataFile.Close();
    trybBD = 0;
    InTempDirTest::TearDown();
  }
  static void MountLevelData(const std::vector<DataFileFixtureEntry>& entries) {
    WriteFixtureFile("level.dat", DataFileImage(entries));
    LevelDataFile.Close();
    ASSERT_EQ(LevelDataFile.Open("level.dat", "level", 0), 1);
  }
};

const WalkMapWriter kRooms = WalkMapWriter::FromRows({".S#E.", "..#.."});

std::string Ap(const std::string& name) {
  return ApText({{name, 1, 0, 3, 0, {{12, 4, 0.0f, 0}, {28, 4, 0.0f, 0}}}});
}

TEST_F(WalkDataTest, ALevelLoadsBothMapsAndItsPathsAndFreesThem) {
  MountLevelData({{"lvl.wm", kRooms.Bytes()},
                  {"lvl.ap", Ap("bridge")},
                  {"bridge.pth", "function start() { };\n"}});
  SetWalkMapCellSize(0);
  EXPECT_EQ(WalkCellSize(), 8);
  const int32_t scripts = ScripterCount();
  LoadWalkData("lvl");
  EXPECT_EQ(CurrentWalkData.secondMap, 1);
  Pathfinder* first = GetWalkMap(0);
  Pathfinder* second = GetWalkMap(1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_STREQ(first->name, "lvl.wm");
  EXPECT_EQ(first->width, 5);
  EXPECT_TRUE(first->IsWalkable(1, 0));
  // The second map is missing: the background's size in cells, nothing walkable.
  EXPECT_STREQ(second->name, "lvl.wm2");
  EXPECT_EQ(second->width, 12);
  EXPECT_EQ(second->height, 6);
  EXPECT_FALSE(second->IsWalkable(0, 0));
  EXPECT_EQ(GetWalkMap(2), nullptr);
  EXPECT_EQ(GetWalkMap(-1), nullptr);
  ASSERT_NE(FindAniPath("bridge"), nullptr);
  EXPECT_NE(FindAniPath("bridge")->script, nullptr);
  EXPECT_EQ(ScripterCount(), scripts + 1);
  // The path joins the two rooms of walk map 0.
  ASSERT_TRUE(first->FindPath(4, 4, 36, 12, 5));
  EXPECT_EQ(first->Result()->link, nullptr);

  FreeWalkData();
  EXPECT_EQ(GetWalkMap(0), nullptr);
  EXPECT_EQ(GetWalkMap(1), nullptr);
  EXPECT_EQ(AniPathListHead(), nullptr);
  EXPECT_EQ(ScripterCount(), scripts);
}

TEST_F(WalkDataTest, TheCellSizeScalesTheDefaultsAndTheSearch) {
  MountLevelData({{"lvl.wm", kRooms.Bytes()}});
  SetWalkMapCellSize(16);
  LoadWalkData("lvl");
  EXPECT_EQ(GetWalkMap(0)->cellSize, 16);
  EXPECT_EQ(GetWalkMap(1)->width, 6);
  EXPECT_EQ(GetWalkMap(1)->height, 3);
  EXPECT_TRUE(GetWalkMap(0)->FindPath(8, 8, 8, 24, 0));
  EXPECT_FALSE(GetWalkMap(0)->FindPath(8, 8, 40, 8, 0));
  EXPECT_EQ(AniPathListHead(), nullptr);  // no ".ap": no paths
}

TEST_F(WalkDataTest, ANewLevelReplacesTheOldDataAndADamagedMapIsFatal) {
  MountLevelData({{"lvl.wm", kRooms.Bytes()}, {"lvl.ap", Ap("bridge")}});
  LoadWalkData("lvl");
  MountLevelData({{"next.wm2", kRooms.Bytes()}, {"next.ap", Ap("rope")}});
  LoadWalkData("next");
  EXPECT_STREQ(GetWalkMap(0)->name, "next.wm");
  EXPECT_FALSE(GetWalkMap(0)->IsWalkable(0, 0));
  EXPECT_TRUE(GetWalkMap(1)->IsWalkable(0, 0));
  EXPECT_EQ(FindAniPath("bridge"), nullptr);
  EXPECT_NE(FindAniPath("rope"), nullptr);

  MountLevelData({{"bad.wm", kRooms.Bytes().substr(0, 20)}});
  ClearErrorText();
  EXPECT_THROW(LoadWalkData("bad"), Exception);
  EXPECT_NE(std::string(KernelErrorText).find("Walk map bad.wm: 5 x 2 cells need 38 bytes"),
            std::string::npos)
      << KernelErrorText;
}

// The map's width and height are read from the stream "pathfinder": a file that ends inside
// them is the stream's read past its end. Cells that the file does not hold keep the map's
// own message, which names the sizes.
TEST_F(WalkDataTest, AHeaderCutShortIsTheStreamsReadPastItsEnd) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* text;
    int32_t code;
  } cases[] = {
      {"empty", "", "stream \"pathfinder\" : odczyt poza strumieniem\n", 21},
      {"inside the height", kRooms.Bytes().substr(0, 5),
       "stream \"pathfinder\" : odczyt poza strumieniem\n", 21},
      {"inside the cells", kRooms.Bytes().substr(0, 20),
       "Walk map bad.wm: 5 x 2 cells need 38 bytes, the file has 20\n", 0},
  };
  for (const Case& c : cases) {
    MountLevelData({{"bad.wm", c.bytes}});
    ClearErrorText();
    EXPECT_THROW(LoadWalkData("bad"), Exception) << c.what;
    EXPECT_STREQ(KernelErrorText, c.text) << c.what;
    EXPECT_EQ(KernelErrorCode, c.code) << c.what;
    FreeWalkData();
  }
}

TEST_F(WalkDataTest, DevelopmentModeReadsTheLooseFilesOfTheLevelFolder) {
  std::filesystem::create_directories("dat/lvl/other");
  WriteFixtureFile("dat/lvl/other/lvl.wm", kRooms.Bytes());
  WriteFixtureFile("dat/lvl/other/lvl.wm2", WalkMapWriter::FromRows({"..."}).Bytes());
  WriteFixtureFile("dat/lvl/other/lvl.ap", Ap("bridge"));
  trybBD = 1;
  LoadWalkData("lvl");
  EXPECT_STREQ(GetWalkMap(0)->name, "dat\\lvl\\Other\\lvl.wm");
  EXPECT_EQ(GetWalkMap(0)->width, 5);
  EXPECT_EQ(GetWalkMap(1)->width, 3);
  EXPECT_NE(FindAniPath("bridge"), nullptr);
  // Saving writes both maps and the paths back where they came from.
  GetWalkMap(1)->MarkCircle(4, 4, 8, 0);
  FindAniPath("bridge")->heights[1] = 25;
  SaveWalkData();
  LoadWalkData("lvl");
  EXPECT_FALSE(GetWalkMap(1)->IsWalkable(0, 0));
  EXPECT_TRUE(GetWalkMap(1)->IsWalkable(1, 0));
  EXPECT_EQ(FindAniPath("bridge")->heights[1], 25);
}

TEST_F(WalkDataTest, WalkCirclesAndTheAreasViewChangeTheLevelMaps) {
  // Without walk data nothing is marked and the view has no cells.
  EnableWalkCircle(0, 10, 10, 20);
  EXPECT_EQ(GetWalkMapView(0).cells, nullptr);
  MountLevelData({{"lvl.wm", kRooms.Bytes()}, {"lvl.wm2", kRooms.Bytes()}});
  LoadWalkData("lvl");
  // A radius of one cell samples the centre alone.
  DisableWalkCircle(0, 4, 4, 8);
  EXPECT_FALSE(GetWalkMap(0)->IsWalkable(0, 0));
  EXPECT_TRUE(GetWalkMap(0)->IsWalkable(1, 0));
  EXPECT_TRUE(GetWalkMap(1)->IsWalkable(0, 0));
  EnableWalkCircle(1, 20, 4, 8);
  EXPECT_TRUE(GetWalkMap(1)->IsWalkable(2, 0));
  EXPECT_FALSE(GetWalkMap(1)->IsWalkable(2, 1));
  EnableWalkCircle(0, 4, 4, 8);
  EXPECT_TRUE(GetWalkMap(0)->IsWalkable(0, 0));
  EnableWalkCircle(2, 20, 4, 8);  // no such map
  EnableWalkCircle(-1, 20, 4, 8);
  EXPECT_FALSE(GetWalkMap(0)->IsWalkable(2, 0));

  WalkMapView view = GetWalkMapView(0);
  ASSERT_NE(view.cells, nullptr);
  EXPECT_EQ(view.cellSize, 8);
  EXPECT_EQ(view.width, 5);
  EXPECT_EQ(view.height, 2);
  EXPECT_EQ(view.stride, 7);
  EXPECT_EQ(view.rows, 4);
  view.cells[(1 + 1) * view.stride + 2 + 1].flags |= kWalkableBits;
  EXPECT_TRUE(GetWalkMap(0)->IsWalkable(2, 1));
  EXPECT_TRUE(GetWalkMap(0)->FindPath(4, 4, 36, 12, 0));
  EXPECT_EQ(GetWalkMapView(2).cells, nullptr);
}

TEST_F(WalkDataTest, FreeingThePathsEndsTheSearchesThatRecordThem) {
  MountLevelData({{"lvl.wm", kRooms.Bytes()}, {"lvl.ap", Ap("bridge")}});
  LoadWalkData("lvl");
  ASSERT_TRUE(GetWalkMap(0)->FindPath(4, 4, 36, 4, 0));
  ASSERT_NE(GetWalkMap(0)->Parent(*GetWalkMap(0)->Result())->link, nullptr);
  FreeAniPaths();
  EXPECT_EQ(GetWalkMap(0)->valid, 0);
  EXPECT_EQ(GetWalkMap(0)->Result(), nullptr);
  EXPECT_EQ(GetWalkMap(0)->NodeCount(), 0);
}

// The sample location's walk data as the build makes it: the courtyard and the floor inside the
// gate, joined on walk map 0 by the path "gate" and directly on walk map 1.
TEST_F(WalkDataTest, TheSampleLocationWalksIntoItsGateByItsPath) {
  const std::filesystem::path data =
      std::filesystem::path(QUARNEL_TEST_BINARY_DIR).parent_path() / "sample-data";
  if (!std::filesystem::exists(data / ".built")) GTEST_SKIP() << "build the sample data first";
  std::filesystem::copy_file(data / "dat" / "01_port" / "other.dat", "01_port.dat");
  ASSERT_EQ(LevelDataFile.Open("01_port.dat", "01_port", 0), 1);
  TheBitmapEngine.backgroundWidth = 960;
  TheBitmapEngine.backgroundHeight = 600;
  SetWalkMapCellSize(8);
  LoadWalkData("01_port");
  Pathfinder* courtyard = GetWalkMap(0);
  EXPECT_EQ(courtyard->width, 120);
  EXPECT_EQ(courtyard->height, 75);
  AniPath* gate = FindAniPath("gate");
  ASSERT_NE(gate, nullptr);
  EXPECT_NE(gate->script, nullptr);
  EXPECT_EQ(gate->count, 3);
  // From the walker's place in front of the gate to the floor inside it.
  ASSERT_TRUE(courtyard->FindPath(480, 380, 484, 220, 5));
  bool throughGate = false;
  for (const PathNode* node = courtyard->Result(); node != nullptr; node = courtyard->Parent(*node))
    if (node->link == gate && courtyard->Parent(*node) != nullptr &&
        courtyard->Parent(*node)->link == gate)
      throughGate = true;
  EXPECT_TRUE(throughGate);
  EXPECT_EQ(courtyard->Cell(10, 40).FloorTag(), 0);
  EXPECT_EQ(courtyard->Cell(100, 40).FloorTag(), 1);
  ASSERT_TRUE(GetWalkMap(1)->FindPath(480, 380, 484, 220, 5));
  EXPECT_EQ(GetWalkMap(1)->Result()->link, nullptr);
  gate->enabled = 0;
  EXPECT_FALSE(courtyard->FindPath(480, 380, 484, 220, 5));
}

}  // namespace

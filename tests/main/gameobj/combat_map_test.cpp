// The combat map: its ".cm" file read, damaged and written back, the default grid, the
// conversions on a turned grid, bounded cell access, marks and layers, fire, timers,
// distractors and the current map of the combat controller.
#include "main/gameobj/actor/combat_map.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/angles.h"
#include "core/debug_flags.h"
#include "core/rdzen/log.h"
#include "core/rdzen/stream.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/gameobj/actor/actor_frame.h"
#include "main/gameobj/actor/combat_controller.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/other/datafile_amiga/data_file.h"
#include "tests/support/combat_map_text.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/stub_object.h"
#include "tests/support/temp_dir.h"

namespace {

class CombatMapTest : public InTempDirTest {
 protected:
  void SetUp() override {
    InTempDirTest::SetUp();
    ClearErrorText();
  }
  void TearDown() override {
    FreeCombatMap();
    LevelDataFile.Close();
    trybBD = 0;
    InTempDirTest::TearDown();
  }

  // Loads the text as the development build does, from a loose file of that name.
  static void LoadText(CombatMap& map, const std::string& text,
                       const std::string& name = "arena.cm") {
    WriteFixtureFile(name, text);
    trybBD = 1;
    map.Load(name.c_str());
    trybBD = 0;
  }
  static std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  static int32_t UsableCount(const CombatMap& map) {
    int32_t count = 0;
    for (int32_t row = 0; row < map.height; ++row)
      for (int32_t col = 0; col < map.width; ++col) count += map.IsUsable(col, row);
    return count;
  }
  // The usable flags as row pictures, '.' usable, 'O' not.
  static std::vector<std::string> Rows(const CombatMap& map) {
    std::vector<std::string> rows;
    for (int32_t row = 0; row < map.height; ++row) {
      std::string line;
      for (int32_t col = 0; col < map.width; ++col) line += map.IsUsable(col, row) ? '.' : 'O';
      rows.push_back(line);
    }
    return rows;
  }
};

TEST_F(CombatMapTest, AThreeByTwoFileWithOneBlockedCornerHasFiveUsableCells) {
  CombatMapText text = CombatMapOfRows({"O..", "..."});
  text.centerX = 12.5f;
  text.centerY = -4.0f;
  text.centerZ = 7.25f;
  text.rotation = 0.5f;
  text.xSize = 35.0f;
  text.ySize = 20.0f;
  text.heights = {{0, 0, -3}, {2, 1, 40}};
  CombatMap map;
  LoadText(map, CombatMapFileText(text));
  EXPECT_STREQ(map.fileName, "arena.cm");
  EXPECT_EQ(map.width, 3);
  EXPECT_EQ(map.height, 2);
  EXPECT_EQ(map.cellCount, 6);
  EXPECT_EQ(UsableCount(map), 5);
  EXPECT_FALSE(map.IsUsable(0, 0));
  EXPECT_EQ(map.CellOrEmpty(0, 0).height, -3);
  EXPECT_EQ(map.CellOrEmpty(2, 1).height, 40);
  EXPECT_FLOAT_EQ(map.centerX, 12.5f);
  EXPECT_FLOAT_EQ(map.centerY, -4.0f);
  EXPECT_FLOAT_EQ(map.rotation, 0.5f);
  EXPECT_FLOAT_EQ(map.ySize, 20.0f);
  // The grid globals and the floor follow the loaded map.
  EXPECT_FLOAT_EQ(CombatGrid.origin.z, 7.25f);
  EXPECT_FLOAT_EQ(FloorHeight, 7.25f);
  EXPECT_FLOAT_EQ(CombatGrid.columnAxis.x, std::cos(0.5f) * 35.0f);
  EXPECT_FLOAT_EQ(CombatGrid.rowAxis.x, -std::sin(0.5f) * 20.0f);
  EXPECT_EQ(CombatGrid.width, 3);
  EXPECT_FALSE(map.edges.empty());
}

TEST_F(CombatMapTest, LinesThatDoNotMatchKeepTheFieldsAndCarriageReturnsAreDropped) {
  CombatMapText text = CombatMapOfRows({"..O", "O.."});
  text.lineEnd = "\r\n";
  std::string file = CombatMapFileText(text);
  // A misspelt name and a value that is no number keep the fields as they were (0).
  file.replace(file.find("centerY"), 7, "centreY");
  file.replace(file.find("rotation=0.000000"), 17, "rotation=turned");
  CombatMap map;
  map.centerY = 3.0f;
  LoadText(map, file);
  EXPECT_FLOAT_EQ(map.centerY, 3.0f);
  EXPECT_FLOAT_EQ(map.rotation, 0.0f);
  EXPECT_FLOAT_EQ(map.xSize, 1.0f);
  EXPECT_EQ(Rows(map), (std::vector<std::string>{"..O", "O.."}));
}

TEST_F(CombatMapTest, SizesOutsideOneTo255AreALoadErrorNamingTheFileAndTheValues) {
  struct Case {
    const char* widthLine;
    const char* heightLine;
    const char* named;
  } cases[] = {
      {"width=0", "height=2", "width 0 and height 2"},
      {"width=256", "height=2", "width 256 and height 2"},
      {"width=3", "height=-1", "width 3 and height -1"},
      {"width=3", "height=4294967298", "width 3 and height 4294967298"},
      {"wide=3", "height=2", "width 0 and height 2"},
      {"width=3", "", "width 3 and height 0"},
  };
  for (const Case& c : cases) {
    std::string file = CombatMapFileText(CombatMapOfRows({"...", "..."}));
    size_t at = file.find("width=3\nheight=2\n");
    ASSERT_NE(at, std::string::npos);
    file.replace(at, 17, std::string(c.widthLine) + "\n" + c.heightLine + "\n");
    ClearErrorText();
    CombatMap map;
    EXPECT_THROW(LoadText(map, file), Exception) << c.named;
    EXPECT_NE(strstr(KernelErrorText, "arena.cm"), nullptr) << KernelErrorText;
    EXPECT_NE(strstr(KernelErrorText, c.named), nullptr) << KernelErrorText;
    // Nothing was allocated for the bad sizes: the map is still empty and safe to ask.
    EXPECT_EQ(map.cellCount, 0);
    EXPECT_FALSE(map.IsUsable(0, 0));
  }
}

TEST_F(CombatMapTest, ShortAndMissingRowsLeaveTheirCellsUsableAndStrayHeightsAreIgnored) {
  CombatMapText text;
  text.width = 4;
  text.height = 3;
  text.rows = {"O.", "....", ""};  // the third row line is empty, no fourth
  text.heights = {{3, 2, 9}, {4, 0, 5}, {-1, 1, 5}, {0, 3, 5}, {1, 1, 70000}, {2, 2, -70000}};
  std::string file = CombatMapFileText(text);
  file.replace(file.find("4 0 5"), 5, "four");  // a line that is not three numbers
  CombatMap map;
  LoadText(map, file);
  EXPECT_EQ(Rows(map), (std::vector<std::string>{"O...", "....", "...."}));
  EXPECT_EQ(map.CellOrEmpty(3, 2).height, 9);
  EXPECT_EQ(map.CellOrEmpty(1, 1).height, INT16_MAX);
  EXPECT_EQ(map.CellOrEmpty(2, 2).height, INT16_MIN);
  int32_t nonZero = 0;
  for (const CombatMapCell& cell : map.cells) nonZero += cell.height != 0;
  EXPECT_EQ(nonZero, 3);

  // A text that ends early: the missing rows are usable and a count past the end stops there.
  CombatMapText cut = OpenCombatMap(5, 4);
  cut.heights = {{1, 1, 2}};
  cut.heightCount = 2000000000;
  LoadText(map, CombatMapFileText(cut));
  EXPECT_EQ(map.CellOrEmpty(1, 1).height, 2);
  std::string file2 = CombatMapFileText(CombatMapOfRows({"OOOOO", "OOOOO", "OOOOO", "OOOOO"}));
  LoadText(map, file2.substr(0, file2.find("OOOOO\nOOOOO\n") + 12));
  EXPECT_EQ(Rows(map), (std::vector<std::string>{"OOOOO", "OOOOO", ".....", "....."}));
}

// The game's loader reads the level's ".cm" from its data file: a row line shorter than the
// grid leaves the cells past its end usable, and a large open grid keeps every side of its
// cells as an edge (3,280 for 40 x 40), beyond the 1,800 a fixed table would hold.
TEST_F(CombatMapTest, TheLevelsMapKeepsShortRowsUsableAndEveryEdge) {
  CombatMapText shortRows;
  shortRows.width = 4;
  shortRows.height = 3;
  shortRows.rows = {"OO", "O..O", ""};
  WriteFixtureFile("arena.dat",
                   DataFileImage({{"arena.cm", CombatMapFileText(shortRows)},
                                  {"wide.cm", CombatMapFileText(OpenCombatMap(40, 40))}}));
  ASSERT_EQ(LevelDataFile.Open("arena.dat", "", 0), 1);
  LoadCombatMap("arena");
  EXPECT_EQ(Rows(*CurrentCombatMap()), (std::vector<std::string>{"OO..", "O..O", "...."}));
  EXPECT_EQ(UsableCount(*CurrentCombatMap()), 8);
  LoadCombatMap("wide");
  EXPECT_EQ(CurrentCombatMap()->edges.size(), 3280u);  // 40 x 41 + 41 x 40
  EXPECT_EQ(KernelErrorTextLength, 0) << KernelErrorText;
}

TEST_F(CombatMapTest, ASaveAndALoadKeepEveryHeightAndTheWholeMap) {
  CombatMapText text = CombatMapOfRows({"..O.", "O...", "...."});
  text.centerX = -120.25f;
  text.centerY = 33.5f;
  text.centerZ = 2.0f;
  text.rotation = 1.25f;
  text.xSize = 35.0f;
  text.ySize = 30.0f;
  // Heights on usable cells as well as on blocked ones, negative ones too.
  text.heights = {{2, 0, 11}, {0, 1, -5}, {1, 0, 7}, {3, 2, 32767}, {0, 0, -32768}};
  CombatMap map;
  LoadText(map, CombatMapFileText(text), "first.cm");
  snprintf(map.fileName, sizeof map.fileName, "%s", "second.cm");
  map.Save();
  std::string written = FileText("second.cm");
  EXPECT_EQ(written.substr(0, 20), "centerX=-120.250000\r") << written;
  EXPECT_NE(written.find("\r\n..O.\r\nO...\r\n....\r\n\r\nheightCnt=5\r\n"), std::string::npos)
      << written;
  // Row-major order of the heights.
  EXPECT_NE(written.find("0 0 -32768\r\n1 0 7\r\n2 0 11\r\n0 1 -5\r\n3 2 32767\r\n"),
            std::string::npos)
      << written;

  CombatMap again;
  LoadText(again, written, "second.cm");
  EXPECT_EQ(Rows(again), Rows(map));
  for (int32_t i = 0; i < map.cellCount; ++i)
    EXPECT_EQ(again.cells[size_t(i)].height, map.cells[size_t(i)].height) << i;
  EXPECT_FLOAT_EQ(again.centerX, map.centerX);
  EXPECT_FLOAT_EQ(again.rotation, map.rotation);
  EXPECT_FLOAT_EQ(again.ySize, map.ySize);
  again.Save();
  EXPECT_EQ(FileText("second.cm"), written);
}

TEST_F(CombatMapTest, SavingWhereNoFileCanBeMadeDoesNothing) {
  CombatMap map;
  map.MakeDefault(3, 3);
  snprintf(map.fileName, sizeof map.fileName, "%s", "missing/folder/map.cm");
  map.Save();
  EXPECT_FALSE(std::ifstream("missing/folder/map.cm").good());
  EXPECT_EQ(KernelErrorTextLength, 0) << KernelErrorText;
}

TEST_F(CombatMapTest, WithoutAFileTheGridIsTenByTenAllUsableAtTheOrigin) {
  LoadCombatMap("nowhere");
  CombatMap* map = CurrentCombatMap();
  ASSERT_NE(map, nullptr);
  EXPECT_STREQ(map->fileName, "nowhere.cm");
  EXPECT_EQ(map->width, 10);
  EXPECT_EQ(map->height, 10);
  EXPECT_EQ(UsableCount(*map), 100);
  EXPECT_EQ(map->centerX, 0.0f);
  EXPECT_EQ(map->centerZ, 0.0f);
  EXPECT_EQ(map->rotation, 0.0f);
  EXPECT_EQ(map->xSize, 1.0f);
  EXPECT_EQ(map->ySize, 1.0f);
  Vec3 point;
  CellToWorld(2.5f, 3.5f, &point);
  EXPECT_FLOAT_EQ(point.x, 2.5f);
  EXPECT_FLOAT_EQ(point.y, 3.5f);
  EXPECT_FLOAT_EQ(point.z, 0.0f);
  // Every side of the hundred cells, each once.
  EXPECT_EQ(map->edges.size(), 220u);
}

TEST_F(CombatMapTest, TheLevelsMapComesFromItsDataFileOrTheLooseFileInDevelopment) {
  WriteFixtureFile("arena.dat",
                   DataFileImage({{"arena.cm", CombatMapFileText(CombatMapOfRows({".O", ".."}))},
                                  {"yard.cm", CombatMapFileText(CombatMapOfRows({"OO."}))}}));
  ASSERT_EQ(LevelDataFile.Open("arena.dat", "", 0), 1);
  LoadCombatMap("ARENA");  // entries are found whatever the letter case
  CombatMap* first = CurrentCombatMap();
  EXPECT_EQ(Rows(*first), (std::vector<std::string>{".O", ".."}));
  LoadCombatMap("yard");  // the previous map is freed (ASan sees a leak or a reuse)
  EXPECT_NE(CurrentCombatMap(), nullptr);
  EXPECT_EQ(Rows(*CurrentCombatMap()), (std::vector<std::string>{"OO."}));

  std::filesystem::create_directories("dat/yard/other");
  WriteFixtureFile("dat/yard/other/yard.cm", CombatMapFileText(CombatMapOfRows({"..", "O."})));
  trybBD = 1;
  LoadCombatMap("yard");
  EXPECT_STREQ(CurrentCombatMap()->fileName, "dat\\yard\\Other\\yard.cm");
  EXPECT_EQ(Rows(*CurrentCombatMap()), (std::vector<std::string>{"..", "O."}));
  // Names that would leave the data tree open nothing: the default grid.
  for (const char* name : {"../yard", "dat/yard", "a\\b", "c:yard", ""}) {
    LoadCombatMap(name);
    EXPECT_EQ(CurrentCombatMap()->width, 10) << name;
    EXPECT_STREQ(CurrentCombatMap()->fileName, "") << name;
  }
  FreeCombatMap();
  EXPECT_EQ(CurrentCombatMap(), nullptr);
  FreeCombatMap();  // nothing to free
}

TEST_F(CombatMapTest, ConversionsOnATurnedGridWithUnequalCellSides) {
  const float kHalfTurn = kPiF / 2;
  CombatMapText text = OpenCombatMap(6, 5);
  text.rotation = kHalfTurn;
  text.xSize = 2.0f;
  text.ySize = 1.0f;
  for (Vec3 origin : {Vec3{0, 0, 0}, Vec3{10, 20, 5}}) {
    text.centerX = origin.x;
    text.centerY = origin.y;
    text.centerZ = origin.z;
    CombatMap map;
    LoadText(map, CombatMapFileText(text));
    // Corners other than these two lie on a cell boundary only up to rounding, so only these
    // two go back through WorldToCell.
    struct Case {
      int32_t col, row;
      Vec3 offset;
      bool back;
    } cases[] = {{1, 0, {0, 2, 0}, true}, {0, 1, {-1, 0, 0}, true}, {2, 3, {-3, 4, 0}, false}};
    for (const Case& c : cases) {
      Vec3 p;
      CellToWorld(float(c.col), float(c.row), &p);
      EXPECT_NEAR(p.x, origin.x + c.offset.x, 1e-5) << c.col << "," << c.row;
      EXPECT_NEAR(p.y, origin.y + c.offset.y, 1e-5) << c.col << "," << c.row;
      EXPECT_FLOAT_EQ(p.z, origin.z);
      if (!c.back) continue;
      int32_t col = -9, row = -9;
      WorldToCell(p.x, p.y, p.z, &col, &row);
      EXPECT_EQ(col, c.col) << origin.x;
      EXPECT_EQ(row, c.row) << origin.x;
    }
  }
  // Every cell's centre comes back to its cell on a grid turned by an odd angle; points just
  // below the low edges truncate to 0.
  text = OpenCombatMap(12, 9);
  text.centerX = -300.0f;
  text.centerY = 150.0f;
  text.rotation = 2.6f;
  text.xSize = 35.0f;
  text.ySize = 20.0f;
  CombatMap map;
  LoadText(map, CombatMapFileText(text));
  for (int32_t row = 0; row < 9; ++row)
    for (int32_t col = 0; col < 12; ++col) {
      Vec3 p;
      CellToWorld(float(col) + 0.5f, float(row) + 0.5f, &p);
      int32_t c = -1, r = -1;
      WorldToCell(p.x, p.y, p.z, &c, &r);
      EXPECT_EQ(c, col);
      EXPECT_EQ(r, row);
    }
  Vec3 below;
  CellToWorld(-0.5f, -0.25f, &below);
  int32_t c = -1, r = -1;
  WorldToCell(below.x, below.y, below.z, &c, &r);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(r, 0);
  CellToWorld(-1.5f, 3.5f, &below);
  WorldToCell(below.x, below.y, below.z, &c, &r);
  EXPECT_EQ(c, -1);
  EXPECT_EQ(r, 3);
}

TEST_F(CombatMapTest, AScreenPointFindsTheCellUnderItThroughTheScrollAndTheGridsFloor) {
  // The fixed projection's floor: rotation by -30 degrees of (x, y x 1.4121 + height).
  const float kCos = 0.8660254f, kSin = -0.5f, kStretch = 1.4121f;
  PerspectiveMode = 0;
  TheBitmapEngine.scrollX = 140;
  TheBitmapEngine.scrollY = 60;
  CombatMapText text = OpenCombatMap(8, 8);
  text.centerX = 200.0f;
  text.centerY = -150.0f;
  text.centerZ = 25.0f;
  text.rotation = 0.4f;
  text.xSize = text.ySize = 35.0f;
  CombatMap map;
  LoadText(map, CombatMapFileText(text));
  for (CellPoint cell : {CellPoint{0, 0}, CellPoint{3, 5}, CellPoint{7, 2}, CellPoint{7, 7}}) {
    Vec3 centre;
    CellToWorld(float(cell.col) + 0.5f, float(cell.row) + 0.5f, &centre);
    // The background point whose floor point is the centre, then the screen point.
    float bx = centre.x * kCos + centre.y * kSin;
    float by = (-centre.x * kSin + centre.y * kCos - text.centerZ) / kStretch;
    int32_t x = int32_t(std::lround(bx)) - 140, y = int32_t(std::lround(by)) - 60;
    ScreenToCell(&x, &y);
    EXPECT_EQ(x, cell.col) << cell.col << "," << cell.row;
    EXPECT_EQ(y, cell.row) << cell.col << "," << cell.row;
  }
  TheBitmapEngine.scrollX = TheBitmapEngine.scrollY = 0;
}

TEST_F(CombatMapTest, TheCentreOfAFightersSquareDependsOnItsSize) {
  struct Case {
    int32_t size;
    float offset;
  } cases[] = {{1, 0.5f}, {4, 1.0f}, {9, 1.5f}, {0, 0.0f}, {2, 0.0f}, {16, 0.0f}, {-1, 0.0f}};
  for (const Case& c : cases) {
    float x = -7.0f, y = -7.0f;
    CellCentreOffsetForSize(c.size, &x, &y);
    EXPECT_EQ(x, c.offset) << c.size;
    EXPECT_EQ(y, c.offset) << c.size;
  }
}

TEST_F(CombatMapTest, CellsOutsideTheGridAreUnusableUnoccupiedUnmarkedAndUntouched) {
  CombatMap map;
  map.MakeDefault(4, 3);
  StubObject fighter("f");
  const void* hero = &fighter;
  int32_t layer = map.GetLayer(hero);
  ASSERT_EQ(layer, 0);
  const CellPoint outside[] = {{-1, -1}, {4, 0}, {0, 3}, {-1, 1}, {INT_MIN, INT_MAX}, {INT_MAX, 0}};
  for (CellPoint p : outside) {
    map.SetOccupant(p.col, p.row, &fighter);
    map.MarkCell(layer, p.col, p.row, 200);
    map.FloodMarkArea(p.col, p.row);
    EXPECT_FALSE(map.IsUsable(p.col, p.row));
    EXPECT_FALSE(map.IsPassable(p.col, p.row, 0));
    EXPECT_EQ(map.GetOccupant(p.col, p.row), nullptr);
    EXPECT_EQ(map.GetMark(layer, p.col, p.row), 0);
    EXPECT_EQ(map.SumMarks(p.col, p.row), 0);
    EXPECT_EQ(map.CellAt(p.col, p.row), nullptr);
    EXPECT_EQ(map.FindPath(p.col, p.row, 1, 1, 0, 5.0f), 5.0f);
    EXPECT_EQ(map.bestLength, -1);
    EXPECT_EQ(map.FindPath(1, 1, p.col, p.row, 0, 5.0f), 5.0f);
    map.ComputeReach(p.col, p.row, 0, 5.0f);
    std::vector<CellPoint> reached;
    map.ListReachCells(reached);
    EXPECT_TRUE(reached.empty());
  }
  // Nothing inside changed; layer numbers outside 0..31 are ignored.
  for (const CombatMapCell& cell : map.cells) {
    EXPECT_EQ(cell.occupant, nullptr);
    EXPECT_EQ(cell.marks[0], 0);
    EXPECT_EQ(cell.burning, 0);
  }
  map.MarkCell(-1, 1, 1, 9);
  map.MarkCell(32, 1, 1, 9);
  map.ClearLayer(-1);
  map.ClearLayer(32);
  EXPECT_EQ(map.GetMark(-1, 1, 1), 0);
  EXPECT_EQ(map.SumMarks(1, 1), 0);
  // A freed map is an empty grid.
  map.FreeArrays();
  EXPECT_FALSE(map.IsUsable(0, 0));
  EXPECT_EQ(map.FindPath(0, 0, 1, 1, 0, 5.0f), 5.0f);
}

TEST_F(CombatMapTest, MarksKeepTheirMaximumAndTheSumStopsAtTheFirstFreeKey) {
  CombatMap map;
  map.MakeDefault(3, 3);
  int keys[34];
  EXPECT_EQ(map.GetLayer(nullptr), -1);
  EXPECT_EQ(map.GetLayer(&keys[0]), 0);
  EXPECT_EQ(map.GetLayer(&keys[1]), 1);
  EXPECT_EQ(map.GetLayer(&keys[0]), 0);
  map.MarkCell(0, 1, 1, 5);
  map.MarkCell(0, 1, 1, 3);
  map.MarkCell(1, 1, 1, 300);  // held to a byte
  map.MarkCell(1, 1, 1, -4);
  map.MarkCell(2, 1, 1, 50);  // layer 2 has no key yet
  EXPECT_EQ(map.GetMark(0, 1, 1), 5);
  EXPECT_EQ(map.GetMark(1, 1, 1), 255);
  EXPECT_EQ(map.SumMarks(1, 1), 260);
  map.layerKeys[1] = nullptr;  // a gap: later layers no longer count
  map.layerKeys[3] = &keys[3];
  map.MarkCell(3, 1, 1, 7);
  EXPECT_EQ(map.SumMarks(1, 1), 5);
  EXPECT_EQ(map.GetLayer(&keys[9]), 1);  // the first free slot
  EXPECT_EQ(map.SumMarks(1, 1), 260);    // slot 2 is still free: layer 3 stays out
  EXPECT_EQ(map.GetLayer(&keys[2]), 2);
  EXPECT_EQ(map.SumMarks(1, 1), 317);

  // 32 keys fill the slots; the 33rd gets -1.
  CombatMap full;
  full.MakeDefault(2, 2);
  for (int32_t k = 0; k < 32; ++k) EXPECT_EQ(full.GetLayer(&keys[k]), k);
  EXPECT_EQ(full.GetLayer(&keys[32]), -1);
  full.MarkCell(31, 0, 0, 4);
  full.ClearLayer(full.GetLayer(&keys[33]));  // -1 never indexes
  EXPECT_EQ(full.GetMark(31, 0, 0), 4);
  full.ClearLayer(31);
  EXPECT_EQ(full.GetMark(31, 0, 0), 0);
}

TEST_F(CombatMapTest, AReleasedKeyMovesTheLaterLayersDownWithTheirMarks) {
  CombatMap map;
  map.MakeDefault(3, 2);
  int keys[4];
  for (int32_t k = 0; k < 4; ++k) ASSERT_EQ(map.GetLayer(&keys[k]), k);
  for (int32_t k = 0; k < 4; ++k) map.MarkCell(k, 2, 1, 10 * (k + 1));
  map.ReleaseLayer(&keys[1]);
  EXPECT_EQ(map.GetLayer(&keys[0]), 0);
  EXPECT_EQ(map.GetLayer(&keys[2]), 1);
  EXPECT_EQ(map.GetLayer(&keys[3]), 2);
  EXPECT_EQ(map.layerKeys[3], nullptr);
  EXPECT_EQ(map.GetMark(1, 2, 1), 30);
  EXPECT_EQ(map.GetMark(2, 2, 1), 40);
  EXPECT_EQ(map.GetMark(3, 2, 1), 0);
  EXPECT_EQ(map.SumMarks(2, 1), 80);
  map.ReleaseLayer(&keys[1]);  // not a key any more
  map.ReleaseLayer(nullptr);
  EXPECT_EQ(map.SumMarks(2, 1), 80);
  // A new key at a released key's address starts with clean marks.
  EXPECT_EQ(map.GetLayer(&keys[1]), 3);
  EXPECT_EQ(map.GetMark(3, 2, 1), 0);
}

TEST_F(CombatMapTest, ADeletedFighterLeavesNoOccupantAndNoLayerBehind) {
  LoadCombatMap("nowhere");
  CombatMap& map = *CurrentCombatMap();
  auto big = std::make_unique<StubObject>("big");
  StubObject other("other");
  for (CellPoint p : {CellPoint{2, 2}, CellPoint{2, 3}, CellPoint{3, 3}, CellPoint{3, 2}})
    map.SetOccupant(p.col, p.row, big.get());
  map.SetOccupant(5, 5, &other);
  map.GetLayer(&other);
  map.GetLayer(big.get());
  map.MarkCell(1, 4, 4, 12);
  ForgetCombatMapObject(big.get());
  big.reset();
  for (int32_t row = 0; row < 10; ++row)
    for (int32_t col = 0; col < 10; ++col)
      EXPECT_EQ(map.GetOccupant(col, row), col == 5 && row == 5 ? &other : nullptr);
  EXPECT_EQ(map.GetLayer(&other), 0);
  EXPECT_EQ(map.layerKeys[1], nullptr);
  EXPECT_EQ(map.SumMarks(4, 4), 0);
  FreeCombatMap();
  ForgetCombatMapObject(&other);  // no map: nothing
}

TEST_F(CombatMapTest, FireSpreadsAlongSidesThroughFuelOnlyAndTheTimersRunDown) {
  CombatMap map;
  map.MakeDefault(6, 5);
  // F fuel, o the start (no fuel of its own), f a fuel cell touching only by a corner.
  const char* picture[] = {
      "FF....", ".F....", ".oFF.f", "....F.", "F.....",
  };
  for (int32_t row = 0; row < 5; ++row)
    for (int32_t col = 0; col < 6; ++col)
      map.CellAt(col, row)->fuel = strchr("Ff", picture[row][col]) != nullptr ? 1 : 0;
  map.CellAt(0, 4)->gas = 2;
  map.FloodMarkArea(1, 2);
  const char* burning[] = {
      "33....", ".3....", ".333..", "......", "......",
  };
  for (int32_t row = 0; row < 5; ++row)
    for (int32_t col = 0; col < 6; ++col) {
      const CombatMapCell& cell = map.CellOrEmpty(col, row);
      EXPECT_EQ(cell.burning, burning[row][col] == '3' ? 3 : 0) << col << "," << row;
      bool fuelLeft = strchr("Ff", picture[row][col]) != nullptr && burning[row][col] != '3';
      EXPECT_EQ(cell.fuel != 0, fuelLeft) << col << "," << row;
    }
  map.TickCellTimers();
  EXPECT_EQ(map.CellOrEmpty(0, 0).burning, 2);
  EXPECT_EQ(map.CellOrEmpty(0, 4).gas, 1);
  for (int32_t tick = 0; tick < 4; ++tick) map.TickCellTimers();
  for (const CombatMapCell& cell : map.cells) {
    EXPECT_EQ(cell.burning, 0);
    EXPECT_EQ(cell.gas, 0);
  }
  // A field of fuel as large as the grid allows burns without deep recursion.
  CombatMap wide;
  wide.MakeDefault(255, 255);
  for (CombatMapCell& cell : wide.cells) cell.fuel = 1;
  wide.FloodMarkArea(0, 0);
  for (const CombatMapCell& cell : wide.cells) ASSERT_EQ(cell.burning, 3);
}

TEST_F(CombatMapTest, ClearingTheStateKeepsMarksAndUsableCells) {
  LoadCombatMap("nowhere");
  CombatMap& map = *CurrentCombatMap();
  StubObject fighter("f");
  map.CellAt(0, 1)->flags = 0;
  map.GetLayer(&fighter);
  for (CombatMapCell& cell : map.cells) {
    cell.fuel = 1;
    cell.burning = 2;
    cell.gas = 3;
    cell.occupant = &fighter;
    cell.marks[0] = 7;
  }
  TheCombatController.ClearGrid();
  for (const CombatMapCell& cell : map.cells) {
    EXPECT_EQ(cell.fuel + cell.burning + cell.gas, 0);
    EXPECT_EQ(cell.occupant, nullptr);
    EXPECT_EQ(cell.marks[0], 7);
  }
  EXPECT_FALSE(map.IsUsable(0, 1));
  EXPECT_TRUE(map.IsUsable(1, 1));
  FreeCombatMap();
  TheCombatController.ClearGrid();  // without a map nothing happens
}

TEST_F(CombatMapTest, DistractorsAreListedRowByRowOncePerCell) {
  CombatMap map;
  map.MakeDefault(5, 4);
  StubObject a("a"), b("b"), wall("wall");
  a.typeCode = b.typeCode = kTypeDistractor;
  wall.typeCode = kTypeObstacle;
  map.SetOccupant(4, 0, &b);
  map.SetOccupant(1, 2, &a);
  map.SetOccupant(2, 2, &a);
  map.SetOccupant(0, 1, &wall);
  map.SetOccupant(0, 3, &b);
  std::vector<GameObject*> found = {&wall};
  map.ListDistractors(found);
  EXPECT_EQ(found, (std::vector<GameObject*>{&b, &a, &a, &b}));
}

TEST_F(CombatMapTest, TheGridShowsOnlyWithAMapAndTabTogglesItsState) {
  EXPECT_EQ(CombatGridShown(), 0);
  gridDisplayState = 1;
  EXPECT_EQ(CombatGridShown(), 0);  // no map
  ToggleCombatGridDisplay();
  EXPECT_EQ(gridDisplayState, 1);
  gridDisplayState = 0;
  LoadCombatMap("nowhere");
  EXPECT_EQ(CombatGridShown(), 0);
  struct Step {
    int32_t before, after;
  } steps[] = {{0, 1}, {1, 2}, {2, 1}, {7, 1}, {-3, 1}};
  for (const Step& s : steps) {
    gridDisplayState = s.before;
    gridGrowBudget = 40;
    for (CombatMapEdge& edge : CurrentCombatMap()->edges) edge.growth = 8;
    ToggleCombatGridDisplay();
    EXPECT_EQ(gridDisplayState, s.after) << s.before;
    EXPECT_EQ(CombatGridShown(), 1);
    // The budget starts again from 0 and one step runs: 4 / 0.25 edges, less the last.
    EXPECT_EQ(gridGrowBudget, 4);
    int32_t moved = 0;
    for (const CombatMapEdge& edge : CurrentCombatMap()->edges) moved += edge.growth != 8;
    EXPECT_EQ(moved, 15) << s.before;
  }
}

}  // namespace

// Area polygons: the region test's edge and vertex rules, the walk marks on small built maps
// (partly and wholly off the map too), the areas file with each of its errors, damaged files,
// and the editor's operations with its writer.
#include "main/gameobj/gameobj/area_polygons.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/debug_flags.h"
#include "core/gr2d/kanwa/kanwa.h"
#include "core/gr2d/kanwa/pixel_format.h"
#include "core/rdzen/log.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/gameobj/actor/walk_data.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/main_loop.h"
#include "tests/support/areas_writer.h"
#include "tests/support/temp_dir.h"

namespace {

// Appends through `count` with no check against the capacity, so a caller must keep its list
// within `kAreaPointCapacity`. The box is worked out last because it derives from the points.
AreaPolygon Polygon(std::initializer_list<AreaPoint> points) {
  AreaPolygon polygon;
  for (const AreaPoint& point : points) polygon.points[polygon.count++] = point;
  polygon.RecomputeBounds();
  return polygon;
}

// The fatal text of a load, "" when it went through.
std::string LoadError(const std::string& text) {
  // The error text is global, so it is emptied first and whatever the handler reads comes from
  // this load.
  ClearErrorText();
  try {
    LoadAreasFromMemory(text.data(), int32_t(text.size()));
  } catch (const Exception&) {
    std::string message = KernelErrorText;
    // The message may end in a line feed; one is dropped so that tests compare the bare text.
    if (!message.empty() && message.back() == '\n') message.pop_back();
    return message;
  }
  return "";
}

// A failed ASSERT leaves only this helper, not the test that called it, so callers that go on to
// use the list check its pointers for null themselves.
void Load(const std::string& text) { ASSERT_EQ(LoadError(text), ""); }

// Names from the head of the list on, which is the reverse of the order in the file.
std::vector<std::string> ListedNames() {
  std::vector<std::string> names;
  for (AreaPolygon* polygon = AreaPolygonList(); polygon != nullptr; polygon = polygon->next)
    names.emplace_back(polygon->name);
  return names;
}

// The polygon list, the walk maps and the development switch are globals shared by all the tests
// here, so the fixture puts them back after each one.
class AreaPolygons : public InTempDirTest {
 protected:
  void TearDown() override {
    FreeAreaPolygons();
    FreeWalkData();
    // Some tests set this to 1 to read loose files; left on, it would change how later tests find
    // theirs.
    trybBD = 0;
    InTempDirTest::TearDown();
  }

  // Walk map `index` of the level: width x height cells of `cell` pixels, every cell walkable
  // or none.
  static Pathfinder& InstallMap(int32_t index, int32_t width, int32_t height, int32_t cell,
                                bool walkable) {
    // The grid is larger than width x height: a border surrounds the cells, and `CellIndex` takes
    // map coordinates and allows for it. Only the inner cells are set here; the border stays as
    // the constructor made it.
    auto map = std::make_unique<Pathfinder>("test.wm", width, height, cell);
    for (int32_t r = 0; r < height; ++r)
      for (int32_t c = 0; c < width; ++c)
        map->grid[size_t(map->CellIndex(c, r))].flags = walkable ? kWalkableBits : 0;
    // The level's walk data owns the map from here on. The returned reference holds only until the
    // same slot is filled again or `FreeWalkData` runs.
    CurrentWalkData.maps[index] = std::move(map);
    return *CurrentWalkData.maps[index];
  }

  // The grid as rows of '#' (both walkable bits) and '.', border included.
  static std::vector<std::string> Picture(const Pathfinder& map) {
    // Rows and columns are shifted by one against map coordinates because of the border: cell (1,
    // 1) shows at row 2, column 2, and a 6 x 4 map gives 6 rows of 8 characters.
    std::vector<std::string> rows;
    for (int32_t r = 0; r < map.rows; ++r) {
      std::string row;
      for (int32_t c = 0; c < map.stride; ++c) {
        uint32_t flags = map.grid[size_t(r * map.stride + c)].flags;
        // A cell with just one of the two bits becomes '?', which no expected picture contains, so
        // a half-set mark fails the comparison.
        row += (flags & kWalkableBits) == kWalkableBits ? '#' : (flags & kWalkableBits) ? '?' : '.';
      }
      rows.push_back(row);
    }
    return rows;
  }
};

TEST_F(AreaPolygons, ContainmentFollowsTheEdgeAndVertexRules) {
  const AreaPolygon square = Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  // A vertex on the row with the other two on both sides of it.
  const AreaPolygon triangle = Polygon({{0, 0}, {10, 5}, {0, 10}});
  // A tip that only touches the row from above.
  const AreaPolygon tip = Polygon({{0, 0}, {10, 0}, {5, 5}});
  // A horizontal run along the row y = 5, from (10, 5) to (20, 5).
  const AreaPolygon step = Polygon({{0, 0}, {10, 0}, {10, 5}, {20, 5}, {20, 10}, {0, 10}});
  // A slanted edge, decided in single precision: x = 10 + 10 (y - 0) / 30.
  const AreaPolygon slanted = Polygon({{0, 0}, {10, 0}, {20, 30}, {0, 30}});
  // The expected values fit one rule: an edge counts when its crossing with the row, cut to an
  // integer, lies strictly right of the point, and an edge covers its greatest y but not its
  // least. An odd count is inside. For the square at (0, 5) only x = 10 counts, so 1; at (10, 5)
  // nothing does, so 0. On the slanted edge at y = 29 the crossing 19.67 becomes 19, still right
  // of 18.
  struct Case {
    const AreaPolygon* polygon;
    int32_t x, y;
    int32_t inside;
    const char* what;
  } cases[] = {
      {&square, 5, 5, 1, "centre"},
      {&square, 0, 5, 1, "left edge"},
      {&square, 10, 5, 0, "right edge"},
      {&square, 5, 10, 1, "edge of greatest y"},
      {&square, 5, 0, 0, "edge of least y"},
      {&square, 15, 5, 0, "outside the box"},
      {&square, 0, 0, 0, "corner of least y"},
      {&square, 0, 10, 1, "corner of greatest y, left"},
      {&triangle, 2, 5, 1, "vertex on the ray counted once"},
      {&triangle, 9, 5, 1, "just left of the vertex"},
      {&triangle, 10, 5, 0, "the vertex itself"},
      {&tip, 0, 5, 0, "a touching tip is no crossing"},
      {&tip, 5, 2, 1, "inside the tip"},
      {&step, 5, 5, 1, "left of the run: decided at its arriving vertex"},
      {&step, 15, 5, 0, "on the run"},
      {&step, 15, 7, 1, "below the run"},
      {&step, 15, 3, 0, "above the run, right part"},
      {&slanted, 11, 6, 1, "left of the slanted edge (x = 12 there)"},
      {&slanted, 12, 6, 0, "on the slanted edge"},
      {&slanted, 12, 7, 0, "left of the edge (12.33) but on its truncated crossing"},
      {&slanted, 18, 29, 1, "near the far corner"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.polygon->ContainsPoint(c.x, c.y), c.inside)
        << c.what << " (" << c.x << ", " << c.y << ")";
  // With no points there are no edges to cross, so not even the origin is inside.
  AreaPolygon empty;
  EXPECT_EQ(empty.ContainsPoint(0, 0), 0);
}

TEST_F(AreaPolygons, BoundsAndCentreTruncateTowardZero) {
  // The x range is chosen for its negative odd sum: -3 / 2 is -1 when cut toward zero, while
  // rounding down would give -2.
  AreaPolygon polygon = Polygon({{-7, -3}, {4, -3}, {4, 8}});
  EXPECT_EQ(polygon.minX, -7);
  EXPECT_EQ(polygon.maxY, 8);
  // Starting at 99 shows that `GetCentre` really writes both values.
  int32_t x = 99, y = 99;
  polygon.GetCentre(&x, &y);
  EXPECT_EQ(x, -1);  // (-7 + 4) / 2
  EXPECT_EQ(y, 2);   // (-3 + 8) / 2
  polygon.count = 0;
  // `count` was changed by hand, so the box must be worked out anew. Without points it stays
  // inverted, least above greatest, and its centre comes out as (100000 - 100000) / 2 = 0.
  polygon.RecomputeBounds();
  EXPECT_EQ(polygon.minX, 100000);
  EXPECT_EQ(polygon.maxX, -100000);
  polygon.GetCentre(&x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST_F(AreaPolygons, TheFileIsReadAreaByAreaIntoAReversedList) {
  AreaSource door = RectangleArea("door", 100, 50, 140, 150);
  door.controlPoint = {120, 160, 1.5f};
  // This angle is written to the text and then cut out of it again, so the 0 expected further down
  // can only come from reading a line with two values.
  door.points[1].angle = 0.25f;
  AreaSource meanless = RectangleArea("path", 0, 0, 9, 5);
  meanless.hasControlPoint = false;  // mean of the points: (18 / 4, 10 / 4)
  AreaSource last = RectangleArea("door", 300, 300, 310, 310);
  std::string text = AreasFileText({door, meanless, last});
  // A two-value point line gives the angle 0.
  text.replace(text.find("140,50,0.250000"), 15, "140,50");
  Load(text);
  // These names read the same in both directions, so they don't prove the order; the x of 300
  // found under "door" does.
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"door", "path", "door"}));
  // Two areas of one name: the one read last is first in the list.
  AreaPolygon* found = FindAreaPolygon("door");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->points[0].x, 300);
  EXPECT_EQ(FindAreaPolygon("Door"), nullptr);  // letter case counts
  EXPECT_EQ(FindAreaPolygon(nullptr), nullptr);
  // Two steps from the head is the area that came first in the file. Its centre is that of the
  // box: (100 + 140) / 2 = 120 and (50 + 150) / 2 = 100.
  const AreaPolygon* first = AreaPolygonList()->next->next;
  EXPECT_EQ(first->count, 4);
  EXPECT_EQ(first->angles[1], 0.0f);
  EXPECT_EQ(first->controlPoint.x, 120);
  EXPECT_EQ(first->controlPoint.y, 160);
  EXPECT_FLOAT_EQ(first->controlAngle, 1.5f);
  EXPECT_EQ(first->centreX, 120);
  EXPECT_EQ(first->centreY, 100);
  const AreaPolygon* path = FindAreaPolygon("path");
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->controlPoint.x, 4);
  EXPECT_EQ(path->controlPoint.y, 2);
  EXPECT_EQ(path->controlAngle, 0.0f);
  EXPECT_EQ(path->walkMode, kAreaNoWalkMark);
}

TEST_F(AreaPolygons, ALongNameIsCutAndBlanksAroundNumbersAreRead) {
  std::string name(40, 'n');
  // The name is longer than the field: 31 characters are kept, and the terminator needs the place
  // after them. The text has no control point line, so the control point is the mean of the
  // points, with x = (1 + 3 + 5) / 3 = 3.
  Load("areaCnt=1\nareaName:   " + name + " trailing words\npointCnt= 3\n 1, 2, 0.5\n3,4\n5,6\n");
  ASSERT_NE(AreaPolygonList(), nullptr);
  EXPECT_EQ(std::string(AreaPolygonList()->name), name.substr(0, 31));
  EXPECT_EQ(AreaPolygonList()->points[0].x, 1);
  EXPECT_EQ(AreaPolygonList()->points[0].y, 2);
  EXPECT_FLOAT_EQ(AreaPolygonList()->angles[0], 0.5f);
  EXPECT_EQ(AreaPolygonList()->controlPoint.x, 3);
}

TEST_F(AreaPolygons, MalformedFilesRaiseTheAreaFileError) {
  // A well-formed area, used where the fault lies in the count line or in the number of areas
  // rather than in the area itself.
  const std::string area = "areaName: a\npointCnt=3\n0,0\n10,0\n0,10\n";
  // Each text breaks the format in one place, and all must end in the same message. The count
  // 4294967299 is 2^32 + 3, which would pass for 3 if it were cut to 32 bits.
  struct Case {
    std::string text;
    const char* what;
  } cases[] = {
      {"", "empty file"},
      {"areas=1\n" + area, "no count line"},
      {"areaCnt=x\n" + area, "count without a number"},
      {"areaCnt=99999999999\n" + area, "count beyond the int range"},
      {"areaCnt=2\n" + area, "fewer areas than counted"},
      {"areaCnt=1\nname: a\npointCnt=3\n0,0\n10,0\n0,10\n", "no name line"},
      {"areaCnt=1\nareaName:\npointCnt=3\n0,0\n10,0\n0,10\n", "empty name"},
      {"areaCnt=1\nareaName: a\npoints=3\n0,0\n10,0\n0,10\n", "no point count"},
      {"areaCnt=1\nareaName: a\npointCnt=0\n", "no points"},
      {"areaCnt=1\nareaName: a\npointCnt=-2\n0,0\n", "a negative point count"},
      {"areaCnt=1\nareaName: a\npointCnt=64\n" + std::string(64 * 4, '\0'), "64 points"},
      {"areaCnt=1\nareaName: a\npointCnt=4294967299\n0,0\n", "point count beyond the range"},
      {"areaCnt=1\nareaName: a\npointCnt=3\n0,0\n10,0\n", "fewer points than counted"},
      {"areaCnt=1\nareaName: a\npointCnt=3\n0,0\n10\n0,10\n", "a point with one value"},
      {"areaCnt=1\nareaName: a\npointCnt=3\n0,0\nx,y\n0,10\n", "a point without numbers"},
      {"areaCnt=1\nareaName: a\npointCnt=3\n0,0\n10 ,0\n0,10\n", "a blank before the comma"},
      {"areaCnt=1\nareaName: a\npointCnt=3\n0,0\n3000000000,0\n0,10\n", "x beyond the range"},
      {"areaCnt=1\nareaName: a\npointCnt=3\n0,0\n10,0\n0,10\ncontrolPoint: 1,9999999999\n",
       "control point beyond the range"},
  };
  for (const Case& c : cases) EXPECT_EQ(LoadError(c.text), "Area file load error") << c.what;
  // A count of 0 or less reads no areas; a count of 63 is the most.
  Load("areaCnt=0\n");
  EXPECT_EQ(AreaPolygonList(), nullptr);
  Load("areaCnt=-3\n");
  EXPECT_EQ(AreaPolygonList(), nullptr);
  // 63 is the last count accepted, against the 64 refused above. The x of each point is its index,
  // so reading point 62 back shows that the last one arrived in its place.
  std::string most = "areaCnt=1\nareaName: big\npointCnt=63\n";
  for (int i = 0; i < 63; ++i) most += std::to_string(i) + "," + std::to_string(i % 7) + "\n";
  Load(most);
  ASSERT_NE(AreaPolygonList(), nullptr);
  EXPECT_EQ(AreaPolygonList()->count, 63);
  EXPECT_EQ(AreaPolygonList()->points[62].x, 62);
}

// Cut and flipped files load or give the reader's error, never a fault (the sanitizer build
// runs this too).
TEST_F(AreaPolygons, DamagedFilesLoadOrFailCleanly) {
  std::string good = AreasFileText(
      {RectangleArea("door", 100, 50, 140, 150), RectangleArea("exit", -20, 400, 700, 480)});
  // The fixed seed makes each run damage the text in the same way, so a failing round number can
  // be reproduced.
  std::mt19937 random(12345);
  int failures = 0;
  for (int round = 0; round < 1500; ++round) {
    // The length runs from 0 to the full size inclusive, so both the empty and the uncut text can
    // occur.
    std::string text = good.substr(0, random() % (good.size() + 1));
    // Up to three bytes are overwritten. The test for an empty text also keeps the modulo below
    // from dividing by zero.
    for (int flips = int(random() % 4); flips > 0 && !text.empty(); --flips)
      text[random() % text.size()] = char(random() % 256);
    std::string error = LoadError(text);
    if (!error.empty()) {
      ASSERT_EQ(error, "Area file load error") << round;
      ++failures;
      continue;
    }
    // What did load must still keep the list's limits: at least one point, no more than the
    // capacity, and a name that ends within its field.
    for (AreaPolygon* polygon = AreaPolygonList(); polygon != nullptr; polygon = polygon->next) {
      ASSERT_GE(polygon->count, 1);
      ASSERT_LE(polygon->count, kAreaPointCapacity);
      ASSERT_LT(strlen(polygon->name), size_t(kAreaNameSize));
      // The result doesn't matter; the call makes the region test read the loaded points, so that
      // a bad one would show.
      polygon->ContainsPoint(120, 100);
    }
  }
  // Both outcomes have to occur, otherwise the rounds would have tried only the failing or only
  // the loading path.
  EXPECT_GT(failures, 0);
  EXPECT_LT(failures, 1500);
}

TEST_F(AreaPolygons, AMissingFileGivesNoAreasAndALooseOneIsReadInDevelopmentMode) {
  // An area is loaded first so that the empty list afterwards shows that a missing file clears the
  // old areas too.
  Load(AreasFileText({RectangleArea("old", 0, 0, 10, 10)}));
  LoadAreas("nowhere.ar");  // no level data file holds it
  EXPECT_EQ(AreaPolygonList(), nullptr);
  std::filesystem::create_directories("dat/yard/other");
  std::ofstream("dat/yard/other/yard.ar", std::ios::binary)
      << AreasFileText({RectangleArea("gate", 0, 0, 10, 10)});
  // With the switch on, the loose file is read. The path has backslashes and a capital letter
  // while the directory was made in lower case, so the loader has to convert it before a
  // case-sensitive file system finds the file.
  trybBD = 1;
  LoadAreas("dat\\yard\\Other\\yard.ar");
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"gate"}));
  // A path longer than its buffer is cut to leave room for the terminator, even though no such
  // file exists.
  std::string longPath(300, 'p');
  LoadAreas(longPath.c_str());
  EXPECT_EQ(strlen(AreaFilePath()), size_t(kAreaPathSize - 1));
}

TEST_F(AreaPolygons, WalkMarksSetTheCellsWhoseCentresLieInside) {
  // 6 x 4 cells of 8 pixels; the polygon covers the centres of columns 1..3, rows 1..2.
  Pathfinder& map = InstallMap(0, 6, 4, 8, false);
  // Cell centres lie at 8 * c + 4. Columns 1 to 3 have 12, 20 and 28, all within 8 to 32, while
  // column 4 has 36. Rows 1 and 2 have 12 and 20, and row 3 has 28, beyond 24.
  AreaPolygon area = Polygon({{8, 8}, {32, 8}, {32, 24}, {8, 24}});
  area.MarkWalkCells(0, 1);
  EXPECT_EQ(area.walkMode, kAreaWalkAllowed);
  EXPECT_EQ(area.walkMap, 0);
  EXPECT_EQ(Picture(map), (std::vector<std::string>{
                              "........",
                              "........",
                              "..###...",
                              "..###...",
                              "........",
                              "........",
                          }));
  // Forbidding clears both bits and leaves the other flags.
  map.grid[size_t(map.CellIndex(2, 1))].flags |= 0x00010000u;
  area.MarkWalkCells(0, 0);
  EXPECT_EQ(area.walkMode, kAreaWalkForbidden);
  // The whole flag word is compared because `Picture` looks only at the walkable bits and would
  // miss a lost foreign flag.
  EXPECT_EQ(map.grid[size_t(map.CellIndex(2, 1))].flags, 0x00010000u);
  for (const std::string& row : Picture(map)) EXPECT_EQ(row, "........");
}

TEST_F(AreaPolygons, WalkMarksOffTheMapNeverWriteOutsideIt) {
  // The border is part of each picture, so a mark that spills over the edge of the map shows as
  // well. In the second case the edge rules decide: the centre (4, 12) lies on the edge of
  // greatest y and is marked, while (12, 4) lies on the right edge and is not.
  struct Case {
    AreaPolygon polygon;
    std::vector<std::string> picture;  // of an unwalkable 4 x 3 map, border included
    const char* what;
  } cases[] = {
      {Polygon({{-100, -100}, {100, -100}, {100, 100}, {-100, 100}}),
       {"......", ".####.", ".####.", ".####.", "......"},
       "covering the map and beyond on every side"},
      {Polygon({{-50, -50}, {12, -50}, {12, 12}, {-50, 12}}),
       {"......", ".#....", ".#....", "......", "......"},
       "partly off at negative coordinates"},
      {Polygon({{-90, -90}, {-10, -90}, {-10, -10}, {-90, -10}}),
       {"......", "......", "......", "......", "......"},
       "wholly at negative coordinates"},
      {Polygon({{500, 500}, {900, 500}, {900, 900}, {500, 900}}),
       {"......", "......", "......", "......", "......"},
       "wholly beyond the map"},
  };
  for (Case& c : cases) {
    // A new map for each case, so that no marks carry over from the one before.
    Pathfinder& map = InstallMap(1, 4, 3, 8, false);
    c.polygon.MarkWalkCells(1, 1);
    EXPECT_EQ(Picture(map), c.picture) << c.what;
    EXPECT_EQ(c.polygon.walkMode, kAreaWalkAllowed) << c.what;
  }
}

TEST_F(AreaPolygons, AWalkMarkWithoutAMapIsRememberedAndABadIndexIsIgnored) {
  AreaPolygon area = Polygon({{0, 0}, {16, 0}, {16, 16}, {0, 16}});
  // The mode and the map index are stored although there is nothing to mark, which lets
  // `ReapplyAreaWalkMarks` work from them once a map exists.
  area.MarkWalkCells(1, 1);  // no walk data loaded
  EXPECT_EQ(area.walkMode, kAreaWalkAllowed);
  EXPECT_EQ(area.walkMap, 1);
  // This map starts walkable, so a forbidding mark that wrongly got through would show as a gap.
  Pathfinder& map = InstallMap(0, 4, 4, 8, true);
  // 2 is already out of range, so only 0 and 1 are map indices. A refused call must leave the mode
  // and index of the earlier mark untouched.
  for (int32_t index : {2, -1, 1000}) {
    area.MarkWalkCells(index, 0);
    EXPECT_EQ(area.walkMode, kAreaWalkAllowed) << index;
    EXPECT_EQ(area.walkMap, 1) << index;
  }
  std::vector<std::string> picture = Picture(map);
  for (size_t row = 1; row + 1 < picture.size(); ++row) EXPECT_EQ(picture[row], ".####.");
  // A flat polygon marks nothing (its box is empty) but remembers the mark.
  AreaPolygon flat = Polygon({{0, 8}, {16, 8}, {30, 8}});
  flat.MarkWalkCells(0, 0);
  EXPECT_EQ(flat.walkMode, kAreaWalkForbidden);
  EXPECT_EQ(Picture(map)[2], ".####.");
}

TEST_F(AreaPolygons, ReappliedMarksFollowEachPolygonsMode) {
  Load(AreasFileText({RectangleArea("open", 0, 0, 16, 8), RectangleArea("shut", 0, 8, 16, 16)}));
  Pathfinder& map = InstallMap(0, 2, 2, 8, false);
  // Loaded areas start with `kAreaNoWalkMark`, so the modes are set by hand. Setting the field
  // alone changes no cell; that waits for `ReapplyAreaWalkMarks`.
  FindAreaPolygon("open")->walkMode = kAreaWalkAllowed;
  FindAreaPolygon("shut")->walkMode = kAreaWalkForbidden;
  // One cell of the lower row is made walkable first, so that the forbidding area has something to
  // clear.
  map.grid[size_t(map.CellIndex(0, 1))].flags = kWalkableBits;
  ReapplyAreaWalkMarks();
  EXPECT_EQ(Picture(map), (std::vector<std::string>{"....", ".##.", "....", "...."}));
}

TEST_F(AreaPolygons, TheEditorInsertsDeletesAndSelectsPoints) {
  AreaPolygon triangle = Polygon({{0, 0}, {10, 0}, {0, 9}});
  triangle.angles[1] = 0.5f;
  triangle.DeletePoint(0);
  EXPECT_EQ(triangle.count, 3);  // never fewer than three
  triangle.InsertPoint(3);       // past the used points: refused
  triangle.InsertPoint(-1);
  EXPECT_EQ(triangle.count, 3);
  // The new point goes in after the given index, and the neighbour of the last point is the first.
  // Between (0, 9) and (0, 0) that gives y = 9 / 2, cut to 4.
  triangle.InsertPoint(2);  // midpoint of the last and the first point
  ASSERT_EQ(triangle.count, 4);
  EXPECT_EQ(triangle.points[3].x, 0);
  EXPECT_EQ(triangle.points[3].y, 4);
  // The midpoint (5, 0) takes index 1, and the old point 1 moves to index 2 together with its
  // angle.
  triangle.InsertPoint(0);
  EXPECT_EQ(triangle.points[1].x, 5);
  EXPECT_EQ(triangle.points[2].x, 10);
  EXPECT_FLOAT_EQ(triangle.angles[2], 0.5f);
  triangle.DeletePoint(1);
  EXPECT_EQ(triangle.count, 4);
  EXPECT_EQ(triangle.points[1].x, 10);
  // At capacity an insertion is refused: the count stays, and point 6 still holds its own x
  // instead of a shifted one.
  AreaPolygon full;
  for (int i = 0; i < kAreaPointCapacity; ++i) full.points[full.count++] = {i, i * 2};
  full.InsertPoint(5);
  EXPECT_EQ(full.count, kAreaPointCapacity);
  EXPECT_EQ(full.points[6].x, 6);

  // A scroll other than 0 shows that it enters into the place of a new polygon: the point at (350,
  // 360) is at (320, 340) on the screen.
  TheBitmapEngine.scrollX = 30;
  TheBitmapEngine.scrollY = 20;
  AreaPolygon* created = NewAreaPolygon();
  AreaPolygon* other = NewAreaPolygon();
  EXPECT_EQ(AreaPolygonList(), other);
  EXPECT_EQ(created->points[2].x, 350);
  EXPECT_EQ(created->points[2].y, 360);
  EXPECT_EQ(created->controlPoint.x, 350);
  // The point is passed as a pointer into the polygon's own array and is stored as its index.
  EXPECT_EQ(SelectPoint(created, &created->points[1], 0), 1);
  EXPECT_EQ(created->selected, 1);
  EXPECT_EQ(created->selectedPoint, 1);
  // The polygon is selected all the same, with -1 for no point, and the one selected before is
  // released: at most one is selected at a time.
  SelectPoint(other, &created->points[1], 0);  // not one of its points
  EXPECT_EQ(created->selected, 0);
  EXPECT_EQ(other->selectedPoint, -1);
  // Writing a coordinate directly leaves the box out of date; the call with 2 brings it up to date
  // and keeps the selection.
  other->points[0].x = -500;
  SelectPoint(other, nullptr, 2);  // only the box
  EXPECT_EQ(other->minX, -500);
  EXPECT_EQ(other->selected, 1);
  SelectAreaPolygon(nullptr);
  EXPECT_EQ(other->selected, 0);
  RemoveAreaPolygon(other);
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"unnamed"}));
  // `TearDown` doesn't reset the scroll, so the test does it itself.
  TheBitmapEngine.scrollX = TheBitmapEngine.scrollY = 0;
}

TEST_F(AreaPolygons, TheEditorsWriterWritesTheListInItsOrderToTheRememberedPath) {
  std::filesystem::create_directories("dat/yard/other");
  AreaSource first = RectangleArea("first", 1, 2, 30, 40);
  first.points[2].angle = 0.75f;
  AreaSource second = RectangleArea("second", 5, 5, 9, 9);
  // Without a control point of its own this area gets the mean, (5 + 9 + 9 + 5) / 4 = 7 on both
  // axes, and the writer puts that out as an explicit line.
  second.hasControlPoint = false;
  std::ofstream("dat/yard/other/yard.ar", std::ios::binary) << AreasFileText({first, second});
  trybBD = 1;
  LoadAreas("dat\\yard\\Other\\yard.ar");
  SaveAreas();
  std::ifstream in("dat/yard/other/yard.ar", std::ios::binary);
  std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  second.hasControlPoint = true;
  second.controlPoint = {7, 7};
  // The list is written from its head, so the areas come out in reverse, and each round of loading
  // and saving turns the order around.
  EXPECT_EQ(written, AreasFileText({second, first}));
  // Nothing written where the file cannot be made; the message restarts the tick clock.
  GameClock.ClockRestartRequested = 0;
  // The path is remembered even though no file is found there. Saving then fails because the
  // directory doesn't exist, and it must not be created either.
  LoadAreas("dat\\missing\\Other\\none.ar");
  SaveAreas();
  EXPECT_EQ(GameClock.ClockRestartRequested, 1);
  EXPECT_FALSE(std::filesystem::exists("dat/missing"));
}

// An object that counts the edit mode's notifications.
class EditWatcher : public GameObject {
 public:
  EditWatcher() : GameObject(nullptr) {}
  // The values are kept in order, so a test sees both how often it was told and with what.
  void NotifyEditMode(int32_t on) override { heard.push_back(on); }
  std::vector<int32_t> heard;
};

TEST_F(AreaPolygons, TheEditModeTellsEveryObjectAndDrawsThePolygons) {
  // The watcher is handed to the world list and not deleted by the test. What it heard has to be
  // read before `ClearWorld`.
  auto* watcher = new EditWatcher;
  LinkObjectAtHead(watcher);
  EXPECT_EQ(AreaDisplayShown(), 0);
  // Any value but 0 is meant to count as on: the 5 arrives at the objects as 1.
  SetAreaEditMode(5);
  EXPECT_EQ(AreaDisplayShown(), 1);
  SetAreaEditMode(0);
  EXPECT_EQ(AreaDisplayShown(), 0);
  EXPECT_EQ(watcher->heard, (std::vector<int32_t>{1, 0}));
  ClearWorld(0);

  // The screen's pixel format is global, so it is saved here and put back at the end.
  KanwaPixelFormat saved = ScreenPixelFormat;
  // Two bytes a pixel, with 5 bits of red from bit 11, 6 of green from bit 5 and 5 of blue from
  // bit 0. Full red is therefore 0xF800, full green 0x07E0, and red with blue 0xF81F.
  ScreenPixelFormat.SetLayout(2, 11, 5, 5, 6, 0, 5);
  std::vector<uint16_t> pixels(64 * 64, 0);
  Kanwa canvas{};
  canvas.Reset();
  canvas.Attach(pixels.data(), 64, 64, 64 * 2, ScreenPixelFormat);
  // Drawing subtracts the scroll: the square from (20, 15) to (50, 45) appears from (10, 10) to
  // (40, 40), and the control point (40, 35) at (30, 30).
  TheBitmapEngine.scrollX = 10;
  TheBitmapEngine.scrollY = 5;
  AreaPolygon square = Polygon({{20, 15}, {50, 15}, {50, 45}, {20, 45}});
  square.controlPoint = {40, 35};
  auto at = [&pixels](int x, int y) { return pixels[size_t(y) * 64 + size_t(x)]; };
  square.Draw(canvas);
  EXPECT_EQ(at(25, 40), 0x07E0);  // an edge, green while not selected (x 35 - 10)
  EXPECT_EQ(at(26, 26), 0xF81F);  // the control point, red and blue, 8 x 8 around (30, 30)
  // The control point's box covers 26 to 33 on both axes, so (33, 33) is its last pixel and (34,
  // 34) is already outside.
  EXPECT_EQ(at(33, 33), 0xF81F);
  EXPECT_EQ(at(34, 34), 0);
  EXPECT_EQ(at(9, 9), 0xF800);    // the first point, red (10, 10)
  EXPECT_EQ(at(40, 10), 0x07E0);  // the second point, green
  EXPECT_EQ(at(25, 25), 0);       // inside stays as it was
  // The second drawing goes over the first on the same canvas, and the edge changes from green to
  // red for a selected polygon.
  square.selected = 1;
  square.Draw(canvas);
  EXPECT_EQ(at(25, 40), 0xF800);
  TheBitmapEngine.scrollX = TheBitmapEngine.scrollY = 0;
  ScreenPixelFormat = saved;
}

}  // namespace

// The walk map and its search, on maps built in code.
#include "main/gameobj/actor/pathfinder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/rdzen/log.h"
#include "core/rdzen/stream.h"
#include "main/gameobj/actor/ani_paths.h"
#include "tests/support/literal_path_search.h"
#include "tests/support/temp_dir.h"
#include "tests/support/walk_map_writer.h"

namespace {

struct Cell {
  int32_t x, y;
  bool operator==(const Cell&) const = default;
};

std::string Cells(const std::vector<Cell>& cells) {
  std::string text;
  for (const Cell& c : cells) text += "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")";
  return text;
}

// A map of the cell size 8 from its writer.
std::unique_ptr<Pathfinder> MapOf(const WalkMapWriter& writer, const char* name = "test.wm") {
  auto map = std::make_unique<Pathfinder>(name, 0, 0);
  std::string bytes = writer.Bytes();
  map->LoadFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return map;
}

// The centre pixel of a cell.
int32_t Centre(int32_t cell) { return cell * 8 + 4; }

bool Find(Pathfinder& map, Cell from, Cell to, int32_t radius = 5) {
  return map.FindPath(Centre(from.x), Centre(from.y), Centre(to.x), Centre(to.y), radius);
}

// From the from cell to the target, by the parents.
std::string PathOf(const Pathfinder& map) {
  std::vector<Cell> cells;
  for (const PathNode* node = map.Result(); node != nullptr; node = map.Parent(*node))
    cells.push_back({node->x, node->y});
  return Cells(cells);
}

// The step costs along the found path (5 straight or by a link, 7 diagonal).
int32_t StepCost(const Pathfinder& map) {
  int32_t cost = 0;
  for (const PathNode* node = map.Result(); node != nullptr && map.Parent(*node) != nullptr;
       node = map.Parent(*node)) {
    const PathNode* next = map.Parent(*node);
    bool diagonal = std::abs(next->x - node->x) == 1 && std::abs(next->y - node->y) == 1;
    cost += diagonal ? 7 : 5;
  }
  return cost;
}

std::string RaisedText(const std::function<void()>& action) {
  ClearErrorText();
  try {
    action();
  } catch (const Exception&) {
    return KernelErrorText;
  }
  return "";
}

class PathfinderTest : public InTempDirTest {
 protected:
  void TearDown() override {
    FreeAniPaths();
    InTempDirTest::TearDown();
  }
};

TEST_F(PathfinderTest, FindsTheCheapestPathsOnSmallMaps) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    Cell from, to;
    const char* path;  // from the from cell to the target
    int32_t g;         // of the from cell's node: the path's cost
  } cases[] = {
      {"two cells, one straight step", {".."}, {0, 0}, {1, 0}, "(0,0)(1,0)", 5},
      {"a diagonal rather than two straight steps", {"..", ".."}, {0, 0}, {1, 1}, "(0,0)(1,1)", 7},
      {"around a corner by a diagonal (12, not 15)",
       {"...", "##."},
       {0, 0},
       {2, 1},
       "(0,0)(1,0)(2,1)",
       12},
      {"a diagonal between two blocked cells", {".#", "#."}, {0, 0}, {1, 1}, "(0,0)(1,1)", 7},
      // Both sides cost 24; the lower side's first cell enters the open list last at f 9,
      // so it comes first (the newest of equal f).
      {"round a wall, the newest of equal f first",
       {".....", ".###.", "....."},
       {0, 1},
       {4, 1},
       "(0,1)(1,2)(2,2)(3,2)(4,1)",
       24},
      {"the start is the target", {"..."}, {1, 0}, {1, 0}, "(1,0)", 0},
  };
  for (const Case& c : cases) {
    auto map = MapOf(WalkMapWriter::FromRows(c.rows));
    ASSERT_TRUE(Find(*map, c.from, c.to, 0)) << c.what;
    EXPECT_EQ(map->valid, 1) << c.what;
    EXPECT_EQ(PathOf(*map), c.path) << c.what;
    EXPECT_EQ(map->Result()->g, c.g) << c.what;
    EXPECT_EQ(StepCost(*map), c.g) << c.what;
  }
}

TEST_F(PathfinderTest, WithoutAWayThereTheSearchFails) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    int32_t fromX, fromY, toX, toY, radius;
  } cases[] = {
      {"walled off", {"..#.."}, Centre(0), 4, Centre(4), 4, 5},
      {"an unwalkable start", {"#..."}, Centre(0), 4, Centre(3), 4, 5},
      {"an unwalkable target without a radius", {"...#"}, Centre(0), 4, Centre(3), 4, 0},
      {"no walkable cell within the radius", {"......##########"}, 4, 4, Centre(15), 4, 5},
      {"a start left of the map", {"...."}, -3, 4, Centre(3), 4, 5},
      {"a start below the map", {"...."}, 4, 9, Centre(3), 4, 5},
      {"a start far outside", {"...."}, 1 << 30, -(1 << 30), Centre(3), 4, 5},
      {"a target outside without a radius", {"...."}, 4, 4, 40, 4, 0},
  };
  for (const Case& c : cases) {
    auto map = MapOf(WalkMapWriter::FromRows(c.rows));
    EXPECT_FALSE(map->FindPath(c.fromX, c.fromY, c.toX, c.toY, c.radius)) << c.what;
    EXPECT_EQ(map->valid, 0) << c.what;
    EXPECT_EQ(map->Result(), nullptr) << c.what;
    int16_t points[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_EQ(map->GetPathPoints(1.0f, 1.0f, points, 2), 0) << c.what;
  }
}

TEST_F(PathfinderTest, AnUnwalkableTargetMovesToTheNearestWalkableCellFirstInRowOrder) {
  // Target (4,3) is inside the wall: (4,1), (2,3) and (6,3) are all two cells away, nothing
  // is nearer, and the scan meets row 1 first.
  auto map = MapOf(WalkMapWriter::FromRows({
      "........",
      "........",
      "...###..",
      "...###..",
      "...###..",
  }));
  ASSERT_TRUE(Find(*map, {0, 0}, {4, 3}));
  const PathNode* target = map->Result();
  while (map->Parent(*target) != nullptr) target = map->Parent(*target);
  EXPECT_EQ(Cell({target->x, target->y}), Cell({4, 1}));
  EXPECT_EQ(target->g, 0);

  struct Case {
    const char* what;
    int32_t toX, toY;
    Cell expected;
  } cases[] = {
      // Points outside the map: the window around their cell, clipped to the map.
      {"left of the map", -30, Centre(4), {0, 4}},
      {"right of the map", Centre(11), Centre(0), {7, 0}},
      {"below the map", Centre(7), Centre(8), {7, 4}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(map->FindPath(Centre(0), Centre(0), c.toX, c.toY, 5)) << c.what;
    const PathNode* node = map->Result();
    while (map->Parent(*node) != nullptr) node = map->Parent(*node);
    EXPECT_EQ(Cell({node->x, node->y}), c.expected) << c.what;
  }
}

TEST_F(PathfinderTest, CellsKeepTheFileFlagsTagsAndSignExtendedHeights) {
  WalkMapWriter writer(6, 1);
  writer.Walkable(0, 0).Height(0, 0, 4095);               // low 12 bits 0xFFF
  writer.Height(1, 0, 2048).Tag(1, 0, 7);                 // 0x800
  writer.Walkable(2, 0).Height(2, 0, 6000).Tag(2, 0, 3);  // 0x1770 keeps 0x770
  writer.Height(3, 0, -1).Link(3, 0, true, false);
  writer.Height(4, 0, 2047).Link(4, 0, false, true);
  writer.Set(5, 0, {0xC1, -2048});  // the unused bits 6 and 7 are dropped
  auto map = MapOf(writer);
  struct Expected {
    bool walkable;
    int32_t height, tag;
    uint32_t linkBits;
  } expected[] = {{true, -1, 0, 0},
                  {false, -2048, 7, 0},
                  {true, 1904, 3, 0},
                  {false, -1, 0, kLinkStartBit},
                  {false, 2047, 0, kLinkEndBit},
                  {true, -2048, 0, 0}};
  for (int32_t x = 0; x < 6; ++x) {
    WalkCell cell = map->Cell(x, 0);
    EXPECT_EQ(cell.Walkable(), expected[x].walkable) << x;
    EXPECT_EQ((cell.flags & kWalkableBits) == 0, !expected[x].walkable) << x;
    EXPECT_EQ(cell.Height(), expected[x].height) << x;
    EXPECT_EQ(cell.FloorTag(), expected[x].tag) << x;
    EXPECT_EQ(cell.flags & (kLinkStartBit | kLinkEndBit), expected[x].linkBits) << x;
    EXPECT_EQ(cell.flags & 0x1FFFu, 0u) << x;
  }
  // The border and everything outside reads as 0.
  EXPECT_EQ(map->grid[0].flags, 0u);
  EXPECT_EQ(map->Cell(-1, 0).flags, 0u);
  EXPECT_EQ(map->Cell(6, 0).flags, 0u);
  EXPECT_EQ(map->Cell(0, 1).flags, 0u);
  EXPECT_EQ(map->width, 6);
  EXPECT_EQ(map->stride, 8);
  EXPECT_EQ(map->rows, 3);
  EXPECT_EQ(map->cellCount, 24);
}

TEST_F(PathfinderTest, AMapSavedReadsBackByteForByte) {
  WalkMapWriter writer(5, 3);
  std::mt19937 random(7);
  for (uint32_t y = 0; y < 3; ++y)
    for (uint32_t x = 0; x < 5; ++x)
      writer.Set(x, y, {uint8_t(random() & 0x3F), int16_t(int32_t(random() % 4096) - 2048)});
  auto map = MapOf(writer, "saved.wm");
  ASSERT_TRUE(map->Save());
  std::ifstream in("saved.wm", std::ios::binary);
  std::ostringstream saved;
  saved << in.rdbuf();
  EXPECT_EQ(saved.str(), writer.Bytes());

  // Circles change only the walkable bit; the rest of the cell survives the round trip.
  map->MarkCircle(Centre(2), Centre(1), 30, 0);
  ASSERT_TRUE(map->Save());
  Pathfinder again("saved.wm", 0, 0);
  std::ifstream reread("saved.wm", std::ios::binary);
  std::ostringstream bytes;
  bytes << reread.rdbuf();
  again.LoadFromBytes(reinterpret_cast<const uint8_t*>(bytes.str().data()), bytes.str().size());
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 5; ++x) {
      EXPECT_FALSE(again.IsWalkable(x, y));
      EXPECT_EQ(again.Cell(x, y).flags, map->Cell(x, y).flags);
    }
}

TEST_F(PathfinderTest, DamagedFilesFailNamingTheFileAndTheSizes) {
  WalkMapWriter writer(3, 2);
  const std::string whole = writer.Bytes();
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"no header", "", "Walk map bad.wm: the header needs 8 bytes, the file has 0"},
      {"half a header", whole.substr(0, 5), "the header needs 8 bytes, the file has 5"},
      {"one cell byte short", whole.substr(0, whole.size() - 1),
       "Walk map bad.wm: 3 x 2 cells need 26 bytes, the file has 25"},
      {"the header only", whole.substr(0, 8), "3 x 2 cells need 26 bytes, the file has 8"},
      {"too wide", WalkMapWriter(3, 2).HeaderSize(4097, 1).Bytes(),
       "Walk map bad.wm: 4097 x 1 cells, at most 4096 x 4096"},
      {"too high", WalkMapWriter(3, 2).HeaderSize(1, 70000).Bytes(), "1 x 70000 cells, at most"},
      {"a huge header", WalkMapWriter(0, 0).HeaderSize(0xFFFFFFFFu, 0xFFFFFFFFu).Bytes(),
       "4294967295 x 4294967295 cells, at most"},
      {"the largest map, cut short", WalkMapWriter(0, 0).HeaderSize(4096, 4096).Bytes(),
       "4096 x 4096 cells need 50331656 bytes, the file has 8"},
  };
  for (const Case& c : cases) {
    Pathfinder map("bad.wm", 4, 4);
    std::string text = RaisedText([&] {
      map.LoadFromBytes(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
    });
    EXPECT_NE(text.find(c.message), std::string::npos) << c.what << ": " << text;
  }
  // Longer files are read as far as the header says.
  Pathfinder map("long.wm", 0, 0);
  std::string longer = WalkMapWriter::FromRows({"..."}).Bytes() + "junk";
  map.LoadFromBytes(reinterpret_cast<const uint8_t*>(longer.data()), longer.size());
  EXPECT_EQ(map.width, 3);
  EXPECT_TRUE(map.IsWalkable(2, 0));
}

TEST_F(PathfinderTest, EveryCutAndByteFlipOfAFileLoadsOrFailsCleanly) {
  WalkMapWriter writer = WalkMapWriter::FromRows({"..S#", "#.E."});
  writer.Height(1, 0, -300).Tag(3, 1, 5);
  const std::string whole = writer.Bytes();
  int loaded = 0, refused = 0;
  auto attempt = [&](const std::string& bytes) {
    Pathfinder map("flip.wm", 2, 2);
    std::string text = RaisedText([&] {
      map.LoadFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      // Whatever loaded, a search over it stays inside the grid.
      map.FindPath(4, 4, Centre(3), Centre(1), 5);
      map.MarkCircle(0, 0, 40, 1);
    });
    (text.empty() ? loaded : refused)++;
    if (!text.empty()) {
      EXPECT_NE(text.find("Walk map flip.wm"), std::string::npos) << text;
    }
  };
  for (size_t keep = 0; keep < whole.size(); ++keep) attempt(whole.substr(0, keep));
  for (size_t at = 0; at < whole.size(); ++at)
    for (int bit = 0; bit < 8; ++bit) {
      std::string flipped = whole;
      flipped[at] = char(flipped[at] ^ (1 << bit));
      attempt(flipped);
    }
  EXPECT_GT(loaded, 100);
  EXPECT_GT(refused, 40);
}

TEST_F(PathfinderTest, AMissingFileGivesADefaultMapWithNothingWalkable) {
  Pathfinder map("missing.wm", 12, 7);
  map.Load();  // no level data file is open
  EXPECT_EQ(map.width, 12);
  EXPECT_EQ(map.height, 7);
  for (int32_t y = 0; y < 7; ++y)
    for (int32_t x = 0; x < 12; ++x) EXPECT_FALSE(map.IsWalkable(x, y));
  EXPECT_FALSE(map.FindPath(4, 4, 20, 4, 5));
  // Defaults beyond the largest map are cut to it.
  Pathfinder huge("huge.wm", 1 << 20, -5);
  EXPECT_EQ(huge.width, int32_t(kMaxWalkMapSide));
  EXPECT_EQ(huge.height, 0);
}

// Two rooms joined only by an animation path from (1,1) in the left room to (5,1) in the
// right one.
class LinkedRooms : public PathfinderTest {
 protected:
  void SetUp() override {
    PathfinderTest::SetUp();
    map = MapOf(WalkMapWriter::FromRows({
        "...#...",
        ".S.#.E.",
        "...#...",
    }));
    ladder = CreateAniPath(12, 12, 44, 12, 1, 1, 5, 1);
    snprintf(ladder->name, sizeof ladder->name, "ladder");
  }
  std::unique_ptr<Pathfinder> map;
  AniPath* ladder = nullptr;
};

TEST_F(LinkedRooms, AnEnabledPathJoinsItsCellsBothWays) {
  ASSERT_TRUE(Find(*map, {0, 0}, {6, 2}));
  EXPECT_EQ(PathOf(*map), "(0,0)(1,1)(5,1)(6,2)");
  EXPECT_EQ(map->Result()->g, 7 + 5 + 7);
  // The nodes of the link cells record the path.
  const PathNode* start = map->Result();
  const PathNode* far = map->Parent(*start);
  EXPECT_EQ(map->Parent(*far)->link, ladder);
  EXPECT_EQ(far->link, ladder);
  EXPECT_EQ(start->link, nullptr);

  ASSERT_TRUE(Find(*map, {6, 0}, {0, 2}));
  EXPECT_EQ(PathOf(*map), "(6,0)(5,1)(1,1)(0,2)");
}

TEST_F(LinkedRooms, ADisabledPathIsRecordedButJoinsNothing) {
  ladder->enabled = 0;
  EXPECT_FALSE(Find(*map, {0, 0}, {6, 2}));
  // The search from the target searched the right room whole: its link cell's node records
  // the path all the same.
  const PathNode* endCell = map->NodeAtCell(5, 1);
  ASSERT_NE(endCell, nullptr);
  EXPECT_EQ(endCell->link, ladder);
  EXPECT_EQ(map->NodeAtCell(1, 1), nullptr);
  EXPECT_FALSE(Find(*map, {6, 0}, {0, 2}));
  EXPECT_EQ(map->NodeAtCell(1, 1)->link, ladder);
  // An enabled path whose far cell is a wall joins nothing either.
  ladder->enabled = 1;
  ladder->dx = 3;
  EXPECT_FALSE(Find(*map, {6, 0}, {0, 2}));
  // Nor does one whose far cell lies outside the map.
  ladder->dx = -20;
  ladder->dy = 300;
  EXPECT_FALSE(Find(*map, {6, 0}, {0, 2}));
}

TEST_F(LinkedRooms, TheResultNodeRecordsItsLinkTheStartCellLast) {
  // From the link's start cell itself: the result is never expanded, yet records its path.
  ASSERT_TRUE(Find(*map, {1, 1}, {6, 1}));
  EXPECT_EQ(map->Result()->link, ladder);
  // A cell that ends one path and starts another holds both links and all eight neighbours.
  auto both = MapOf(WalkMapWriter::FromRows({"...#S", ".B.#.", "...#E"}));
  AniPath* in = CreateAniPath(0, 0, 0, 0, 4, 0, 1, 1);
  AniPath* out = CreateAniPath(0, 0, 0, 0, 1, 1, 4, 2);
  ASSERT_TRUE(Find(*both, {0, 0}, {4, 1}));
  const PathNode* centre = both->NodeAtCell(1, 1);
  ASSERT_NE(centre, nullptr);
  EXPECT_EQ(centre->childCount, kPathNodeChildren);
  EXPECT_EQ(centre->link, out);  // the start record replaces the end record
  (void)in;
}

TEST_F(PathfinderTest, CirclesMarkCellsWhoseSamplesLieInsideAndStayOnTheMap) {
  auto map = MapOf(WalkMapWriter::FromRows({
      ".......",
      ".......",
      ".......",
      ".......",
      ".......",
  }));
  // Radius 9 around the centre of (3,2): samples one cell apart at offsets -9, -1 and 7 on
  // each axis; inside are those with dx^2 + dy^2 < 81: (-1,-1), (7,-1) and (-1,7).
  map->MarkCircle(Centre(3), Centre(2), 9, 0);
  std::string rows;
  for (int32_t y = 0; y < 5; ++y) {
    for (int32_t x = 0; x < 7; ++x) rows += map->IsWalkable(x, y) ? '.' : '#';
    rows += '/';
  }
  EXPECT_EQ(rows, "......./......./...##../...#.../......./");
  map->MarkCircle(Centre(3), Centre(2), 9, 1);
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 7; ++x) EXPECT_TRUE(map->IsWalkable(x, y));
  // Circles over the edges and beyond mark only cells of the map; a huge one ends at once.
  struct Case {
    int32_t x, y, radius;
  } cases[] = {{-3, -3, 20},
               {60, 40, 30},
               {-1000, 20, 5},
               {28, 20, 1 << 30},
               {INT32_MIN, INT32_MAX, INT32_MAX},
               {0, 0, 0},
               {10, 10, -5}};
  for (const Case& c : cases) map->MarkCircle(c.x, c.y, c.radius, 0);
  for (int32_t i = 0; i < map->cellCount; ++i) {
    int32_t x = i % map->stride - 1, y = i / map->stride - 1;
    if (!map->Contains(x, y)) {
      EXPECT_EQ(map->grid[size_t(i)].flags, 0u) << i;
    }
  }
  EXPECT_FALSE(map->IsWalkable(3, 2));
  EXPECT_FALSE(map->IsWalkable(0, 0));
}

TEST_F(PathfinderTest, PathPointsAreScaledAndNeverMoreThanAsked) {
  auto map = MapOf(WalkMapWriter::FromRows({"....."}));
  ASSERT_TRUE(Find(*map, {0, 0}, {4, 0}));
  int16_t points[3 * 6];
  std::fill(std::begin(points), std::end(points), int16_t(-7));
  EXPECT_EQ(map->GetPathPoints(8.0f, 2.0f, points, 3), 3);
  const int16_t expected[] = {0, 0, 0, 8, 0, 0, 16, 0, 0, -7, -7, -7};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(points[i], expected[i]) << i;
  EXPECT_EQ(map->GetPathPoints(1e9f, 1.0f, points, 6), 5);
  EXPECT_EQ(points[3 * 4], 32767);
  EXPECT_EQ(map->GetPathPoints(1.0f, 1.0f, points, 0), 0);
  EXPECT_EQ(map->GetPathPoints(1.0f, 1.0f, nullptr, 4), 0);
}

// The engine's search against the original's layout on random maps with links: the same nodes
// with the same g, f and parents, so the order of the open list is the original's.
TEST_F(PathfinderTest, SearchesExactlyAsTheOriginalOpenListOrdersThem) {
  std::mt19937 random(20261226);
  int compared = 0, found = 0;
  for (int round = 0; round < 120; ++round) {
    const uint32_t width = 6 + random() % 40, height = 4 + random() % 30;
    const uint32_t wallPercent = 5 + random() % 40;
    WalkMapWriter writer(width, height);
    for (uint32_t y = 0; y < height; ++y)
      for (uint32_t x = 0; x < width; ++x) writer.Walkable(x, y, random() % 100 >= wallPercent);
    FreeAniPaths();
    for (int link = 0, links = int(random() % 5); link < links; ++link) {
      int32_t sx = int32_t(random() % width), sy = int32_t(random() % height);
      int32_t dx = int32_t(random() % width), dy = int32_t(random() % height);
      writer.Link(uint32_t(sx), uint32_t(sy), true, writer.At(sx, sy).flags & 4);
      writer.Link(uint32_t(dx), uint32_t(dy), writer.At(dx, dy).flags & 2, true);
      CreateAniPath(0, 0, 0, 0, sx, sy, dx, dy)->enabled = random() % 4 != 0;
    }
    auto map = MapOf(writer);
    LiteralPathSearch literal(*map);
    for (int pair = 0; pair < 12; ++pair) {
      int32_t fromX = int32_t(random() % (width * 8)), fromY = int32_t(random() % (height * 8));
      int32_t toX = int32_t(random() % (width * 8)), toY = int32_t(random() % (height * 8));
      bool ours = map->FindPath(fromX, fromY, toX, toY, 5);
      bool theirs = literal.FindPath(fromX, fromY, toX, toY, 5);
      ASSERT_EQ(ours, theirs) << round << "/" << pair;
      if (!ours) continue;
      ++found;
      for (int32_t y = 0; y < int32_t(height); ++y)
        for (int32_t x = 0; x < int32_t(width); ++x) {
          const PathNode* a = map->NodeAtCell(x, y);
          const LiteralPathNode* b = literal.NodeAtCell(x, y);
          ASSERT_EQ(a != nullptr, b != nullptr) << round << "/" << pair << " at " << x << "," << y;
          if (a == nullptr) continue;
          ++compared;
          ASSERT_EQ(a->g, b->g) << round << "/" << pair << " at " << x << "," << y;
          ASSERT_EQ(a->f, b->f);
          ASSERT_EQ(a->closed != 0, literal.IsClosed(b));
          const PathNode* parent = map->Parent(*a);
          ASSERT_EQ(parent != nullptr, b->parent != nullptr);
          if (parent != nullptr) {
            ASSERT_EQ(parent->cell, b->parent->cell);
          }
          ASSERT_EQ(a->childCount, b->childCount);
          ASSERT_EQ(a->link, b->link);
        }
      const PathNode* a = map->Result();
      const LiteralPathNode* b = literal.Result();
      ASSERT_EQ(a->cell, b->cell);
      ASSERT_EQ(a->link, b->link);
    }
  }
  EXPECT_GT(found, 200);
  EXPECT_GT(compared, 20000);
}

}  // namespace

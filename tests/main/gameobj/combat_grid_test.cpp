// The combat grid's lines: the edge list walked from the cell nearest (0, 0), its growth and
// shrinking per tick, and what the drawing hands the pipeline for an edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "main/gameobj/actor/combat_map.h"

namespace {

std::string EdgeList(const CombatMap& map) {
  std::string text;
  for (const CombatMapEdge& e : map.edges)
    text +=
        std::to_string(e.col) + "," + std::to_string(e.row) + ":" + std::to_string(e.side) + " ";
  return text;
}

// A map of the picture's size, 'O' unusable.
void Shape(CombatMap& map, const std::vector<std::string>& rows) {
  map.MakeDefault(int32_t(rows[0].size()), int32_t(rows.size()));
  for (int32_t row = 0; row < map.height; ++row)
    for (int32_t col = 0; col < map.width; ++col)
      if (rows[size_t(row)][size_t(col)] == 'O') map.CellAt(col, row)->flags = 0;
}

int32_t Grown(const CombatMap& map) {
  int32_t sum = 0;
  for (const CombatMapEdge& e : map.edges) sum += e.growth;
  return sum;
}

class CombatGridTest : public testing::Test {
 protected:
  void TearDown() override {
    gridDisplayState = 0;
    gridGrowBudget = 0;
  }
};

TEST_F(CombatGridTest, TwoCellsSideBySideGiveSevenEdgesInWalkOrder) {
  CombatMap map;
  Shape(map, {"O..", "OOO"});
  map.BuildEdges();
  EXPECT_EQ(EdgeList(map), "1,0:1 1,0:2 1,0:3 1,0:4 2,0:1 2,0:2 2,0:3 ");
  for (const CombatMapEdge& e : map.edges) EXPECT_EQ(e.growth, 0);
}

TEST_F(CombatGridTest, TheWalkStartsAtTheUsableCellNearestTheCornerAndKeepsToItsRegion) {
  struct Case {
    std::vector<std::string> rows;
    const char* edges;
  } cases[] = {
      // (1, 0) and (0, 1) are equally near: the first in row order starts. The lone (0, 1)
      // touches (1, 0) only by a corner and gets no edges.
      {{"O.", ".O"}, "1,0:1 1,0:2 1,0:3 1,0:4 "},
      // Breadth first: both neighbours of the start before the cell beyond them.
      {{"..", ".O"}, "0,0:1 0,0:2 0,0:3 0,0:4 1,0:1 1,0:2 1,0:3 0,1:2 0,1:3 0,1:4 "},
      {{"OO", "OO"}, ""},
  };
  for (const Case& c : cases) {
    CombatMap map;
    Shape(map, c.rows);
    map.BuildEdges();
    EXPECT_EQ(EdgeList(map), c.edges) << c.rows[0];
  }
  // Only cells nearer (0, 0) than 141.42135 can start the walk: (100, 100), (140, 20) and
  // (20, 140) lie exactly that far, and the cells beyond, so none of them starts.
  CombatMap far;
  far.MakeDefault(255, 255);
  for (int32_t row = 0; row < 255; ++row)
    for (int32_t col = 0; col < 255; ++col)
      if (col * col + row * row < 20000) far.CellAt(col, row)->flags = 0;
  far.BuildEdges();
  EXPECT_TRUE(far.edges.empty());
  far.CellAt(141, 10)->flags = kCellUsable;  // at 141.354
  far.BuildEdges();
  ASSERT_FALSE(far.edges.empty());
  EXPECT_EQ(far.edges[0].col, 141);
  EXPECT_EQ(far.edges[0].row, 10);
}

TEST_F(CombatGridTest, ALargeOpenGridHasEverySideOnceBeyondTheOldLimit) {
  CombatMap map;
  map.MakeDefault(30, 29);
  map.BuildEdges();
  EXPECT_EQ(map.edges.size(), 30u * 30u + 31u * 29u);  // 1799
  map.MakeDefault(200, 150);
  map.BuildEdges();
  EXPECT_EQ(map.edges.size(), 200u * 151u + 201u * 150u);
}

TEST_F(CombatGridTest, GrowthSpreadsFasterEachTickAndShrinksInReverse) {
  CombatMap map;
  map.MakeDefault(60, 60);  // 7,320 edges
  map.BuildEdges();
  gridDisplayState = 1;
  gridGrowBudget = 0;
  // Budget b grows by 4 to 80; a tick grows 4b - 1 edges by one step.
  int32_t total = 0;
  for (int32_t tick = 1; tick <= 25; ++tick) {
    map.AnimateGrid();
    int32_t budget = std::min(4 * tick, 80);
    EXPECT_EQ(gridGrowBudget, budget);
    total += 4 * budget - 1;
    ASSERT_EQ(Grown(map), total) << tick;
  }
  // The first edges in list order grow first, each up to 16.
  EXPECT_EQ(map.edges[0].growth, 16);
  EXPECT_EQ(map.edges.back().growth, 0);
  while (Grown(map) < 16 * int32_t(map.edges.size())) map.AnimateGrid();
  EXPECT_EQ(gridDisplayState, 1);  // growing stays in state 1

  gridDisplayState = 2;
  gridGrowBudget = 0;
  map.AnimateGrid();
  EXPECT_EQ(Grown(map), 16 * int32_t(map.edges.size()) - 15);
  EXPECT_EQ(map.edges.back().growth, 15);  // from the last edge backwards
  EXPECT_EQ(map.edges[0].growth, 16);
  int32_t ticks = 0;
  while (gridDisplayState == 2 && ticks < 10000) {
    map.AnimateGrid();
    ++ticks;
  }
  EXPECT_EQ(gridDisplayState, 0);  // a tick that lowered nothing hid the grid
  EXPECT_EQ(Grown(map), 0);
  // Other states do nothing.
  gridDisplayState = 3;
  map.AnimateGrid();
  EXPECT_EQ(Grown(map), 0);
  EXPECT_EQ(gridDisplayState, 3);
}

TEST_F(CombatGridTest, AtTheFullBudgetATickGrows319Edges) {
  CombatMap map;
  map.MakeDefault(30, 29);
  map.BuildEdges();
  gridDisplayState = 1;
  gridGrowBudget = 80;
  map.AnimateGrid();
  EXPECT_EQ(Grown(map), 319);
  EXPECT_EQ(map.edges[318].growth, 1);
  EXPECT_EQ(map.edges[319].growth, 0);
  // Fully grown edges cost nothing: the next tick reaches further.
  for (int32_t i = 0; i < 1000; ++i) map.edges[size_t(i)].growth = 16;
  map.AnimateGrid();
  EXPECT_EQ(map.edges[1318].growth, 1);
  EXPECT_EQ(map.edges[1319].growth, 0);
}

}  // namespace

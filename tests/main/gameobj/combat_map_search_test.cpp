// The combat map's searches beside the literal recursions they are defined by: the cheapest
// path with its costs and tie order, the reach flood at budgets around the diagonal cost, the
// bound of the path arrays, and budgets far beyond what the recursion could search.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "main/gameobj/actor/combat_map.h"
#include "tests/support/stub_object.h"

namespace {

// The definitions, step by step: a depth-first walk over simple paths, pruned only by the
// best budget left so far, and a flood that never stops at cells already reached.
class LiteralSearch {
 public:
  explicit LiteralSearch(const CombatMap& map) : map_(map), visited_(size_t(map.cellCount), 0) {}

  struct Path {
    float left;
    int32_t length;
    std::vector<CellPoint> cells;
  };

  Path FindPath(int32_t fc, int32_t fr, int32_t tc, int32_t tr, int32_t flags, float budget) {
    best_ = {-1.0f, -1, {}};
    if (!map_.InGrid(fc, fr) || !map_.InGrid(tc, tr)) return {budget, -1, {}};
    tc_ = tc;
    tr_ = tr;
    flags_ = flags;
    if (Passable(tc, tr) && budget >= 0.0f && budget > best_.left) Step(fc, fr, budget);
    if (best_.left < 0.0f) return {budget, -1, {}};
    return best_;
  }

  std::vector<uint8_t> Reach(int32_t col, int32_t row, int32_t flags, float budget) {
    reach_.assign(size_t(map_.cellCount), 0);
    flags_ = flags;
    if (map_.InGrid(col, row)) Flood(col, row, budget);
    return reach_;
  }

 private:
  static constexpr int32_t kCol[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
  static constexpr int32_t kRow[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
  static float Cost(int32_t k) { return kCol[k] != 0 && kRow[k] != 0 ? 1.51f : 1.0f; }

  bool Passable(int32_t c, int32_t r) const {
    if (!map_.InGrid(c, r) || !map_.IsUsable(c, r)) return false;
    if (visited_[size_t(r * map_.width + c)] != 0) return false;
    return (flags_ & 1) == 0 || map_.GetOccupant(c, r) == nullptr;
  }

  void Step(int32_t c, int32_t r, float b) {
    if (b < 0.0f || b <= best_.left) return;
    visited_[size_t(r * map_.width + c)] = 1;
    work_.push_back({c, r});
    if (c == tc_ && r == tr_) {
      if (b > best_.left) best_ = {b, int32_t(work_.size()), work_};
    } else {
      for (int32_t k = 0; k < 8; ++k)
        if (Passable(c + kCol[k], r + kRow[k])) Step(c + kCol[k], r + kRow[k], b - Cost(k));
    }
    work_.pop_back();
    visited_[size_t(r * map_.width + c)] = 0;
  }

  void Flood(int32_t c, int32_t r, float b) {
    if (!(b >= 0.0f)) return;
    reach_[size_t(r * map_.width + c)] = 1;
    for (int32_t k = 0; k < 8; ++k)
      if (Passable(c + kCol[k], r + kRow[k])) Flood(c + kCol[k], r + kRow[k], b - Cost(k));
  }

  const CombatMap& map_;
  std::vector<uint8_t> visited_;
  std::vector<uint8_t> reach_;
  std::vector<CellPoint> work_;
  Path best_;
  int32_t tc_ = 0, tr_ = 0, flags_ = 0;
};

// Budgets on both sides of every sum of a few steps of 1 and 1.51.
std::vector<float> BoundaryBudgets(float largest) {
  std::vector<float> budgets = {0.0f, 0.5f};
  for (int32_t diagonal = 0; diagonal <= 4; ++diagonal)
    for (int32_t straight = 0; straight <= 5; ++straight) {
      float cost = 0.0f;
      for (int32_t i = 0; i < diagonal; ++i) cost += 1.51f;
      for (int32_t i = 0; i < straight; ++i) cost += 1.0f;
      if (cost > largest) continue;
      for (float delta : {-0.01f, 0.0f, 0.01f}) budgets.push_back(cost + delta);
    }
  return budgets;
}

// Random grids of blocked and occupied cells.
struct RandomGrid {
  CombatMap map;
  std::vector<std::unique_ptr<StubObject>> occupants;
  RandomGrid(uint32_t seed, int32_t w, int32_t h) {
    std::mt19937 random(seed);
    map.MakeDefault(w, h);
    for (int32_t row = 0; row < h; ++row)
      for (int32_t col = 0; col < w; ++col) {
        uint32_t roll = random() % 10;
        if (roll < 2) map.CellAt(col, row)->flags = 0;
        if (roll == 2) {
          occupants.push_back(std::make_unique<StubObject>("o"));
          map.SetOccupant(col, row, occupants.back().get());
        }
      }
  }
};

std::string Cells(const std::vector<CellPoint>& cells, int32_t count) {
  std::string text;
  for (int32_t i = 0; i < count; ++i)
    text += "(" + std::to_string(cells[size_t(i)].col) + "," +
            std::to_string(cells[size_t(i)].row) + ")";
  return text;
}

std::string BestPath(const CombatMap& map) {
  return Cells(std::vector<CellPoint>(map.bestPath, map.bestPath + std::max(map.bestLength, 0)),
               std::max(map.bestLength, 0));
}

int32_t ReachCount(const CombatMap& map) {
  std::vector<CellPoint> cells;
  map.ListReachCells(cells);
  return int32_t(cells.size());
}

TEST(CombatMapSearch, PathCostsAndTheNeighbourOrderAmongEqualPaths) {
  CombatMap map;
  map.MakeDefault(6, 6);
  map.CellAt(1, 2)->flags = 0;
  map.CellAt(4, 4)->flags = 0;
  map.CellAt(3, 4)->flags = 0;
  map.CellAt(5, 3)->flags = 0;
  struct Case {
    CellPoint from, to;
    float budget;
    float left;
    const char* path;
  } cases[] = {
      {{0, 0}, {3, 0}, 5.0f, 2.0f, "(0,0)(1,0)(2,0)(3,0)"},
      {{0, 0}, {2, 2}, 5.0f, 5.0f - 1.51f - 1.51f, "(0,0)(1,1)(2,2)"},
      // Around the blocked (1, 2): by (0, 2) and by (2, 2) cost the same; (col - 1, row + 1)
      // comes first in the neighbour order.
      {{1, 1}, {1, 3}, 4.0f, 4.0f - 1.51f - 1.51f, "(1,1)(0,2)(1,3)"},
      // Diagonal steps pass blocked corners.
      {{4, 3}, {5, 4}, 2.0f, 2.0f - 1.51f, "(4,3)(5,4)"},
      // Exactly enough budget, and just too little.
      {{0, 0}, {0, 3}, 3.0f, 0.0f, "(0,0)(0,1)(0,2)(0,3)"},
      {{0, 0}, {0, 3}, 2.99f, 2.99f, ""},
      // The start is never tested: a blocked start still walks.
      {{1, 2}, {1, 1}, 1.0f, 0.0f, "(1,2)(1,1)"},
      {{2, 2}, {2, 2}, 1.5f, 1.5f, "(2,2)"},
      // A blocked target, a negative budget.
      {{0, 0}, {4, 4}, 9.0f, 9.0f, ""},
      {{0, 0}, {1, 0}, -1.0f, -1.0f, ""},
  };
  for (const Case& c : cases) {
    float left = map.FindPath(c.from.col, c.from.row, c.to.col, c.to.row, 0, c.budget);
    EXPECT_EQ(left, c.left) << c.path;
    EXPECT_EQ(BestPath(map), c.path);
    EXPECT_EQ(map.bestLength, c.path[0] == '\0' ? -1 : map.bestLength);
    for (uint8_t v : map.visited) ASSERT_EQ(v, 0);
  }
}

TEST(CombatMapSearch, AnOccupiedTargetWithFlagOneGivesNoPathAndTheBudgetBack) {
  CombatMap map;
  map.MakeDefault(5, 5);
  StubObject other("other"), self("self");
  map.SetOccupant(3, 3, &other);
  map.SetOccupant(0, 0, &self);
  EXPECT_EQ(map.FindPath(0, 0, 3, 3, 1, 6.0f), 6.0f);
  EXPECT_EQ(map.bestLength, -1);
  // Without the flag the same target is reached; the occupied start never blocks.
  EXPECT_EQ(map.FindPath(0, 0, 3, 3, 0, 6.0f), 6.0f - 1.51f - 1.51f - 1.51f);
  EXPECT_EQ(map.bestLength, 4);
  // An occupied cell on the way is walked round with the flag.
  map.SetOccupant(1, 0, &other);
  EXPECT_EQ(map.FindPath(0, 0, 2, 0, 1, 6.0f), 6.0f - 1.51f - 1.51f);
  EXPECT_EQ(BestPath(map), "(0,0)(1,1)(2,0)");
}

TEST(CombatMapSearch, PathsAgreeWithTheLiteralSearchOnRandomGrids) {
  int32_t compared = 0, found = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    RandomGrid grid(seed, 5 + int32_t(seed % 3), 5 + int32_t(seed % 2));
    CombatMap& map = grid.map;
    LiteralSearch literal(map);
    std::mt19937 random(seed * 7919u);
    for (int32_t trial = 0; trial < 6; ++trial) {
      int32_t fc = int32_t(random() % uint32_t(map.width)),
              fr = int32_t(random() % uint32_t(map.height));
      int32_t tc = int32_t(random() % uint32_t(map.width)),
              tr = int32_t(random() % uint32_t(map.height));
      for (int32_t flags : {0, 1})
        for (float budget : BoundaryBudgets(6.6f)) {
          LiteralSearch::Path expected = literal.FindPath(fc, fr, tc, tr, flags, budget);
          float left = map.FindPath(fc, fr, tc, tr, flags, budget);
          ASSERT_EQ(left, expected.left) << seed << " " << budget;
          ASSERT_EQ(map.bestLength, expected.length) << seed << " " << budget;
          ASSERT_EQ(BestPath(map), Cells(expected.cells, std::max(expected.length, 0)))
              << seed << " " << budget;
          ++compared;
          found += expected.length > 0;
        }
    }
  }
  EXPECT_GT(found, compared / 4);  // the cases are not mostly "no path"
}

TEST(CombatMapSearch, TheReachFloodGrowsAtBudgetsAroundTheDiagonalCost) {
  CombatMap map;
  map.MakeDefault(11, 11);
  struct Case {
    float budget;
    int32_t cells;
  } cases[] = {{-0.5f, 0}, {0.0f, 1},  {0.99f, 1}, {1.0f, 5},   {1.5f, 5},  {1.51f, 9},
               {1.6f, 9},  {2.0f, 13}, {2.5f, 13}, {2.51f, 21}, {2.6f, 21}, {3.0f, 25}};
  for (const Case& c : cases) {
    map.ComputeReach(5, 5, 0, c.budget);
    EXPECT_EQ(ReachCount(map), c.cells) << c.budget;
  }
  // The list runs along rows, columns ascending within a row.
  map.ComputeReach(5, 5, 0, 1.6f);
  std::vector<CellPoint> cells;
  map.ListReachCells(cells);
  EXPECT_EQ(Cells(cells, int32_t(cells.size())), "(4,4)(5,4)(6,4)(4,5)(5,5)(6,5)(4,6)(5,6)(6,6)");
  // An occupied start is still in its own reach; a NaN budget reaches nothing.
  StubObject self("self");
  map.SetOccupant(5, 5, &self);
  map.ComputeReach(5, 5, 1, 0.5f);
  EXPECT_EQ(ReachCount(map), 1);
  map.ComputeReach(5, 5, 1, std::nanf(""));
  EXPECT_EQ(ReachCount(map), 0);
}

TEST(CombatMapSearch, ReachSetsAgreeWithTheLiteralFloodOnRandomGrids) {
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    RandomGrid grid(seed, 7, 6 + int32_t(seed % 2));
    CombatMap& map = grid.map;
    LiteralSearch literal(map);
    std::mt19937 random(seed * 104729u);
    for (int32_t trial = 0; trial < 3; ++trial) {
      int32_t col = int32_t(random() % 7), row = int32_t(random() % 6);
      for (int32_t flags : {0, 1})
        for (float budget : BoundaryBudgets(4.1f)) {
          map.ComputeReach(col, row, flags, budget);
          ASSERT_EQ(map.reach, literal.Reach(col, row, flags, budget))
              << seed << " (" << col << "," << row << ") " << budget;
        }
    }
  }
}

TEST(CombatMapSearch, PathsNeverOutgrowTheirHundredCells) {
  CombatMap corridor;
  corridor.MakeDefault(255, 1);
  float left = corridor.FindPath(0, 0, 98, 0, 0, 150.0f);
  EXPECT_EQ(left, 52.0f);
  EXPECT_EQ(corridor.bestLength, 99);
  left = corridor.FindPath(0, 0, 99, 0, 0, 150.0f);
  EXPECT_EQ(corridor.bestLength, 100);
  EXPECT_EQ(corridor.bestPath[99].col, 99);
  // A cheapest path longer than the arrays is not taken.
  EXPECT_EQ(corridor.FindPath(0, 0, 100, 0, 0, 150.0f), 150.0f);
  EXPECT_EQ(corridor.bestLength, -1);
  EXPECT_EQ(corridor.FindPath(0, 0, 254, 0, 0, 1e30f), 1e30f);
  EXPECT_EQ(corridor.bestLength, -1);
  corridor.ComputeReach(0, 0, 0, 200.0f);
  EXPECT_EQ(ReachCount(corridor), 201);
}

TEST(CombatMapSearch, LargeBudgetsAndLargeGridsAreSearchedWithoutTheRecursionsCost) {
  // The literal recursions take time exponential in the budget: beyond a budget of about 12
  // they would not end within a test's time. These must.
  CombatMap map;
  map.MakeDefault(255, 255);
  // A target walled in on all sides is passable but unreachable: every path is tried.
  for (int32_t dc = -1; dc <= 1; ++dc)
    for (int32_t dr = -1; dr <= 1; ++dr)
      if (dc != 0 || dr != 0) map.CellAt(200 + dc, 200 + dr)->flags = 0;
  EXPECT_EQ(map.FindPath(180, 180, 200, 200, 0, 40.0f), 40.0f);
  EXPECT_EQ(map.bestLength, -1);
  float left = map.FindPath(10, 10, 40, 30, 0, 60.0f);
  ASSERT_EQ(map.bestLength, 31);  // 20 diagonal and 10 straight steps
  EXPECT_NEAR(left, 60.0f - 40.2f, 1e-3f);
  // The budget left is exactly what the path's own steps leave, in its order.
  float walked = 60.0f;
  for (int32_t i = 1; i < map.bestLength; ++i) {
    int32_t dc = map.bestPath[i].col - map.bestPath[i - 1].col;
    int32_t dr = map.bestPath[i].row - map.bestPath[i - 1].row;
    ASSERT_TRUE(std::abs(dc) <= 1 && std::abs(dr) <= 1 && (dc != 0 || dr != 0)) << i;
    walked -= dc != 0 && dr != 0 ? 1.51f : 1.0f;
  }
  EXPECT_EQ(walked, left);
  EXPECT_EQ(map.bestPath[30].col, 40);
  EXPECT_EQ(map.bestPath[30].row, 30);
  // Beyond the searched range the cost is taken from the budget given.
  left = map.FindPath(10, 10, 13, 10, 0, 1e9f);
  EXPECT_EQ(left, 1e9f - 3.0f);
  EXPECT_EQ(map.bestLength, 4);
  map.ComputeReach(127, 127, 0, 90.0f);
  int32_t inRange = 0;
  for (int32_t dr = -127; dr <= 127; ++dr)
    for (int32_t dc = -127; dc <= 127; ++dc) {
      int32_t low = std::min(std::abs(dc), std::abs(dr)),
              high = std::max(std::abs(dc), std::abs(dr));
      inRange += 0.51 * low + high <= 90.0 + 1e-6;
    }
  EXPECT_EQ(ReachCount(map), inRange);
  // Without a bound every cell joined to the start is reached; the walled-in one is not.
  map.ComputeReach(0, 0, 0, std::numeric_limits<float>::infinity());
  EXPECT_EQ(ReachCount(map), 255 * 255 - 9);
}

}  // namespace

// The fighter on the combat grid: covered cells and world points by size, occupying, leaving
// and moving, the reachable cells, the queued combat walk, the entrance, and queue commands 2
// and 10.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/angles.h"
#include "tests/main/gameobj/actor/fighter_fixture.h"

namespace {

constexpr float kRotation = 0.5f;
constexpr float kXSize = 2.0f;
constexpr float kYSize = 3.0f;
constexpr Vec3 kOrigin = {10.0f, 20.0f, 5.0f};

using FighterCellsTest = FighterTest;

// The world point of fractional cell coordinates on the test grid, worked out here.
Vec3 GridPoint(double col, double row) {
  double c = std::cos(double(kRotation)), s = std::sin(double(kRotation));
  return {float(kOrigin.x + col * c * kXSize - row * s * kYSize),
          float(kOrigin.y + col * s * kXSize + row * c * kYSize), kOrigin.z};
}

std::string Cells(const CellPoint* cells, int32_t count) {
  std::string text;
  for (int32_t i = 0; i < count; ++i)
    text += "(" + std::to_string(cells[i].col) + "," + std::to_string(cells[i].row) + ")";
  return text;
}

std::string Occupied(const CombatMap& map, const GameObject* by) {
  std::string text;
  for (int32_t row = 0; row < map.height; ++row)
    for (int32_t col = 0; col < map.width; ++col)
      if (map.GetOccupant(col, row) == by)
        text += "(" + std::to_string(col) + "," + std::to_string(row) + ")";
  return text;
}

std::string Point(const Vec3& p) {
  char text[64];
  snprintf(text, sizeof text, "(%.3f,%.3f)", double(p.x), double(p.y));
  return text;
}

// Sizes 1, 4 and 9 on (3, 5) of a turned grid with unequal cell sides; any other size covers
// nothing and is never entered, but still stands on its cell's corner.
TEST_F(FighterCellsTest, CellsAndWorldPointsForEachSize) {
  struct Case {
    int32_t size;
    const char* cells;     // in the order of every cell operation
    const char* occupied;  // the same cells on the grid, rows ascending
    double offset;
  };
  const Case cases[] = {
      {1, "(3,5)", "(3,5)", 0.5},
      {4, "(3,5)(3,6)(4,6)(4,5)", "(3,5)(4,5)(3,6)(4,6)", 1.0},
      {9, "(3,5)(3,6)(3,7)(4,5)(4,6)(4,7)(5,5)(5,6)(5,7)",
       "(3,5)(4,5)(5,5)(3,6)(4,6)(5,6)(3,7)(4,7)(5,7)", 1.5},
      {2, "", "", 0.0},
      {3, "", "", 0.0},
      {0, "", "", 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    ClearWorld(0);
    CombatMap& map = UseMap(10, 10, kRotation, kXSize, kYSize, kOrigin);
    Fighter* fighter = Make("sized", Fighters().Set("charSize", c.size));
    fighter->walkLength = 1.5f;
    fighter->PlaceOnCell(3, 5, 2.0f);
    CellPoint cells[kFighterMostCells];
    EXPECT_EQ(Cells(cells, fighter->GetOccupiedCells(cells)), c.cells);
    EXPECT_EQ(Occupied(map, fighter), c.occupied);
    Vec3 expected = GridPoint(3 + c.offset, 5 + c.offset);
    EXPECT_NEAR(fighter->Position().x, expected.x, 1e-4);
    EXPECT_NEAR(fighter->Position().y, expected.y, 1e-4);
    EXPECT_FLOAT_EQ(fighter->Position().z, kOrigin.z);
    EXPECT_FLOAT_EQ(*fighter->angle, 2.0f * (kPiF / 4));  // facing in steps of 45 degrees
    EXPECT_EQ(fighter->mapx, 3);
    EXPECT_EQ(fighter->mapy, 5);
    EXPECT_FLOAT_EQ(fighter->walkLength, 0.0f);
    float ox = -1.0f, oy = -1.0f;
    fighter->GetCellCentreOffset(&ox, &oy);
    EXPECT_FLOAT_EQ(ox, float(c.offset));
    EXPECT_FLOAT_EQ(oy, float(c.offset));
  }
}

TEST_F(FighterCellsTest, VacatingAndMovingKeepTheGridInStep) {
  CombatMap& map = UseMap(8, 8);
  Fighter* big = Make("big", Fighters().Set("charSize", 4));
  Fighter* other = Make("other");
  big->PlaceOnCell(1, 1, 0);
  other->PlaceOnCell(6, 6, 0);
  big->walkLength = 2.0f;
  big->MoveToCell(4, 2);  // the walk so far is kept
  EXPECT_EQ(Occupied(map, big), "(4,2)(5,2)(4,3)(5,3)");
  EXPECT_FLOAT_EQ(big->walkLength, 2.0f);
  big->VacateCells();
  EXPECT_EQ(Occupied(map, big), "");
  EXPECT_EQ(big->mapx, -1);
  EXPECT_EQ(big->mapy, -1);
  EXPECT_FLOAT_EQ(big->walkLength, 0.0f);
  EXPECT_EQ(Occupied(map, other), "(6,6)");
  // Cells past the grid's edge are simply not entered.
  big->OccupyCells(7, 7);
  EXPECT_EQ(Occupied(map, big), "(7,7)");
  CellPoint cells[kFighterMostCells];
  EXPECT_EQ(big->GetOccupiedCells(cells), 4);
  // Placing on a negative cell sets the position and occupies nothing.
  big->VacateCells();
  big->PlaceOnCell(-1, -1, 0);
  EXPECT_EQ(Occupied(map, big), "");
  EXPECT_EQ(big->mapx, -1);
}

TEST_F(FighterCellsTest, WithoutAMapTheCellOperationsDoNothing) {
  Fighter* fighter = Make("lost");
  fighter->walkLength = 1.0f;
  fighter->OccupyCells(2, 2);
  fighter->VacateCells();
  fighter->MoveToCell(3, 3);
  EXPECT_EQ(fighter->mapx, 0);
  EXPECT_FLOAT_EQ(fighter->walkLength, 1.0f);
  CellPoint cells[kFighterMostCells];
  EXPECT_EQ(fighter->GetOccupiedCells(cells), 0);
  std::vector<CellPoint> reach = {{1, 1}};
  fighter->GetReachableCells(reach);
  EXPECT_TRUE(reach.empty());
  EXPECT_EQ(fighter->WalkCombatPath(1, 1, 5.0f), -1.0f);
  EXPECT_EQ(fighter->WalkToCell(1, 1), 0);
  EXPECT_EQ(fighter->PendingCommandCount(), 0);
}

// The budget left this turn, and occupied cells block.
TEST_F(FighterCellsTest, ReachableCellsUseTheBudgetLeftThisTurn) {
  UseMap(7, 7);
  Fighter* fighter = Make("walker", Fighters().Set("walk_range", 3));
  Fighter* blocker = Make("blocker");
  fighter->PlaceOnCell(3, 3, 0);
  blocker->PlaceOnCell(4, 3, 0);
  fighter->walkLength = 2.0f;  // one orthogonal step left
  std::vector<CellPoint> reach;
  fighter->GetReachableCells(reach);
  EXPECT_EQ(Cells(reach.data(), int32_t(reach.size())), "(3,2)(2,3)(3,3)(3,4)");
  fighter->walkLength = 1.0f;  // 2.0: diagonals, and round the blocker
  fighter->GetReachableCells(reach);
  EXPECT_EQ(Cells(reach.data(), int32_t(reach.size())),
            "(3,1)(2,2)(3,2)(4,2)(1,3)(2,3)(3,3)(2,4)(3,4)(4,4)(3,5)");
}

// The path's cells become turns and straight moves between cell centres, inside commands 1 and
// 2; the occupation moves at once and the budget left is the answer.
TEST_F(FighterCellsTest, TheCombatWalkQueuesThePathAndMovesTheOccupation) {
  CombatMap& map = UseMap(10, 10, kRotation, kXSize, kYSize, kOrigin);
  Fighter* fighter = Make("walker", Fighters().Set("walk_range", 5));
  fighter->PlaceOnCell(2, 2, 0);
  EXPECT_FLOAT_EQ(fighter->WalkCombatPath(4, 2, 5.0f), 3.0f);
  char expected[256];
  snprintf(expected, sizeof expected, "1 18(%.3f) 17%s 18(%.3f) 17%s 14 2", double(kRotation),
           Point(GridPoint(3.5, 2.5)).c_str(), double(kRotation),
           Point(GridPoint(4.5, 2.5)).c_str());
  EXPECT_EQ(QueueText(*fighter), expected);
  EXPECT_EQ(Occupied(map, fighter), "(4,2)");
  EXPECT_EQ(fighter->mapx, 4);
  EXPECT_NEAR(fighter->Position().x, GridPoint(2.5, 2.5).x, 1e-4);  // the walk is still to play

  // A diagonal step: along both axes at once.
  fighter->StopQueue();
  EXPECT_FLOAT_EQ(fighter->WalkCombatPath(5, 3, 2.0f), 2.0f - 1.51f);
  Vec3 from = GridPoint(4.5, 2.5), to = GridPoint(5.5, 3.5);
  snprintf(expected, sizeof expected, "1 18(%.3f) 17%s 14 2",
           double(std::atan2(to.y - from.y, to.x - from.x)), Point(to).c_str());
  EXPECT_EQ(QueueText(*fighter), expected);
}

TEST_F(FighterCellsTest, WalksOutsideTheGridOrWithoutAPathQueueNothing) {
  UseMap(6, 6);
  Fighter* fighter = Make("walker", Fighters().Set("walk_range", 4));
  Fighter* other = Make("other");
  fighter->PlaceOnCell(1, 1, 0);
  other->PlaceOnCell(3, 1, 0);
  struct Case {
    int32_t col, row;
    float budget;
  };
  const Case cases[] = {{-1, 1, 9.0f}, {6, 1, 9.0f},
                        {1, 6, 9.0f},  {3, 1, 9.0f},  // occupied: no path to it
                        {5, 1, 3.9f},                 // too far
                        {1, 1, 9.0f}};                // its own (occupied) cell
  for (const Case& c : cases) {
    EXPECT_EQ(fighter->WalkCombatPath(c.col, c.row, c.budget), -1.0f) << c.col << "," << c.row;
    EXPECT_EQ(fighter->PendingCommandCount(), 0);
    EXPECT_EQ(fighter->mapx, 1);
  }
}

// The combat screens' walk: the queue is stopped first and this turn's budget is used up by
// the path's cost.
TEST_F(FighterCellsTest, WalkToCellSpendsTheTurnsBudget) {
  UseMap(8, 8);
  Fighter* fighter = Make("hero", Fighters().Set("walk_range", 5));
  fighter->PlaceOnCell(0, 0, 0);
  fighter->QueueDelay(40);
  EXPECT_EQ(fighter->WalkToCell(2, 0), 1);
  EXPECT_FLOAT_EQ(fighter->walkLength, 2.0f);
  EXPECT_EQ(QueueText(*fighter).substr(0, 2), "1 ");  // the delay is gone
  EXPECT_EQ(fighter->WalkToCell(5, 0), 1);            // 3 left: exactly enough
  EXPECT_FLOAT_EQ(fighter->walkLength, 5.0f);
  fighter->QueueDelay(40);
  EXPECT_EQ(fighter->WalkToCell(6, 0), 0);  // nothing left: only the queue stopped
  EXPECT_EQ(fighter->PendingCommandCount(), 0);
  EXPECT_FLOAT_EQ(fighter->walkLength, 5.0f);
  EXPECT_EQ(fighter->mapx, 5);
}

// The entrance turns at once towards the cell's square and walks there; the caller occupies.
TEST_F(FighterCellsTest, TheEntranceIsQueued) {
  CombatMap& map = UseMap(10, 10, kRotation, kXSize, kYSize, kOrigin);
  Fighter* fighter = Make("newcomer", Fighters().Set("charSize", 4));
  *fighter->x = 0.0f;
  *fighter->y = 0.0f;
  fighter->AppearAtCell(3, 5);
  Vec3 target = GridPoint(4.0, 6.0);
  char expected[256];
  snprintf(expected, sizeof expected, "1 16(%.3f) 17%s 15 19:appearEnd 2",
           double(std::atan2(target.y, target.x)), Point(target).c_str());
  EXPECT_EQ(QueueText(*fighter), expected);
  EXPECT_EQ(Occupied(map, fighter), "");
}

// Command 10 moves a fighter's occupation when the queue reaches it; command 2 turns a fixed
// fighter that has acted towards its nearest opponent, in combat mode only.
TEST_F(FighterCellsTest, QueueCommandsTwoAndTenActOnFighters) {
  CombatMap& map = UseMap(8, 8);
  Fighter* monster = Make("monster");
  TestHero* hero = Make<TestHero>("hero");
  monster->PlaceOnCell(2, 2, 0);
  hero->PlaceOnCell(2, 6, 0);
  monster->QueueOccupyCell(3, 4);
  Tick(*monster);
  EXPECT_EQ(Occupied(map, monster), "(3,4)");
  EXPECT_EQ(monster->mapx, 3);

  struct Case {
    const char* name;
    int32_t combat, actState, movable, attackLock;
    bool turns;
  };
  const Case cases[] = {{"acted", 1, 1, 0, 0, true},
                        {"outside combat", 0, 1, 0, 0, false},
                        {"not yet acted", 1, 0, 0, 0, false},
                        {"not fixed", 1, 1, 1, 0, false},
                        {"cannot attack", 1, 1, 0, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CombatMode = c.combat;
    monster->actState = c.actState;
    *monster->movable = c.movable;
    *monster->attackLock = c.attackLock;
    *monster->angle = 0.0f;
    monster->QueueCombatMoveEnd();
    Tick(*monster);
    EXPECT_EQ(monster->combat.walking, 0);
    // Command 10 moved only the occupation: the hero stands four rows on from (2, 2).
    EXPECT_LT(TurnDifference(*monster->angle, c.turns ? kPi / 2 : 0.0), 1e-5);
  }
}

}  // namespace

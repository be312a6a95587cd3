// The combat AI: direction masks by size, the path distance and walk range against their literal
// forms, the threat map, the plans of the base valuation against the literal search on built
// grids, the turn's rules (passive, locked target, distractors, ties, locks) and the queued turn.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "main/gameobj/actor/enemy_turn_state.h"
#include "main/gameobj/actor/protection_table.h"
#include "tests/main/gameobj/actor/combat_ai_fixture.h"

namespace {

using CombatAiBaseTest = CombatAiTest;

// A lure: stands on the grid as a fighter does and answers type code 29.
class TestLure : public Fighter {
 public:
  using Fighter::Fighter;
  int32_t GetTypeCode() override { return kTypeDistractor; }
  int32_t IsFighter() override { return 0; }
};

std::string Bits(uint8_t mask) {
  std::string text;
  for (int32_t k = 0; k < 8; ++k) text += (mask & (1u << k)) != 0 ? '1' : '0';
  return text;
}

std::string CellsText(const std::vector<CellPoint>& cells) {
  std::string text;
  for (const CellPoint& c : cells)
    text += "(" + std::to_string(c.col) + "," + std::to_string(c.row) + ")";
  return text;
}

// A small deterministic generator for the built grids (no clock, no shared random source).
struct Lcg {
  uint32_t state;
  int32_t Below(int32_t n) {
    state = state * 1664525u + 1013904223u;
    return int32_t((state >> 16) % uint32_t(n));
  }
};

// Bits in mask order (-1,-1), (0,-1), (+1,-1), (+1,0), (+1,+1), (0,+1), (-1,+1), (-1,0): a step is
// allowed when the cells it newly covers are free; a diagonal one passes blocked corners.
TEST_F(CombatAiBaseTest, DirectionMasksBySize) {
  struct Case {
    int32_t size;
    std::vector<CellPoint> blocked;  // unusable cells
    std::vector<CellPoint> occupied;
    const char* bits;
  };
  const Case cases[] = {
      {1, {}, {}, "11111111"},
      {1, {{3, 2}, {4, 3}}, {}, "10101111"},  // (3,2) above, (4,3) right: corner (4,2) still free
      {1, {}, {{4, 3}}, "11101111"},
      {4, {}, {}, "11111111"},
      // The step right enters (5,3) and (5,4); each diagonal to the right shares one of them.
      {4, {{5, 4}}, {}, "11100111"},
      {4, {{5, 3}}, {}, "11001111"},
      {4, {{5, 5}}, {}, "11110111"},
      {4, {{2, 2}}, {}, "01111111"},  // only the up-left step enters the corner (2,2)
      {9, {}, {}, "11111111"},
      {9, {{6, 4}}, {}, "11000111"},
      {2, {}, {}, "00000000"},
      {0, {}, {}, "00000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    ClearWorld(0);
    CombatMap& map = UseMap(10, 10);
    for (const CellPoint& b : c.blocked) map.CellAt(b.col, b.row)->flags = 0;
    Fighter* fighter = Place("mover", 3, 3, Stats(3, 1, 1, 1, c.size));
    for (const CellPoint& o : c.occupied) Place("other" + std::to_string(o.col), o.col, o.row);
    EXPECT_EQ(Bits(fighter->GetMoveDirections(3, 3)), c.bits);
  }
  // The grid's edge is not free.
  ClearWorld(0);
  UseMap(10, 10);
  Fighter* corner = Place("corner", 0, 0, Stats(3, 1, 1, 1, 4));
  EXPECT_EQ(Bits(corner->GetMoveDirections(0, 0)), "00011100");
  EXPECT_EQ(Bits(corner->GetMoveDirections(8, 8)), "11000001");
}

// Values worked out by hand, then many pairs on built grids against the literal queue.
TEST_F(CombatAiBaseTest, PathDistanceMatchesTheLiteralQueue) {
  UseMap(8, 8);
  Fighter* f = Place("walker", 0, 0, Stats(3));
  struct Case {
    int32_t fromCol, fromRow, toCol, toRow;
    float distance;
  };
  const Case cases[] = {
      {0, 0, 1, 1, 0.0f},                          // next to the start
      {0, 0, 5, 0, 4.0f},    {0, 0, 3, 3, 3.0f},   // two diagonals
      {2, 2, -1, -1, -1.0f},                       // only from (0,0), the walker's own cell
      {2, 2, -1, 3, 2.0f},   {2, 2, 9, 9, -1.0f},  // never next to a position
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.toCol) + "," + std::to_string(c.toRow));
    EXPECT_EQ(AiPathDistance(*f, c.fromCol, c.fromRow, c.toCol, c.toRow), c.distance);
  }

  for (int32_t size : {1, 4, 9}) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE("size " + std::to_string(size) + " seed " + std::to_string(seed));
      ClearWorld(0);
      CombatMap& map = UseMap(9, 7);
      Lcg rng{seed};
      for (int32_t i = 0; i < 14; ++i) map.CellAt(rng.Below(9), rng.Below(7))->flags = 0;
      Fighter* mover = Make("mover", Stats(3, 1, 1, 1, size));
      mover->PlaceOnCell(rng.Below(3), rng.Below(3), 0.0f);
      for (int32_t fromRow = 0; fromRow < 7; fromRow += 2)
        for (int32_t fromCol = 0; fromCol < 9; fromCol += 3)
          for (int32_t toRow = -1; toRow <= 7; toRow += 2)
            for (int32_t toCol = -1; toCol <= 9; toCol += 2)
              ASSERT_EQ(AiPathDistance(*mover, fromCol, fromRow, toCol, toRow),
                        literal_ai::PathDistance(*mover, fromCol, fromRow, toCol, toRow))
                  << fromCol << "," << fromRow << "->" << toCol << "," << toRow;
    }
  }
}

// Within a planning the answers are kept by the fighter's cell and the two cells; outside one
// nothing is kept, so a changed grid is seen.
TEST_F(CombatAiBaseTest, PathDistanceIsKeptOnlyWithinAPlanning) {
  CombatMap& map = UseMap(8, 8);
  Fighter* f = Place("walker", 0, 0, Stats(3));
  {
    AiPlanningScope planning;
    EXPECT_EQ(AiPathDistance(*f, 0, 0, 5, 0), 4.0f);
    map.CellAt(2, 0)->flags = 0;
    EXPECT_EQ(AiPathDistance(*f, 0, 0, 5, 0), 4.0f);  // the kept answer
    f->MoveToCell(0, 1);                              // another fighter cell: asked afresh
    EXPECT_EQ(AiPathDistance(*f, 0, 0, 5, 0), literal_ai::PathDistance(*f, 0, 0, 5, 0));
  }
  f->MoveToCell(0, 0);
  EXPECT_EQ(AiPathDistance(*f, 0, 0, 5, 0), literal_ai::PathDistance(*f, 0, 0, 5, 0));
  EXPECT_NE(AiPathDistance(*f, 0, 0, 5, 0), 4.0f);
}

// The walk range floods with the whole walk range from the cell: against the literal flood, and
// a fighter that cannot move covers its own square only.
TEST_F(CombatAiBaseTest, WalkRangeCellsMatchTheLiteralFlood) {
  for (int32_t size : {1, 4, 9}) {
    for (int32_t range : {0, 2, 3}) {
      for (uint32_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("size " + std::to_string(size) + " range " + std::to_string(range));
        ClearWorld(0);
        CombatMap& map = UseMap(9, 8);
        Lcg rng{seed * 7};
        for (int32_t i = 0; i < 10; ++i) map.CellAt(rng.Below(9), rng.Below(8))->flags = 0;
        Fighter* f = Make("walker", Stats(range, 1, 1, 1, size));
        f->PlaceOnCell(3, 3, 0.0f);
        f->walkLength = 2.0f;  // not taken off
        std::vector<CellPoint> cells;
        f->GetWalkRangeCells(3, 3, cells);
        EXPECT_EQ(CellsText(cells), CellsText(literal_ai::WalkRangeCells(*f, 3, 3)));
      }
    }
  }
  ClearWorld(0);
  UseMap(6, 6);
  Fighter* locked = Place("locked", 2, 2, Stats(4, 1, 1, 1, 4).Set("moveLock", 1));
  std::vector<CellPoint> cells;
  locked->GetWalkRangeCells(2, 2, cells);
  EXPECT_EQ(CellsText(cells), "(2,2)(3,2)(2,3)(3,3)");
}

// Each hero's layer holds, for every cell a weapon of its could strike from a cell it reaches
// (occupants do not block it), hit percent x max_damage / 100, the greatest kept; a cell's
// danger is the sum over the layers.
TEST_F(CombatAiBaseTest, ThreatMapMarksWhatEachHeroCouldStrike) {
  CombatMap& map = UseMap(8, 3);
  TestHero* near = Hero("near", 1, 1, Stats(1));
  Place("blocker", 2, 1);  // walked through by the reach
  AiPattern lance;
  lance.tiles = {{2, 0, 0, 50}, {1, 0, 0, 80}};
  lance.maxDamage = 30;
  Arm(*near, "lance", lance);
  TestHero* far = Hero("far", 7, 0, Stats(0));
  AiPattern bow;
  bow.tiles = {{-2, 0, 0, 100}};
  bow.maxDamage = 7;
  Arm(*far, "bow", bow);
  TestHero* unarmed = Hero("unarmed", 0, 0, Stats(2));
  map.MarkCell(map.GetLayer(unarmed), 5, 0, 99);  // cleared by the rebuild

  BuildThreatMap();
  std::string rows;
  for (int32_t row = 0; row < 3; ++row) {
    for (int32_t col = 0; col < 8; ++col) rows += std::to_string(map.SumMarks(col, row)) + " ";
    rows += "/ ";
  }
  // near reaches its four side neighbours (a diagonal costs 1.51), the blocker's cell too: +1
  // marks 24, +2 marks 15; far marks (5,0) with 7.
  EXPECT_EQ(rows, "0 0 24 15 0 7 0 0 / 0 24 24 24 15 0 0 0 / 0 0 24 15 0 0 0 0 / ");
  EXPECT_EQ(map.GetMark(map.GetLayer(unarmed), 5, 0), 0);
}

// The plans of the base valuation on built grids (heroes, a teammate, blocked cells, danger
// marks, sizes, modes) are those of the literal search: score, length, path, attack step,
// weapon and tile.
TEST_F(CombatAiBaseTest, PlansMatchTheLiteralSearchOnBuiltGrids) {
  int32_t attacks = 0, walks = 0;
  for (uint32_t seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ClearWorld(0);
    Lcg rng{seed};
    CombatMap& map = UseMap(8, 7);
    for (int32_t i = 0; i < 6; ++i) map.CellAt(rng.Below(8), rng.Below(7))->flags = 0;
    int32_t size = seed % 5 == 0 ? 4 : 1;
    int32_t mode = seed % 4 == 1 ? 1 : (seed % 4 == 2 ? 3 : 0);
    Fighter* enemy = Make(
        "enemy", Stats(2 + int32_t(seed % 3), 1 + rng.Below(3), rng.Below(3), rng.Below(3), size)
                     .Set("aiMode", mode));
    enemy->PlaceOnCell(3, 3, 0.0f);
    enemy->aiGuardX = rng.Below(8);
    enemy->aiGuardY = rng.Below(7);
    TestHero* a = Hero("heroA", rng.Below(8), 0);
    TestHero* b = Hero("heroB", 7, rng.Below(7), Stats(2).Set("classType", seed % 2 ? 5 : 0));
    snprintf(enemy->aiTarget, sizeof enemy->aiTarget, "%s", seed % 8 == 1 ? "heroB" : "heroA");
    Place("friend", rng.Below(8), 6);
    Arm(*a, "sword", Melee(20));
    Arm(*enemy, "claw", Melee(9, 60 + rng.Below(40)));
    AiPattern spit;
    spit.tiles = {{2, 0, 0, 70}, {0, 2, 0, 70}, {-2, -1, 0, 40}, {1, -2, 0, 90}};
    spit.area = {{0, 0}, {1, 0}, {0, 1}};
    spit.maxDamage = 5 + rng.Below(10);
    Arm(*enemy, "spit", spit);
    BuildThreatMap();
    (void)b;
    auto [ours, literal] = BothPlans(*enemy);
    EXPECT_EQ(ours, literal);
    (TheAiContext.bestWeapon != nullptr ? attacks : walks) += 1;
  }
  // Both kinds of plan were compared.
  EXPECT_GT(attacks, 4);
  EXPECT_GE(walks, 2);
}

// The base valuation of every cell of a 5 x 5 grid, each value worked out by hand from the
// rules (attack, danger, position), not from the engine:
//        col 0   1   2   3   4          F friend, A and B heroes, M a hero of classType 5 (the
//   row 0    .   .   F   .   A          monitor), # unusable; danger marks 4 at (2,2), 5 at
//   row 1    .   .   .   .   B          (3,2), 7 at (3,3), 2 at (1,3); aicAttack 2, aicDefense 3,
//   row 2    .   #   .   .   .          aicPlayerDist 2. "claw" strikes the eight neighbours
//   row 3    .   .   .   .   .          (max_damage 10: a hero 15, M 30, the friend -150), "spit"
//   row 4    M   .   .   .   .          the tile two to the right at 70% with the cell above it
// (a hero 15 x 70 / 100 = 10 per cell, so A and B together 20, not 21). For example (2,1): claw
// only reaches F, spit on (4,1) hits B and A: 20 x 2 = 40; the first queue entry next to a hero
// is (3,1) at 1.0, and with an attack planned int(1.0) x 2 is added: 42. (1,0): nothing to
// attack; (3,1) is reached at 2.5 first, int(2.5) = 2: -4. (3,3): danger 7 x 3 = 21, B is
// reached through (3,2) at 1.0: -23.
TEST_F(CombatAiBaseTest, ValuationOfEveryCellOfAHandWorkedGrid) {
  CombatMap& map = UseMap(5, 5);
  map.CellAt(1, 2)->flags = 0;
  Fighter* enemy = Place("enemy", 0, 0, Stats(3, 2, 3, 2));
  Place("friend", 2, 0);
  TestHero* a = Hero("a", 4, 0);
  Hero("b", 4, 1);
  Hero("monitor", 0, 4, Stats(2).Set("classType", 5));
  for (auto [col, row, mark] : {std::tuple{2, 2, 4}, {3, 2, 5}, {3, 3, 7}, {1, 3, 2}})
    map.MarkCell(map.GetLayer(a), col, row, mark);
  Arm(*enemy, "claw", Melee(10));
  AiPattern spit;
  spit.tiles = {{2, 0, 0, 70}};
  spit.area = {{0, 0}, {0, -1}};
  spit.maxDamage = 10;
  Arm(*enemy, "spit", spit);

  constexpr int32_t x = INT32_MIN;  // not a free cell: not valued
  const int32_t scores[5][5] = {{-6, -4, x, 30, x},
                                {-4, -4, 42, 30, x},
                                {-2, x, 10, 15, 30},
                                {60, 54, -2, -23, -2},
                                {x, 60, -2, -4, -4}};
  const std::map<std::pair<int32_t, int32_t>, std::string> attacks = {
      {{3, 0}, "claw@0 on 4,0 value 30"}, {{2, 1}, "spit@0 on 4,1 value 40"},
      {{3, 1}, "claw@0 on 4,0 value 30"}, {{2, 2}, "spit@0 on 4,2 value 20"},
      {{3, 2}, "claw@0 on 4,1 value 30"}, {{4, 2}, "claw@0 on 4,1 value 30"},
      {{0, 3}, "claw@0 on 0,4 value 60"}, {{1, 3}, "claw@0 on 0,4 value 60"},
      {{1, 4}, "claw@0 on 0,4 value 60"}};
  ASSERT_TRUE(PrepareFighterTurn(*enemy));
  for (int32_t row = 0; row < 5; ++row) {
    for (int32_t col = 0; col < 5; ++col) {
      if (scores[row][col] == x) continue;
      SCOPED_TRACE("cell " + std::to_string(col) + "," + std::to_string(row));
      enemy->MoveToCell(col, row);
      TheAiContext.bestScore = INT_MIN;
      TheAiContext.bestPathLength = 0;
      int32_t value = 0, step = 0, tileCol = 0, tileRow = 0;
      GameObject* weapon = nullptr;
      enemy->AiEvaluateCell(0, col, row, &value, &step, &tileCol, &tileRow, &weapon);
      EXPECT_EQ(TheAiContext.bestScore, scores[row][col]);
      auto attack = attacks.find({col, row});
      std::string planned = weapon == nullptr
                                ? "none"
                                : std::string(weapon->GetName()) + "@" + std::to_string(step) +
                                      " on " + std::to_string(tileCol) + "," +
                                      std::to_string(tileRow) + " value " + std::to_string(value);
      EXPECT_EQ(planned, attack != attacks.end() ? attack->second : "none");
    }
  }
}

// A walk range beyond the plan's 32 cells searches paths of up to 32 cells; the walk range of a
// huge budget is the grid's reach.
TEST_F(CombatAiBaseTest, PlansStopAtThirtyTwoCells) {
  UseMap(45, 1);
  Fighter* enemy = Place("enemy", 0, 0, Stats(40, 1, 0, 1));
  Hero("hero", 44, 0);
  PrepareFighterTurn(*enemy);
  ASSERT_TRUE(SearchFighterTurn(*enemy));
  EXPECT_EQ(TheAiContext.bestPathLength, kAiPathCells);
  EXPECT_EQ(TheAiContext.bestPath[kAiPathCells - 1].col, 31);
  *enemy->walk_range = 2000000000;
  std::vector<CellPoint> cells;
  enemy->GetWalkRangeCells(0, 0, cells);
  EXPECT_EQ(cells.size(), 44u);  // the hero's cell is not free
}

// Attacks that would strike only the enemy's own side are worth less than nothing and never
// planned; the enemy walks towards the hero instead, the shorter of equal plans first.
TEST_F(CombatAiBaseTest, OwnSideAttacksAreNeverPlanned) {
  UseMap(8, 3);
  Fighter* enemy = Place("enemy", 1, 1, Stats(2, 5, 0, 1));
  Place("friend", 2, 1);
  Hero("hero", 7, 1);
  Arm(*enemy, "claw", Melee(9));
  PrepareFighterTurn(*enemy);
  ASSERT_TRUE(SearchFighterTurn(*enemy));
  // The friend blocks (2,1); from (2,0) or (2,2) the hero is 4 away, up-right comes first.
  EXPECT_EQ(PlanText(), "-4 len 2 path 1,1 2,0");
}

// With equal scores the shorter plan wins, and with equal length the first in the direction
// order; a fighter that cannot move values its own cell only.
TEST_F(CombatAiBaseTest, TiesAndLocks) {
  UseMap(7, 7);
  Fighter* enemy = Place("enemy", 3, 3, Stats(2, 1, 0, 0));
  PrepareFighterTurn(*enemy);
  ASSERT_TRUE(SearchFighterTurn(*enemy));
  EXPECT_EQ(PlanText(), "0 len 1 path 3,3");  // nothing to gain: stay

  ClearWorld(0);
  UseMap(7, 7);
  enemy = Place("enemy", 3, 3, Stats(1, 1, 0, 1));
  Hero("up", 3, 0);
  Hero("down", 3, 6);
  PrepareFighterTurn(*enemy);
  ASSERT_TRUE(SearchFighterTurn(*enemy));
  EXPECT_EQ(PlanText(), "-1 len 2 path 3,3 3,2");  // up comes before down

  ClearWorld(0);
  UseMap(7, 7);
  enemy = Place("enemy", 3, 3, Stats(3, 1, 0, 1).Set("moveLock", 1));
  Hero("hero", 3, 5);
  Arm(*enemy, "claw", Melee(9));
  PrepareFighterTurn(*enemy);
  ASSERT_TRUE(SearchFighterTurn(*enemy));
  EXPECT_EQ(PlanText(), "-1 len 1 path 3,3");
}

// aiMode 2 does nothing; aiMode 1 with a missing target falls back to 0 and empties the name.
TEST_F(CombatAiBaseTest, PassiveAndLockedModes) {
  UseMap(6, 6);
  Fighter* passive = Place("passive", 1, 1, Stats(3).Set("aiMode", 2));
  Hero("hero", 4, 4);
  StartFighterTurn(*passive);
  EXPECT_EQ(QueueText(*passive), "");

  Fighter* hunter = Place("hunter", 1, 4, Stats(1).Set("aiMode", 1));
  snprintf(hunter->aiTarget, sizeof hunter->aiTarget, "%s", "nobody");
  ASSERT_TRUE(PrepareFighterTurn(*hunter));
  EXPECT_EQ(*hunter->aiMode, 0);
  EXPECT_STREQ(hunter->aiTarget, "");

  snprintf(hunter->aiTarget, sizeof hunter->aiTarget, "%s", "passive");
  *hunter->aiMode = 1;
  ASSERT_TRUE(PrepareFighterTurn(*hunter));
  EXPECT_EQ(TheAiContext.aiLockedHero, passive);
  ASSERT_EQ(TheAiContext.aiHeroes.size(), 2u);  // the hero, then the locked target
  EXPECT_EQ(TheAiContext.aiHeroes[1], passive);
}

// A distractable enemy ignores attacks while a lure is on the grid, walks towards it, and stops
// being distractable once it ends within path distance 2 of it.
TEST_F(CombatAiBaseTest, DistractableEnemiesFollowTheLure) {
  UseMap(9, 3);
  Fighter* enemy = Place("enemy", 2, 1, Stats(3, 1, 0, 1));
  enemy->distractable = 1;
  Hero("hero", 1, 1);
  Arm(*enemy, "claw", Melee(9));
  auto* lure = Make<TestLure>("lure", Stats(0));
  lure->PlaceOnCell(8, 1, 0.0f);
  TheAiContext.aiDistractors = {lure};
  StartFighterTurn(*enemy);
  EXPECT_EQ(TheAiContext.bestWeapon, nullptr);
  ASSERT_EQ(TheAiContext.bestPathLength, 4);
  EXPECT_EQ(TheAiContext.bestPath[3].col, 5);
  EXPECT_EQ(enemy->distractable, 1);  // the turn ended at the start cell's distance

  enemy->MoveToCell(6, 1);
  StartFighterTurn(*enemy);
  EXPECT_EQ(enemy->distractable, 0);
}

// The lure's term is worked out in 64 bits and held to the int range: a huge weight does not
// wrap round into a good score, and the enemy still has a plan.
TEST_F(CombatAiBaseTest, TheLuresTermDoesNotWrap) {
  UseMap(9, 3);
  Fighter* enemy = Place("enemy", 2, 1, Stats(1, 1, 0, 1000000));
  enemy->distractable = 1;
  auto* lure = Make<TestLure>("lure", Stats(0));
  lure->PlaceOnCell(8, 1, 0.0f);
  TheAiContext.aiDistractors = {lure};
  PrepareFighterTurn(*enemy);
  ASSERT_TRUE(SearchFighterTurn(*enemy));
  EXPECT_EQ(PlanText(), std::to_string(INT_MIN + 1) + " len 1 path 2,1");
}

// The queued turn of a walk: command 1, the walk range, 49, a turn (from the start position)
// and a walk to each next cell's centre, then 10 with the last cell, 15 and 2.
TEST_F(CombatAiBaseTest, TurnQueuesTheWalk) {
  UseMap(8, 3);
  Fighter* enemy = Place("enemy", 1, 1, Stats(2, 1, 0, 1));
  Hero("hero", 7, 1);
  StartFighterTurn(*enemy);
  EXPECT_EQ(QueueText(*enemy),
            "1 49 18(0.000) 17(2.500,1.500) 18(0.000) 17(3.500,1.500) 10(3,1) 15 2");
  EXPECT_EQ(CellsText(TheAiOverlay.walkCells),
            "(0,0)(1,0)(2,0)(0,1)(1,1)(2,1)(3,1)(0,2)(1,2)(2,2)");
  EXPECT_EQ(enemy->mapx, 1);  // the occupation follows as the queue reaches command 10
  EXPECT_EQ(TheEnemyTurn.fighterDelay, 0);
}

// An attack that is the last thing done: the enemy moves onto the attack cell at once, stands
// on its centre for the attack's set-up, fills the overlay and sets the driver's delay.
TEST_F(CombatAiBaseTest, TurnQueuesTheAttack) {
  UseMap(6, 3);
  Fighter* enemy = Place("enemy", 0, 1, Stats(1, 1, 0, 0));
  *enemy->x = 40.0f;  // off its cell's centre
  Hero("hero", 2, 1);
  Weapon* claw = Arm(*enemy, "claw", Melee(9));
  StartFighterTurn(*enemy);
  ASSERT_EQ(TheAiContext.bestWeapon, claw);
  EXPECT_EQ(TheAiContext.bestAttackStep, 1);
  EXPECT_EQ(TheEnemyTurn.fighterDelay, kAiFighterDelay);
  // The turn heads from the start position (40, 1.5) towards (1.5, 1.5).
  // Between the overlay's 50 51 and the hand-over 52, the controller's attack (weapon 500's
  // sequence: a turn, the rifle's animation, a wait and the event).
  EXPECT_EQ(
      QueueText(*enemy),
      "1 49 18(3.142) 17(1.500,1.500) 15 10(1,1) 50 51 5 18(0.000) 20:attack_rifle 22 31 6 52 "
      "10(1,1) 15 2");
  EXPECT_EQ(Attacks(), std::vector<std::string>{"claw 1,1->2,1"});
  EXPECT_EQ(enemy->mapx, 1);
  EXPECT_EQ(*enemy->x, 40.0f);  // put back after the set-up
  EXPECT_EQ(TheAiOverlay.targetCol, 2);
  EXPECT_EQ(CellsText(TheAiOverlay.ownCells), "(1,1)");
  EXPECT_EQ(TheAiOverlay.attackCells.size(), 8u);
  ASSERT_EQ(TheAiOverlay.effectCells.size(), 1u);
  EXPECT_EQ(TheAiOverlay.effectCells[0].col, 2);
}

}  // namespace

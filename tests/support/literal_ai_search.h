// The combat AI's move search and path distance written out as their rules state them, for
// comparing the engine's against (tests) and timing beside it (bench): every move sequence
// within the budget is searched and valued, and the path distance's queue takes every allowed
// step and skips visited positions only when it takes them out. Header-only, so the benchmark
// can use it without the test library.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "main/gameobj/actor/combat_ai.h"
#include "main/gameobj/actor/fighter.h"

namespace literal_ai {

constexpr int32_t kCol[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
constexpr int32_t kRow[8] = {-1, -1, -1, 0, 1, 1, 1, 0};

// Fighter::AiSearchMoves as stated: no merging; the path bound of 32 cells as the engine's.
inline void SearchMoves(Fighter& f, int32_t depth, int32_t col, int32_t row, int32_t value,
                        int32_t step, int32_t tileCol, int32_t tileRow, float budget,
                        GameObject* weapon) {
  if (budget < 0.0f || depth >= kAiPathCells) return;
  TheAiContext.searchPath[depth] = {col, row};
  f.MoveToCell(col, row);
  f.AiEvaluateCell(depth, col, row, &value, &step, &tileCol, &tileRow, &weapon);
  if (f.CanMove() == 0) return;
  uint8_t mask = f.GetMoveDirections(col, row);
  for (int32_t k = 0; k < 8; ++k) {
    if ((mask & (1u << k)) == 0) continue;
    bool diagonal = kCol[k] != 0 && kRow[k] != 0;
    SearchMoves(f, depth + 1, col + kCol[k], row + kRow[k], value, step, tileCol, tileRow,
                budget - (diagonal ? 1.5f : 1.0f), weapon);
  }
}

// SearchFighterTurn with the literal search; memoise = false also values every path distance
// afresh.
inline bool SearchFighterTurn(Fighter& f, bool memoise = false) {
  AiContext& ai = TheAiContext;
  const int32_t col = f.mapx, row = f.mapy;
  ai.bestScore = INT_MIN;
  ai.bestPathLength = 0;
  ai.bestWeapon = nullptr;
  {
    AiPlanningScope planning(memoise);
    SearchMoves(f, 0, col, row, 0, 0, 0, 0, float(*f.walk_range), nullptr);
  }
  f.MoveToCell(col, row);
  return ai.bestScore != INT_MIN;
}

// AiPathDistance as stated, with a queue that grows as it must.
inline float PathDistance(Fighter& f, int32_t fromCol, int32_t fromRow, int32_t toCol,
                          int32_t toRow) {
  struct Entry {
    int32_t col, row;
    float distance;
  };
  const CombatMap* map = CurrentCombatMap();
  int32_t width = map != nullptr ? map->width : 0, height = map != nullptr ? map->height : 0;
  std::vector<uint8_t> visited(size_t(width) * size_t(height), 0);
  int32_t s = int32_t(std::sqrt(double(*f.charSize > 1 ? *f.charSize : 1)));
  constexpr int32_t kStraight[4] = {1, 3, 5, 7}, kDiagonal[4] = {0, 2, 4, 6};
  std::vector<Entry> queue{{fromCol, fromRow, 0.0f}};
  for (size_t at = 0; at < queue.size(); ++at) {
    Entry e = queue[at];
    bool inGrid = e.col >= 0 && e.row >= 0 && e.col < width && e.row < height;
    if (inGrid && visited[size_t(e.row) * size_t(width) + size_t(e.col)] != 0) continue;
    if (toCol >= e.col - 1 && toCol <= e.col + s && toRow >= e.row - 1 && toRow <= e.row + s)
      return e.distance;
    uint8_t mask = f.GetMoveDirections(e.col, e.row);
    for (int32_t k : kStraight)
      if ((mask & (1u << k)) != 0)
        queue.push_back({e.col + kCol[k], e.row + kRow[k], e.distance + 1.0f});
    for (int32_t k : kDiagonal)
      if ((mask & (1u << k)) != 0)
        queue.push_back({e.col + kCol[k], e.row + kRow[k], e.distance + 1.5f});
    if (inGrid) visited[size_t(e.row) * size_t(width) + size_t(e.col)] = 1;
  }
  return -1.0f;
}

// Fighter::GetWalkRangeCells as stated: the flood without a visited test.
inline void WalkRangeFlood(Fighter& f, int32_t col, int32_t row, float budget,
                           std::vector<uint8_t>& marks) {
  if (budget < 0.0f) return;
  const CombatMap* map = CurrentCombatMap();
  CellPoint cells[kFighterMostCells];
  int32_t count = f.CoveredCells(col, row, cells);
  for (int32_t i = 0; i < count; ++i)
    if (map->InGrid(cells[i].col, cells[i].row))
      marks[size_t(cells[i].row) * size_t(map->width) + size_t(cells[i].col)] = 1;
  if (f.CanMove() == 0) return;
  uint8_t mask = f.GetMoveDirections(col, row);
  for (int32_t k = 0; k < 8; ++k)
    if ((mask & (1u << k)) != 0)
      WalkRangeFlood(f, col + kCol[k], row + kRow[k],
                     budget - (kCol[k] != 0 && kRow[k] != 0 ? 1.5f : 1.0f), marks);
}

inline std::vector<CellPoint> WalkRangeCells(Fighter& f, int32_t col, int32_t row) {
  const CombatMap* map = CurrentCombatMap();
  std::vector<uint8_t> marks(size_t(map->width) * size_t(map->height), 0);
  WalkRangeFlood(f, col, row, float(*f.walk_range), marks);
  std::vector<CellPoint> out;
  for (int32_t r = 0; r < map->height; ++r)
    for (int32_t c = 0; c < map->width; ++c)
      if (marks[size_t(r) * size_t(map->width) + size_t(c)] != 0) out.push_back({c, r});
  return out;
}

}  // namespace literal_ai

// The combat map's searches: the cheapest path between two cells and the reach flood.
//
// Both are defined by a recursion over every path within the budget, which takes time
// exponential in the budget. They are computed here in polynomial time with the same results:
// the budget left is carried along each path by the same single-precision subtractions, and
// since a subtraction never lets a smaller budget overtake a larger one, the best budget left
// at a cell is reached by extending a best budget at a neighbour (a flood that always expands
// the cell with the most left). The path itself is the one the recursion would keep: the
// first in the neighbour order among those leaving the most, found by the same depth-first
// walk, pruned by the least budget from which the target can still be reached with that most.
#include <algorithm>
#include <cmath>
#include <limits>

#include "main/gameobj/actor/combat_map.h"

namespace {

// The neighbour order of both searches.
constexpr int32_t kStepCol[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
constexpr int32_t kStepRow[8] = {-1, -1, -1, 0, 0, 1, 1, 1};

constexpr float kUnreached = -std::numeric_limits<float>::infinity();
constexpr float kUnreachable = std::numeric_limits<float>::infinity();
// Paths hold at most 100 cells, whose cost stays below 150: a larger budget is searched as
// this one and the cost taken from the budget given, keeping the subtractions exact enough.
constexpr float kLargestSearchBudget = 1000.0f;
// The pruned walk backtracks only where roundings make two budgets equal; far beyond what any
// grid needs, it gives up rather than run on.
constexpr int64_t kSearchWorkLimit = int64_t(1) << 22;

float StepCost(int32_t k) {
  return kStepCol[k] != 0 && kStepRow[k] != 0 ? kDiagonalStepCost : kOrthogonalStepCost;
}

// The least budget r with r - cost >= need, in single precision.
float LeastBudgetFor(float need, float cost) {
  if (!(need < kUnreachable)) return kUnreachable;
  float r = need + cost;
  for (int32_t i = 0; i < 64 && !(r - cost >= need); ++i) r = std::nextafter(r, kUnreachable);
  for (int32_t i = 0; i < 64; ++i) {
    float lower = std::nextafter(r, kUnreached);
    if (!(lower - cost >= need)) break;
    r = lower;
  }
  return r;
}

}  // namespace

bool CombatMap::IsPassable(int32_t col, int32_t row, int32_t flags) const {
  if (!InGrid(col, row)) return false;
  int32_t i = Index(col, row);
  const CombatMapCell& cell = cells[size_t(i)];
  if ((cell.flags & kCellUsable) == 0 || visited[size_t(i)] != 0) return false;
  return (flags & 1) == 0 || cell.occupant == nullptr;
}

void CombatMap::FloodBudget(int32_t start, int32_t target, int32_t flags, float budget) {
  searchLeft.assign(size_t(cellCount), kUnreached);
  searchSteps.assign(size_t(cellCount), 0);
  searchHeap.clear();
  searchLeft[size_t(start)] = budget;
  searchHeap.push_back({budget, start});
  while (!searchHeap.empty()) {
    std::pop_heap(searchHeap.begin(), searchHeap.end());
    auto [left, cell] = searchHeap.back();
    searchHeap.pop_back();
    if (left != searchLeft[size_t(cell)] || cell == target) continue;
    int32_t col = cell % width, row = cell / width;
    for (int32_t k = 0; k < 8; ++k) {
      int32_t nextCol = col + kStepCol[k], nextRow = row + kStepRow[k];
      if (!IsPassable(nextCol, nextRow, flags)) continue;
      int32_t next = Index(nextCol, nextRow);
      if (target >= 0 && next == start) continue;  // the path search never re-enters its start
      float after = left - StepCost(k);
      if (!(after >= 0.0f) || !(after > searchLeft[size_t(next)])) continue;
      searchLeft[size_t(next)] = after;
      searchSteps[size_t(next)] = searchSteps[size_t(cell)] + 1;
      searchHeap.push_back({after, next});
      std::push_heap(searchHeap.begin(), searchHeap.end());
    }
  }
}

// searchNeed: the least budget at a cell from which the target is still reached with the most
// the flood found there, over paths that neither re-enter the start nor pass the target.
void CombatMap::FloodNeed(int32_t start, int32_t target, int32_t flags) {
  searchNeed.assign(size_t(cellCount), kUnreachable);
  searchHeap.clear();
  searchNeed[size_t(target)] = searchLeft[size_t(target)];
  searchHeap.push_back({-searchNeed[size_t(target)], target});
  while (!searchHeap.empty()) {
    std::pop_heap(searchHeap.begin(), searchHeap.end());
    auto [negated, cell] = searchHeap.back();
    searchHeap.pop_back();
    if (-negated != searchNeed[size_t(cell)] || cell == start) continue;
    int32_t col = cell % width, row = cell / width;
    for (int32_t k = 0; k < 8; ++k) {
      int32_t fromCol = col - kStepCol[k], fromRow = row - kStepRow[k];
      if (!InGrid(fromCol, fromRow)) continue;
      int32_t from = Index(fromCol, fromRow);
      if (from == target || searchLeft[size_t(from)] < 0.0f) continue;
      if (from != start && !IsPassable(fromCol, fromRow, flags)) continue;
      float need = LeastBudgetFor(searchNeed[size_t(cell)], StepCost(k));
      if (need > searchLeft[size_t(from)] || !(need < searchNeed[size_t(from)])) continue;
      searchNeed[size_t(from)] = need;
      searchHeap.push_back({-need, from});
      std::push_heap(searchHeap.begin(), searchHeap.end());
    }
  }
}

void CombatMap::SearchStep(int32_t col, int32_t row, int32_t target, int32_t flags, float left,
                           int32_t depth) {
  if (++searchWork > kSearchWorkLimit) searchDone = true;
  if (searchDone || left < 0.0f || left <= bestRemaining) return;
  int32_t cell = Index(col, row);
  if (left < searchNeed[size_t(cell)]) return;
  visited[size_t(cell)] = 1;
  path[depth] = {col, row};
  if (cell == target) {
    std::copy(path, path + depth + 1, bestPath);
    bestRemaining = left;
    bestLength = depth + 1;
    searchDone = true;  // nothing leaves more, and later paths must leave strictly more
  } else if (depth + 1 < kCombatPathCells) {
    for (int32_t k = 0; k < 8 && !searchDone; ++k) {
      int32_t nextCol = col + kStepCol[k], nextRow = row + kStepRow[k];
      if (IsPassable(nextCol, nextRow, flags))
        SearchStep(nextCol, nextRow, target, flags, left - StepCost(k), depth + 1);
    }
  }
  visited[size_t(cell)] = 0;
}

float CombatMap::FindPath(int32_t fromCol, int32_t fromRow, int32_t toCol, int32_t toRow,
                          int32_t flags, float budget) {
  bestLength = -1;
  if (!InGrid(fromCol, fromRow) || !InGrid(toCol, toRow)) return budget;
  bestRemaining = -1.0f;
  std::fill(visited.begin(), visited.end(), 0);
  if (IsPassable(toCol, toRow, flags) && budget >= 0.0f && budget > bestRemaining) {
    float searched = std::min(budget, kLargestSearchBudget);
    int32_t start = Index(fromCol, fromRow), target = Index(toCol, toRow);
    FloodBudget(start, target, flags, searched);
    // Every path that leaves the most has as many steps as the one the flood found; one that
    // does not fit the path arrays is not taken.
    if (searchLeft[size_t(target)] >= 0.0f && searchSteps[size_t(target)] < kCombatPathCells) {
      FloodNeed(start, target, flags);
      searchWork = 0;
      searchDone = false;
      SearchStep(fromCol, fromRow, target, flags, searched, 0);
      if (bestRemaining >= 0.0f && searched != budget)
        bestRemaining = budget - (searched - bestRemaining);
    }
  }
  if (bestRemaining < 0.0f) {
    bestLength = -1;
    return budget;
  }
  return bestRemaining;
}

void CombatMap::ComputeReach(int32_t col, int32_t row, int32_t flags, float budget) {
  std::fill(reach.begin(), reach.end(), 0);
  if (!InGrid(col, row) || !(budget >= 0.0f)) return;
  FloodBudget(Index(col, row), -1, flags, budget);
  for (int32_t i = 0; i < cellCount; ++i) reach[size_t(i)] = searchLeft[size_t(i)] >= 0.0f;
}

void CombatMap::ListReachCells(std::vector<CellPoint>& out) const {
  out.clear();
  for (int32_t row = 0; row < height; ++row)
    for (int32_t col = 0; col < width; ++col)
      if (reach[size_t(Index(col, row))] != 0) out.push_back({col, row});
}

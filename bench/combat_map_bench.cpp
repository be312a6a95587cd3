// The combat map's searches beside the literal recursions that define them, on an open 30 x 30
// grid from its middle: the cheapest path to a target three cells away and to a walled-in
// target (every path within the budget is tried), and the reach flood, at walking budgets of
// 4 to 10. The recursions grow about fourfold per unit of budget; ours stay flat.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "main/gameobj/actor/combat_map.h"

namespace {

constexpr int32_t kSide = 30;
constexpr int32_t kCol[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
constexpr int32_t kRow[8] = {-1, -1, -1, 0, 0, 1, 1, 1};

float Cost(int32_t k) { return kCol[k] != 0 && kRow[k] != 0 ? 1.51f : 1.0f; }

// The recursions as the combat map's rules state them.
struct Literal {
  const CombatMap& map;
  std::vector<uint8_t> visited, reach;
  float best = -1.0f;
  int32_t targetCol = 0, targetRow = 0;

  explicit Literal(const CombatMap& m)
      : map(m), visited(size_t(m.cellCount)), reach(size_t(m.cellCount)) {}
  bool Passable(int32_t c, int32_t r) const {
    return map.IsUsable(c, r) && visited[size_t(r * kSide + c)] == 0;
  }
  void Step(int32_t c, int32_t r, float b) {
    if (b < 0.0f || b <= best) return;
    visited[size_t(r * kSide + c)] = 1;
    if (c == targetCol && r == targetRow) {
      best = b;
    } else {
      for (int32_t k = 0; k < 8; ++k)
        if (Passable(c + kCol[k], r + kRow[k])) Step(c + kCol[k], r + kRow[k], b - Cost(k));
    }
    visited[size_t(r * kSide + c)] = 0;
  }
  float FindPath(int32_t tc, int32_t tr, float budget) {
    best = -1.0f;
    targetCol = tc;
    targetRow = tr;
    Step(kSide / 2, kSide / 2, budget);
    return best;
  }
  void Flood(int32_t c, int32_t r, float b) {
    if (b < 0.0f) return;
    reach[size_t(r * kSide + c)] = 1;
    for (int32_t k = 0; k < 8; ++k)
      if (Passable(c + kCol[k], r + kRow[k])) Flood(c + kCol[k], r + kRow[k], b - Cost(k));
  }
};

CombatMap& OpenMap() {
  static CombatMap map;
  if (map.cellCount == 0) {
    map.MakeDefault(kSide, kSide);
    // Walls round (25, 25): a target that is passable but cannot be reached.
    for (int32_t dc = -1; dc <= 1; ++dc)
      for (int32_t dr = -1; dr <= 1; ++dr)
        if (dc != 0 || dr != 0) map.CellAt(25 + dc, 25 + dr)->flags = 0;
  }
  return map;
}

void PathOurs(benchmark::State& state, int32_t targetCol) {
  CombatMap& map = OpenMap();
  float budget = float(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(map.FindPath(kSide / 2, kSide / 2, targetCol, targetCol, 0, budget));
}
void PathLiteral(benchmark::State& state, int32_t targetCol) {
  Literal literal(OpenMap());
  float budget = float(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(literal.FindPath(targetCol, targetCol, budget));
}

void BM_PathNearOurs(benchmark::State& state) { PathOurs(state, kSide / 2 + 3); }
void BM_PathNearLiteral(benchmark::State& state) { PathLiteral(state, kSide / 2 + 3); }
void BM_PathWalledOurs(benchmark::State& state) { PathOurs(state, 25); }
void BM_PathWalledLiteral(benchmark::State& state) { PathLiteral(state, 25); }

void BM_ReachOurs(benchmark::State& state) {
  CombatMap& map = OpenMap();
  float budget = float(state.range(0));
  for (auto _ : state) {
    map.ComputeReach(kSide / 2, kSide / 2, 0, budget);
    benchmark::DoNotOptimize(map.reach.data());
  }
}
void BM_ReachLiteral(benchmark::State& state) {
  Literal literal(OpenMap());
  float budget = float(state.range(0));
  for (auto _ : state) {
    std::fill(literal.reach.begin(), literal.reach.end(), 0);
    literal.Flood(kSide / 2, kSide / 2, budget);
    benchmark::DoNotOptimize(literal.reach.data());
  }
}

BENCHMARK(BM_PathNearOurs)->DenseRange(4, 10, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PathNearLiteral)->DenseRange(4, 10, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PathWalledOurs)->DenseRange(4, 10, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PathWalledLiteral)->DenseRange(4, 10, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReachOurs)->DenseRange(4, 8, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReachLiteral)->DenseRange(4, 8, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// The walk-map path finder on a seeded 300 x 300 map with 25 % walls, for 200 seeded pairs of
// walkable start and target cells, beside a plain A* written here (binary heap, per-cell arrays,
// the same step costs of 5 and 7 and the same heuristic, searching from the target as ours
// does) and beside the original's layout of the search (one allocation per node, a sorted
// singly linked open list; tests/support/literal_path_search.h). Before timing, the costs both
// searches find for every pair are compared and printed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "main/gameobj/actor/pathfinder.h"
#include "tests/support/literal_path_search.h"

namespace {

constexpr int32_t kSide = 300;
constexpr int32_t kWallPercent = 25;
constexpr int32_t kPairs = 200;
// Walk-map units along one cell's side. Pairs hold cell indices, and Centre turns them into the
// map units that FindPath takes.
constexpr int32_t kCell = kDefaultWalkCellSize;

struct Pair {
  int32_t fromX, fromY, toX, toY;  // cells
};

// One map and one pair list serve the cost table and the three benchmarks, so their figures
// describe the same searches.
struct World {
  std::unique_ptr<Pathfinder> map;
  std::vector<Pair> pairs;
};

// Built on the first call and kept for the whole run. The walls and then the pairs come from one
// generator, so adding or reordering a draw changes the scene and makes earlier figures
// incomparable.
World& TheWorld() {
  static World world = [] {
    World made;
    std::mt19937 random(300300);
    std::string bytes;
    // Appends the low `count` bytes of a value, lowest first: put(300, 4) gives 2C 01 00 00.
    auto put = [&bytes](uint32_t value, int count) {
      for (int i = 0; i < count; ++i) bytes.push_back(char((value >> (8 * i)) & 0xFF));
    };
    // The map image is two 4-byte side lengths, then 3 bytes per cell in row order: 8 + 90000 x 3
    // = 270008 bytes.
    put(kSide, 4);
    put(kSide, 4);
    std::vector<bool> open(size_t(kSide) * kSide);
    for (int32_t i = 0; i < kSide * kSide; ++i) {
      open[size_t(i)] = int32_t(random() % 100) >= kWallPercent;
      put(open[size_t(i)] ? 1 : 0, 1);
      put(0, 2);
    }
    made.map = std::make_unique<Pathfinder>("bench.wm", 0, 0);
    made.map->LoadFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    // Draws again until it hits an open cell, so it needs at least one. Nothing checks that the
    // two ends of a pair connect, or that they differ; PrintCosts counts the pairs without a path.
    auto walkableCell = [&]() {
      for (;;) {
        int32_t x = int32_t(random() % kSide), y = int32_t(random() % kSide);
        if (open[size_t(y * kSide + x)]) return std::pair<int32_t, int32_t>(x, y);
      }
    };
    for (int32_t i = 0; i < kPairs; ++i) {
      auto [fx, fy] = walkableCell();
      auto [tx, ty] = walkableCell();
      made.pairs.push_back({fx, fy, tx, ty});
    }
    return made;
  }();
  return world;
}

int32_t Centre(int32_t cell) { return cell * kCell + kCell / 2; }

// A* as a textbook has it: a binary heap with stale entries skipped, g, parent and closed per
// cell (reset lazily by a search number), from the target to the start.
class PlainAStar {
 public:
  // Keeps a reference, so the map must outlive this object, and sizes the arrays once, so the grid
  // must not grow afterwards.
  explicit PlainAStar(const Pathfinder& map)
      : map_(map),
        g_(map.grid.size()),
        parent_(map.grid.size()),
        seen_(map.grid.size(), 0),
        closed_(map.grid.size(), 0) {}

  // The cost of the path found, or -1.
  int32_t Find(const Pair& pair) {
    // A new number makes the marks of earlier searches stale without clearing the arrays. It is
    // raised before use because 0 is the arrays' initial value.
    ++search_;
    const int32_t stride = map_.stride;
    const int32_t start = map_.CellIndex(pair.fromX, pair.fromY);
    const int32_t target = map_.CellIndex(pair.toX, pair.toY);
    // Clockwise from the upper left. The order must match `costs`: even places are diagonals (7),
    // odd places straight steps (5). Neighbours are not bounds-checked, so the search relies on
    // unwalkable cells around the map's edge.
    const int32_t offsets[8] = {-stride - 1, -stride, -stride + 1, 1,
                                stride + 1,  stride,  stride - 1,  -1};
    const int32_t costs[8] = {7, 5, 7, 5, 7, 5, 7, 5};
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> heap;
    Visit(target, 0, -1);
    heap.push({Heuristic(target, pair), 0, target});
    while (!heap.empty()) {
      Entry entry = heap.top();
      heap.pop();
      // A cell is pushed again when a cheaper way to it turns up, and the old entry stays in the
      // heap. If a cell was pushed at g 14 and then at 12, the entry with 14 no longer matches g_
      // and is dropped.
      if (closed_[size_t(entry.cell)] == search_ || entry.g != g_[size_t(entry.cell)]) continue;
      closed_[size_t(entry.cell)] = search_;
      // The estimate falls by at most 2 on a step costing 5 or 7, so a cell's g is final when it
      // is first taken out, and this is the least cost.
      if (entry.cell == start) return entry.g;
      for (int k = 0; k < 8; ++k) {
        const int32_t next = entry.cell + offsets[k];
        if (!map_.grid[size_t(next)].Walkable()) continue;
        const int32_t g = entry.g + costs[k];
        if (seen_[size_t(next)] == search_ && g >= g_[size_t(next)]) continue;
        Visit(next, g, entry.cell);
        heap.push({g + Heuristic(next, pair), g, next});
      }
    }
    return -1;
  }

 private:
  struct Entry {
    int32_t f, g, cell;
    // With std::greater the smallest f comes out first. On equal f the larger g wins, being nearer
    // the start, and then the lower cell index, which keeps the order repeatable.
    bool operator>(const Entry& other) const {
      return f != other.f ? f > other.f : g != other.g ? g < other.g : cell > other.cell;
    }
  };
  // Straight-line distance in cells, rounded down; the 1 taken off each axis is the grid's border.
  // It stays below the real cost: 3 across and 4 down gives 5, while the cheapest walk is 3 x 7 +
  // 5 = 26.
  int32_t Heuristic(int32_t cell, const Pair& pair) const {
    const int64_t dx = cell % map_.stride - 1 - pair.fromX,
                  dy = cell / map_.stride - 1 - pair.fromY;
    return int32_t(std::sqrt(double(dx * dx + dy * dy)));
  }
  void Visit(int32_t cell, int32_t g, int32_t parent) {
    seen_[size_t(cell)] = search_;
    g_[size_t(cell)] = g;
    parent_[size_t(cell)] = parent;
  }

  const Pathfinder& map_;
  // An entry here means something only where seen_ holds the current search number.
  std::vector<int32_t> g_, parent_;
  std::vector<uint32_t> seen_, closed_;
  uint32_t search_ = 0;
};

// The path stays in the map, where OurCost reads it, so read it before searching again.
bool OursFind(Pathfinder& map, const Pair& pair) {
  return map.FindPath(Centre(pair.fromX), Centre(pair.fromY), Centre(pair.toX), Centre(pair.toY),
                      5);
}

// The cost of the steps of our last path (its g may be lower: descendants improved by 1).
int32_t OurCost(const Pathfinder& map) {
  // Diagonal steps change both x and y. Two diagonals and one straight step give 19; a path of a
  // single node gives 0.
  int32_t cost = 0;
  for (const PathNode* node = map.Result(); node != nullptr && map.Parent(*node) != nullptr;
       node = map.Parent(*node)) {
    const PathNode* next = map.Parent(*node);
    cost += (next->x != node->x && next->y != node->y) ? 7 : 5;
  }
  return cost;
}

void PrintCosts() {
  World& world = TheWorld();
  PlainAStar plain(*world.map);
  int32_t bothFound = 0, neither = 0, disagree = 0, cheaper = 0, dearer = 0, worst = 0;
  int64_t ourTotal = 0, plainTotal = 0, ourNodes = 0;
  std::printf("pair  from      target     ours  plain\n");
  for (int32_t i = 0; i < kPairs; ++i) {
    const Pair& pair = world.pairs[size_t(i)];
    const bool found = OursFind(*world.map, pair);
    const int32_t plainCost = plain.Find(pair);
    ourNodes += world.map->NodeCount();
    const int32_t ourCost = found ? OurCost(*world.map) : -1;
    if (i < 12)
      std::printf("%4d  (%3d,%3d) (%3d,%3d) %5d %6d\n", i, pair.fromX, pair.fromY, pair.toX,
                  pair.toY, ourCost, plainCost);
    // Found by one search only. These pairs and those neither solved stay out of the cost totals,
    // but their nodes are already in ourNodes.
    if (found != (plainCost >= 0)) ++disagree;
    if (!found && plainCost < 0) ++neither;
    if (!found || plainCost < 0) continue;
    ++bothFound;
    ourTotal += ourCost;
    plainTotal += plainCost;
    if (ourCost > plainCost) ++dearer;
    if (ourCost < plainCost) ++cheaper;
    worst = std::max(worst, ourCost - plainCost);
  }
  std::printf(
      "%d pairs on %dx%d with %d%% walls: both found %d, neither %d, found by one only %d\n"
      "path costs: ours %lld, plain A* %lld (ours dearer on %d pairs, by at most %d; cheaper "
      "on %d); ours made %lld nodes in all\n\n",
      kPairs, kSide, kSide, kWallPercent, bothFound, neither, disagree, (long long)ourTotal,
      (long long)plainTotal, dearer, worst, cheaper, (long long)ourNodes);
}

// One iteration runs all 200 pairs, so the reported time is per batch; the item rate is per pair.
void BM_Pathfinder(benchmark::State& state) {
  World& world = TheWorld();
  for (auto _ : state)
    for (const Pair& pair : world.pairs) benchmark::DoNotOptimize(OursFind(*world.map, pair));
  state.SetItemsProcessed(state.iterations() * kPairs);
}
BENCHMARK(BM_Pathfinder)->Unit(benchmark::kMillisecond);

void BM_PlainAStar(benchmark::State& state) {
  World& world = TheWorld();
  // Made outside the timed loop, so allocating its arrays is not measured.
  PlainAStar plain(*world.map);
  for (auto _ : state)
    for (const Pair& pair : world.pairs) benchmark::DoNotOptimize(plain.Find(pair));
  state.SetItemsProcessed(state.iterations() * kPairs);
}
BENCHMARK(BM_PlainAStar)->Unit(benchmark::kMillisecond);

void BM_OriginalLayout(benchmark::State& state) {
  World& world = TheWorld();
  LiteralPathSearch literal(*world.map);
  for (auto _ : state)
    for (const Pair& pair : world.pairs)
      benchmark::DoNotOptimize(literal.FindPath(Centre(pair.fromX), Centre(pair.fromY),
                                                Centre(pair.toX), Centre(pair.toY), 5));
  state.SetItemsProcessed(state.iterations() * kPairs);
}
BENCHMARK(BM_OriginalLayout)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Runs before the benchmarks, which also builds the shared world outside their timing.
  PrintCosts();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// Sterta's allocation and release beside malloc/free, with 1,000, 50,000 and 200,000 blocks
// live. Two patterns: a pair (one block allocated and freed at once, among the live ones) and
// churn (the oldest live block freed and a new one allocated, so addresses keep moving).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "core/rdzen/sterta.h"

namespace {

size_t SizeAt(size_t i) { return 16 + (i * 37) % 256; }

struct StertaHeap {
  static void* Alloc(size_t size) { return Sterta::Alloc(size); }
  static void Free(void* p) { Sterta::Free(p); }
};

struct MallocHeap {
  static void* Alloc(size_t size) { return malloc(size); }
  static void Free(void* p) { free(p); }
};

template <typename Heap>
std::vector<void*> MakeLive(size_t count) {
  std::vector<void*> live(count);
  for (size_t i = 0; i < count; ++i) live[i] = Heap::Alloc(SizeAt(i));
  return live;
}

template <typename Heap>
void Pair(benchmark::State& state) {
  std::vector<void*> live = MakeLive<Heap>(size_t(state.range(0)));
  size_t i = 0;
  for (auto _ : state) {
    void* p = Heap::Alloc(SizeAt(i++));
    benchmark::DoNotOptimize(p);
    Heap::Free(p);
  }
  for (void* p : live) Heap::Free(p);
}

template <typename Heap>
void Churn(benchmark::State& state) {
  std::vector<void*> live = MakeLive<Heap>(size_t(state.range(0)));
  size_t oldest = 0, i = live.size();
  for (auto _ : state) {
    Heap::Free(live[oldest]);
    live[oldest] = Heap::Alloc(SizeAt(i++));
    benchmark::DoNotOptimize(live[oldest]);
    if (++oldest == live.size()) oldest = 0;
  }
  for (void* p : live) Heap::Free(p);
}

void LiveCounts(benchmark::internal::Benchmark* b) {
  for (int64_t count : {1000, 50000, 200000}) b->Arg(count);
}

BENCHMARK(Pair<StertaHeap>)->Name("Pair/Sterta")->Apply(LiveCounts);
BENCHMARK(Pair<MallocHeap>)->Name("Pair/malloc")->Apply(LiveCounts);
BENCHMARK(Churn<StertaHeap>)->Name("Churn/Sterta")->Apply(LiveCounts);
BENCHMARK(Churn<MallocHeap>)->Name("Churn/malloc")->Apply(LiveCounts);

}  // namespace

BENCHMARK_MAIN();

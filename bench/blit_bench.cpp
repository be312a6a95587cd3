// Full-screen 16-bit blits and fills beside memcpy and memset of the same 614,400 bytes.
// After the run each of our operations is printed as a ratio to its peer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/gr2d/kanwa/kanwa.h"
#include "core/gr2d/kanwa/spans.h"

namespace {

// Times canvas operations and their plain memory peers on one shared Screen, so they all write to
// the same pixel buffer. The benchmarks run through RatioReporter, which stores each time under
// the benchmark's name, and PrintRatio then looks up pairs by those names. Renaming a benchmark
// function therefore means changing the strings in main too.
constexpr int32_t kWidth = 640, kHeight = 480;
constexpr size_t kBytes = size_t(kWidth) * kHeight * 2;  // 614,400

// The canvas and the image pointer refer to memory owned by the two vectors, so these must not be
// resized, nor the Screen copied, after construction.
struct Screen {
  std::vector<uint16_t> pixels = std::vector<uint16_t>(size_t(kWidth) * kHeight);
  std::vector<uint32_t> imageBlock;
  KanwaImage* image;
  Kanwa canvas;

  Screen() {
    KanwaPixelFormat f;
    // Two bytes per pixel, then a shift and width for each channel: 5 bits at 11, 6 at 5 and 5 at
    // 0.
    f.SetLayout(2, 11, 5, 5, 6, 0, 5);
    canvas.Reset();
    canvas.Attach(pixels.data(), kWidth, kHeight, kWidth * 2, f);
    imageBlock.assign(size_t(KanwaImage::BlockBytes(kWidth, kHeight, 2)) / 4, 0);
    image = reinterpret_cast<KanwaImage*>(imageBlock.data());
    *image = {kWidth, kHeight, 2, 0xF81F};
    // Key runs are 7 pixels in every 28 and carry on across row ends. As 640 is not a multiple of
    // 28, they move 4 columns right on each row: the first full run starts at column 0 in row 0
    // and at column 4 in row 1.
    auto* p = reinterpret_cast<uint16_t*>(image->Pixels());
    // About a quarter of the pixels are the key, in runs as sprites have them.
    for (size_t i = 0; i < size_t(kWidth) * kHeight; ++i)
      p[i] = (i / 7) % 4 == 0 ? 0xF81F : uint16_t(i * 2654435761u >> 16);
  }
};

Screen& TheScreen() {
  static Screen screen;
  return screen;
}

void Memcpy(benchmark::State& state) {
  Screen& s = TheScreen();
  for (auto _ : state) {
    memcpy(s.pixels.data(), s.image->Pixels(), kBytes);
    // Makes the compiler treat the written pixels as used, so it can't drop the repeated copies.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

void Memset(benchmark::State& state) {
  Screen& s = TheScreen();
  for (auto _ : state) {
    memset(s.pixels.data(), 0x5A, kBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

void PutImageOpaque(benchmark::State& state) {
  Screen& s = TheScreen();
  for (auto _ : state) {
    s.canvas.PutImage(0, 0, s.image);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

void PutImageKeyed(benchmark::State& state) {
  Screen& s = TheScreen();
  for (auto _ : state) {
    s.canvas.PutImageKeyed(0, 0, s.image);
    benchmark::ClobberMemory();
  }
  // Counts the whole frame, key pixels included, so the rate is comparable with Memcpy's.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

void FillRect(benchmark::State& state) {
  Screen& s = TheScreen();
  for (auto _ : state) {
    s.canvas.FillRect(0, 0, kWidth, kHeight, 0x1234);  // not byte-repeating: no memset
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

void FillSpanRows(benchmark::State& state) {
  Screen& s = TheScreen();
  for (auto _ : state) {
    for (int32_t y = 0; y < kHeight; ++y)
      FillSpan16(s.pixels.data() + size_t(y) * kWidth, kWidth, 0x1234);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

BENCHMARK(Memcpy);
BENCHMARK(PutImageOpaque);
BENCHMARK(PutImageKeyed);
BENCHMARK(Memset);
BENCHMARK(FillRect);
BENCHMARK(FillSpanRows);

// Console output as usual, keeping each benchmark's time for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Keeps only iteration runs, leaving out aggregates such as means; with repetitions, the last
  // one replaces the earlier times.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration)
        times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

// Prints nothing if either time is absent, as when a filter left that benchmark out, or if the
// peer's time is zero. With 90 for ours and 60 for the peer it prints 1.50x, meaning slower.
void PrintRatio(const RatioReporter& r, const char* ours, const char* peer) {
  auto a = r.times.find(ours), b = r.times.find(peer);
  if (a == r.times.end() || b == r.times.end() || b->second <= 0) return;
  printf("%-16s / %-8s = %.2fx\n", ours, peer, a->second / b->second);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printf("\nTime against the peer of the same %zu bytes (1.00x = as fast):\n", kBytes);
  PrintRatio(reporter, "PutImageOpaque", "Memcpy");
  PrintRatio(reporter, "PutImageKeyed", "Memcpy");
  PrintRatio(reporter, "FillRect", "Memset");
  PrintRatio(reporter, "FillSpanRows", "Memset");
  benchmark::Shutdown();
  return 0;
}

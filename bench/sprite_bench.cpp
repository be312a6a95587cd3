// 200 sprites of 48x32 drawn into a 640x480 view on the software path (as many pixels as the
// whole frame), keyed raw, opaque raw and run-length, beside memcpy of the frame's 614,400 bytes
// and beside two peers with the same clipping: a plain select loop per row for keyed pixels and
// a memcpy per row for opaque ones. Each peer is checked to give our frame before the run; after
// it each case is printed as a ratio to its peer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "main/bitmapengine/sprite.h"

namespace {

constexpr int32_t kWidth = 640, kHeight = 480;
constexpr size_t kBytes = size_t(kWidth) * kHeight * 2;
constexpr int32_t kSprites = 200, kSpriteWidth = 48, kSpriteHeight = 32;
constexpr uint16_t kKey = 0xF81F;

void Put16(std::vector<uint8_t>& block, uint16_t v) {
  block.push_back(uint8_t(v));
  block.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& block, uint32_t v) {
  Put16(block, uint16_t(v));
  Put16(block, uint16_t(v >> 16));
}

// About a quarter of the pixels are the key, in runs as sprites have them.
uint16_t PixelAt(int32_t x, int32_t y) {
  if ((x / 6 + y / 4) % 4 == 0) return kKey;
  return uint16_t((x * 2654435761u + y * 40503u) >> 16) | 1;
}

std::vector<uint8_t> RawBlock(bool opaque) {
  std::vector<uint8_t> b = {'s', 'p', 'r', '1'};
  Put32(b, 0);
  Put32(b, 1);
  Put32(b, 20);
  Put32(b, uint32_t(kSpriteWidth) | 0x8000 | uint32_t(kSpriteHeight) << 16);
  Put16(b, kKey);
  Put16(b, opaque ? 1 : 0);
  for (int32_t y = 0; y < kSpriteHeight; ++y)
    for (int32_t x = 0; x < kSpriteWidth; ++x) Put16(b, PixelAt(x, y));
  return b;
}

std::vector<uint8_t> RunLengthBlock() {
  std::vector<uint8_t> b = {'s', 'p', 'r', '1'};
  Put32(b, 0);
  Put32(b, 1);
  Put32(b, 20);
  Put32(b, uint32_t(kSpriteWidth) | uint32_t(kSpriteHeight) << 16);
  for (int32_t y = 0; y < kSpriteHeight; ++y) {
    std::vector<uint16_t> codes;
    for (int32_t x = 0; x < kSpriteWidth;) {
      int32_t end = x;
      const bool skip = PixelAt(x, y) == kKey;
      while (end < kSpriteWidth && (PixelAt(end, y) == kKey) == skip) ++end;
      codes.push_back(uint16_t(skip ? end - x : 0xC000 | (end - x)));
      if (!skip)
        for (int32_t k = x; k < end; ++k) codes.push_back(PixelAt(k, y));
      x = end;
    }
    codes.push_back(0);
    Put16(b, uint16_t(codes.size() + 1));
    for (uint16_t c : codes) Put16(b, c);
  }
  return b;
}

struct Scene {
  std::vector<uint16_t> frame = std::vector<uint16_t>(size_t(kWidth) * kHeight);
  std::vector<uint16_t> source = std::vector<uint16_t>(size_t(kWidth) * kHeight, 0x1234);
  std::vector<uint8_t> blocks[3] = {RawBlock(false), RawBlock(true), RunLengthBlock()};
  Sprite sprites[3];
  SpriteView view;
  int32_t x[kSprites], y[kSprites];

  Scene() {
    for (int32_t i = 0; i < 3; ++i) sprites[i].Attach(blocks[i].data(), blocks[i].size(), "bench");
    view.pixels = reinterpret_cast<uint8_t*>(frame.data());
    view.pitch = kWidth * 2;
    view.clipRight = kWidth - 1;
    view.clipBottom = kHeight - 1;
    // A grid with every fifth sprite across an edge, so clipped rows and runs are in the mix.
    for (int32_t i = 0; i < kSprites; ++i) {
      x[i] = (i % 14) * 46 - 12;
      y[i] = (i / 14) * 33 - 8;
    }
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

// The sprite's pixels, as the peers read them.
const uint16_t* SpritePixels(const std::vector<uint8_t>& block) {
  return reinterpret_cast<const uint16_t*>(block.data() + 20 + 4);
}

// The peers: each sprite clipped to the frame, then one loop or one memcpy per visible row.
template <typename Row>
void PeerScene(Scene& s, const uint16_t* pixels, Row row) {
  for (int32_t i = 0; i < kSprites; ++i) {
    const int32_t x0 = std::max(s.x[i], 0), x1 = std::min(s.x[i] + kSpriteWidth, kWidth);
    const int32_t y0 = std::max(s.y[i], 0), y1 = std::min(s.y[i] + kSpriteHeight, kHeight);
    for (int32_t y = y0; y < y1; ++y)
      row(s.frame.data() + size_t(y) * kWidth + x0,
          pixels + size_t(y - s.y[i]) * kSpriteWidth + (x0 - s.x[i]), x1 - x0);
  }
}
void SelectScene(Scene& s) {
  PeerScene(s, SpritePixels(s.blocks[0]), [](uint16_t* to, const uint16_t* from, int32_t n) {
    for (int32_t k = 0; k < n; ++k) to[k] = from[k] == kKey ? to[k] : from[k];
  });
}
void MemcpyRowsScene(Scene& s) {
  PeerScene(s, SpritePixels(s.blocks[1]),
            [](uint16_t* to, const uint16_t* from, int32_t n) { memcpy(to, from, size_t(n) * 2); });
}
void OursScene(Scene& s, int32_t kind) {
  for (int32_t i = 0; i < kSprites; ++i) s.sprites[kind].Blit(s.view, s.x[i], s.y[i], 0);
}

// Each peer draws the frame ours draws, from the same starting frame.
bool SameFrame(Scene& s, int32_t kind, void (*peer)(Scene&)) {
  s.frame = s.source;
  OursScene(s, kind);
  const std::vector<uint16_t> ours = s.frame;
  s.frame = s.source;
  peer(s);
  return ours == s.frame;
}

void Memcpy(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state) {
    memcpy(s.frame.data(), s.source.data(), kBytes);
    benchmark::ClobberMemory();
  }
}

void Sprites(benchmark::State& state, int32_t kind) {
  Scene& s = TheScene();
  for (auto _ : state) {
    OursScene(s, kind);
    benchmark::ClobberMemory();
  }
}
void Peer(benchmark::State& state, void (*peer)(Scene&)) {
  Scene& s = TheScene();
  for (auto _ : state) {
    peer(s);
    benchmark::ClobberMemory();
  }
}
void KeyedRaw(benchmark::State& state) { Sprites(state, 0); }
void OpaqueRaw(benchmark::State& state) { Sprites(state, 1); }
void RunLength(benchmark::State& state) { Sprites(state, 2); }
void SelectLoop(benchmark::State& state) { Peer(state, SelectScene); }
void MemcpyRows(benchmark::State& state) { Peer(state, MemcpyRowsScene); }

BENCHMARK(Memcpy);
BENCHMARK(KeyedRaw);
BENCHMARK(SelectLoop);
BENCHMARK(OpaqueRaw);
BENCHMARK(MemcpyRows);
BENCHMARK(RunLength);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // With repetitions the medians are kept, else each run's time.
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !medians)
        times[run.run_name.function_name] = run.GetAdjustedRealTime();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        if (!medians) times.clear();
        medians = true;
        times[run.run_name.function_name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
  bool medians = false;
};

void PrintRatio(const RatioReporter& r, const char* ours, const char* peer) {
  auto a = r.times.find(ours), b = r.times.find(peer);
  if (a == r.times.end() || b == r.times.end() || b->second <= 0) return;
  printf("%-10s / %-10s = %.2fx\n", ours, peer, a->second / b->second);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Scene& s = TheScene();
  if (!SameFrame(s, 0, SelectScene) || !SameFrame(s, 1, MemcpyRowsScene)) {
    fprintf(stderr, "a peer draws a different frame\n");
    return 1;
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printf("\n%d sprites of %dx%d against memcpy of the %zu-byte frame (1.00x = as fast):\n",
         kSprites, kSpriteWidth, kSpriteHeight, kBytes);
  for (const char* name : {"KeyedRaw", "OpaqueRaw", "RunLength"})
    PrintRatio(reporter, name, "Memcpy");
  PrintRatio(reporter, "KeyedRaw", "SelectLoop");
  PrintRatio(reporter, "OpaqueRaw", "MemcpyRows");
  benchmark::Shutdown();
  return 0;
}

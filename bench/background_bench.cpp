// The background engine's frame costs.
//
// Software path, beside memcpy of the 614,400-byte frame in the same run (ratios printed at
// the end): a 960x600 background of 128x128 tiles drawn full screen at a scroll that moves every
// frame; the same at zoom 1.5 (the clip rectangle into the own buffer, then the stretch over the
// frame); and the scrolled background with 200 keyed 48x32 sprites over it.
//
// GL path, on Mesa's llvmpipe rasterising in the calling thread (LP_NUM_THREADS=0), each frame
// ending with a one-pixel read that waits for its pixels: an empty frame (the peer), the
// background at a still scroll and at a scroll moving one pixel a frame (the ring uploads only
// cells that come into view), the depth pass as the level runs it (the depth picture copied
// into the depth image, then turned into GL depth lines, rebuilt every fifth frame), and the
// GL part alone (the depth image filled once per location).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "core/gr2d/kanwa/pixel_format.h"
#include "core/rdzen/log.h"
#include "core/rdzen/message_procs.h"
#include "core/startup_globals.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/bitmapengine/konwgraf/conversion_cache.h"
#include "main/bitmapengine/sprite.h"
#include "main/other/datafile_amiga/data_file.h"
#include "renderapi/background_depth.h"
#include "renderapi/compositor.h"
#include "renderapi/compositor_internal.h"
#include "renderapi/render_amiga/gl_loader.h"
#include "renderapi/render_system.h"

namespace {

constexpr int32_t kW = 640, kH = 480;
constexpr size_t kFrameBytes = size_t(kW) * kH * 2;
constexpr int32_t kBgWidth = 960, kBgHeight = 600, kTile = 128;
constexpr int32_t kSprites = 200, kSpriteWidth = 48, kSpriteHeight = 32;
constexpr uint16_t kKey = 0xF81F;
constexpr char kCacheFile[] = "/tmp/quarnel_background_bench.dat";
constexpr GLenum kGlDepthComponent = 0x1902, kGlUnsignedShort = 0x1403;

void Put16(std::string& out, uint16_t v) {
  out.push_back(char(v));
  out.push_back(char(v >> 8));
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, uint16_t(v));
  Put16(out, uint16_t(v >> 16));
}

uint16_t Colour(int32_t x, int32_t y) { return uint16_t(x * 37 + y * 1021) | 0x0821; }
uint16_t Depth(int32_t x, int32_t y) { return uint16_t(8000 + y * 30 + (x / 64) * 5); }

std::string Tiled(const char* magic, uint16_t (*value)(int32_t, int32_t)) {
  std::string out(magic, 4);
  int32_t across = (kBgWidth + kTile - 1) / kTile, down = (kBgHeight + kTile - 1) / kTile;
  Put32(out, 0);
  Put32(out, uint32_t(across * down));
  Put32(out, kBgWidth);
  Put32(out, kBgHeight);
  uint32_t offset = 20 + 20 * uint32_t(across * down);
  std::string pixels;
  for (int32_t ty = 0; ty < down; ++ty)
    for (int32_t tx = 0; tx < across; ++tx) {
      int32_t w = std::min(kTile, kBgWidth - tx * kTile),
              h = std::min(kTile, kBgHeight - ty * kTile);
      for (uint32_t v :
           {uint32_t(tx * kTile), uint32_t(ty * kTile), uint32_t(w), uint32_t(h), offset})
        Put32(out, v);
      offset += uint32_t(w * h * 2);
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) Put16(pixels, value(tx * kTile + x, ty * kTile + y));
    }
  return out + pixels;
}

std::string KeyedSprite() {
  std::string out("spr1", 4);
  Put32(out, 0);
  Put32(out, 1);
  Put32(out, 20);
  Put32(out, uint32_t(kSpriteWidth) | 0x8000u | uint32_t(kSpriteHeight) << 16);
  Put16(out, kKey);
  Put16(out, 0);
  for (int32_t y = 0; y < kSpriteHeight; ++y)
    for (int32_t x = 0; x < kSpriteWidth; ++x)
      Put16(out, (x / 6 + y / 4) % 4 == 0 ? kKey : uint16_t(x * 977 + y * 131) | 1);
  return out;
}

// A data file of the background and its depth, as a converted location cache holds them.
void WriteLocation() {
  std::vector<std::pair<std::string, std::string>> entries = {
      {"background\\bench.bkg", Tiled("bkg1", Colour)},
      {"background\\bench.zbf", Tiled("zbuf", Depth)}};
  std::string table(32 + 128 * (entries.size() + 1), '\0');
  std::string data;
  uint32_t at = uint32_t(table.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    uint32_t fields[2] = {at + uint32_t(data.size()), uint32_t(entries[i].second.size())};
    memcpy(&table[32 + 128 * i], fields, 8);
    memcpy(&table[32 + 128 * i + 16], entries[i].first.data(), entries[i].first.size());
    data += entries[i].second;
    data.append(32 - entries[i].second.size() % 32, '\0');
  }
  uint32_t count = uint32_t(entries.size() + 1);
  memcpy(&table[0], &count, 4);
  memcpy(&table[32 + 128 * entries.size()], &at, 4);
  FILE* file = fopen(kCacheFile, "wb");
  fwrite(table.data(), 1, table.size(), file);
  fwrite(data.data(), 1, data.size(), file);
  fclose(file);
}

struct Bench {
  std::vector<uint16_t> frame = std::vector<uint16_t>(size_t(kW) * kH);
  std::vector<uint16_t> source = std::vector<uint16_t>(size_t(kW) * kH, 0x1234);
  std::string spriteBlock = KeyedSprite();
  Sprite sprite;
  int32_t x[kSprites], y[kSprites];
  std::vector<DepthRowSpan> spans = std::vector<DepthRowSpan>(kDepthRowCount, {0, kW});
  int32_t step = 0;
};
Bench bench;

// Software drawing into the bench's own frame, as a software frame-buffer lock leaves the view.
void SoftwareView() {
  SetSoftwareRenderer(1);
  TheBitmapEngine.NoteLock(bench.frame.data(), kW * 2, kW, kH);
  TheBitmapEngine.UpdateView(1);
}

// A scroll that moves every frame, over the whole background.
void NextScroll() {
  bench.step = (bench.step + 7) % 300;
  TheBitmapEngine.SetScroll(bench.step, bench.step * 120 / 300);
}

void Memcpy(benchmark::State& state) {
  for (auto _ : state) {
    memcpy(bench.frame.data(), bench.source.data(), kFrameBytes);
    benchmark::ClobberMemory();
  }
}

void SoftwareBackground(benchmark::State& state) {
  SoftwareView();
  TheBitmapEngine.SetZoom(1, 1.0f);
  for (auto _ : state) {
    NextScroll();
    TheBitmapEngine.DrawBackgroundTiles();
    benchmark::ClobberMemory();
  }
}

void SoftwareZoom15(benchmark::State& state) {
  SoftwareView();
  TheBitmapEngine.SetZoom(1, 1.5f);
  for (auto _ : state) {
    NextScroll();
    TheBitmapEngine.DrawBackgroundTiles();
    TheBitmapEngine.BlitZoomed();
    benchmark::ClobberMemory();
  }
  TheBitmapEngine.SetZoom(1, 1.0f);
}

void SoftwareBackgroundAndSprites(benchmark::State& state) {
  SoftwareView();
  TheBitmapEngine.SetZoom(1, 1.0f);
  for (auto _ : state) {
    NextScroll();
    TheBitmapEngine.DrawBackgroundTiles();
    for (int32_t i = 0; i < kSprites; ++i) bench.sprite.Draw(bench.x[i], bench.y[i], 0);
    benchmark::ClobberMemory();
  }
}

void ReadOnePixel() {
  uint8_t pixel[4];
  GLFunctionTable.glReadPixels(0, 0, 1, 1, kGlRgba, kGlUnsignedByte, pixel);
  benchmark::DoNotOptimize(pixel);
}

void GLFrames(benchmark::State& state, void (*draw)()) {
  SetSoftwareRenderer(0);
  TheBitmapEngine.SetZoom(1, 1.0f);
  TheBitmapEngine.SetScroll(100, 60);
  for (auto _ : state) {
    ClearScreen(0);
    draw();
    ReadOnePixel();
  }
}

void EmptyFrame() {}
void StillBackground() { DrawBackgroundGL(); }
// The peer of the kept copy: the ring's cells drawn as quads every frame, as before the copy.
void StillBackgroundDrawn() {
  if (!compositor::Compositor.ring.Holding()) DrawBackgroundGL();  // uploads the cells once
  compositor::DrawBackgroundCells(100 / compositor::kRingCell, 60 / compositor::kRingCell);
}
void MovingBackground() {
  bench.step = (bench.step + 1) % 300;
  TheBitmapEngine.SetScroll(bench.step, 60);
  DrawBackgroundGL();
}
// The level's depth pass: the depth picture into the depth image, then into GL depth. Every
// frame raises the limit as if models were drawn, so the lines cover the whole picture.
void DepthPass() {
  FrameBufferLock lock;
  int32_t pitch = 0;
  LockDepthBuffer(&lock, &pitch);
  TheBitmapEngine.CopyDepthTiles();
  RaiseBackgroundDepthLimit(1.0f);
  LoadBackgroundDepth();
}
void DepthLinesOnly() {
  RaiseBackgroundDepthLimit(1.0f);
  LoadBackgroundDepth();
}
// Models no deeper than the middle of the floor: only the background in front of them.
void DepthLinesHalf() {
  RaiseBackgroundDepthLimit(0.55f);
  LoadBackgroundDepth();
}
// The peer: the whole depth image sent again every frame with glDrawPixels.
void DepthDrawPixels() {
  const GLFunctionPointers& gl = GLFunctionTable;
  gl.glColorMask(0, 0, 0, 0);
  gl.glEnable(kGlDepthTest);
  gl.glDepthFunc(kGlAlways);
  gl.glDepthMask(1);
  gl.glRasterPos2f(-1.0f, -1.0f);
  gl.glDrawPixels(kW, kH, kGlDepthComponent, kGlUnsignedShort, DepthImageBuffer);
  gl.glDepthFunc(kGlLequal);
  gl.glColorMask(1, 1, 1, 1);
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string name = run.benchmark_name();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      std::string base = name.substr(0, name.find("_median"));
      for (const char* suffix : {"/repeats", "/real_time", "/min_time"})
        base = base.substr(0, base.find(suffix));
      if (run.run_type == Run::RT_Iteration && medians) continue;
      if (run.run_type == Run::RT_Aggregate && !medians) {
        times.clear();
        medians = true;
      }
      times[base] = run.GetAdjustedRealTime();  // in the run's unit (microseconds here)
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
  bool medians = false;
};

void PrintSummary(const RatioReporter& r, bool gl) {
  auto time = [&](const char* name) {
    auto found = r.times.find(name);
    return found != r.times.end() ? found->second : 0.0;
  };
  double memcpyTime = time("memcpy");
  std::printf("\nSoftware path against memcpy of the %zu-byte frame (1.00x = as fast):\n",
              kFrameBytes);
  for (const char* name :
       {"software/background", "software/zoom1.5", "software/background+200sprites"})
    if (memcpyTime > 0 && time(name) > 0)
      std::printf("  %-32s %8.1f us  %.2fx\n", name, time(name), time(name) / memcpyTime);
  double empty = time("gl/empty-frame");
  if (!gl || empty <= 0) return;
  std::printf(
      "\nGL path (llvmpipe, LP_NUM_THREADS=0), per frame, beyond an empty frame of %.1f us:\n",
      empty);
  for (const char* name :
       {"gl/background-still", "gl/background-still-drawn", "gl/background-moving", "gl/depth-pass",
        "gl/depth-lines-only", "gl/depth-lines-half", "gl/depth-drawpixels"})
    if (time(name) > 0)
      std::printf("  %-32s %8.1f us  (+%.1f us)\n", name, time(name), time(name) - empty);
}

}  // namespace

int main(int argc, char** argv) {
  UseMesaInOneThread();
  const bool gl = OpenBenchDisplay(1, kW, kH);
  if (!gl) std::printf("the GL path did not start (%s); software cases only\n", KernelErrorText);

  WriteLocation();
  if (!LocationSpriteDataFile.Open(kCacheFile, nullptr, 0)) return 1;
  TheBitmapEngine.Init();
  TheBitmapEngine.LoadBackground("bench");
  bench.sprite.Attach(reinterpret_cast<const uint8_t*>(bench.spriteBlock.data()),
                      bench.spriteBlock.size(), "bench");
  uint32_t seed = 12345;
  for (int32_t i = 0; i < kSprites; ++i) {
    seed = seed * 1664525u + 1013904223u;
    bench.x[i] = int32_t((seed >> 8) % (kW + kSpriteWidth)) - kSpriteWidth / 2;
    seed = seed * 1664525u + 1013904223u;
    bench.y[i] = int32_t((seed >> 8) % (kH + kSpriteHeight)) - kSpriteHeight / 2;
  }
  SetLevelRowSpans(bench.spans.data());

  auto add = [](const char* name, auto function) {
    return benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMicrosecond);
  };
  add("memcpy", Memcpy);
  add("software/background", SoftwareBackground);
  add("software/zoom1.5", SoftwareZoom15);
  add("software/background+200sprites", SoftwareBackgroundAndSprites);
  if (gl) {
    BeginScene();
    add("gl/empty-frame", [](benchmark::State& s) { GLFrames(s, EmptyFrame); })->UseRealTime();
    add("gl/background-still", [](benchmark::State& s) {
      GLFrames(s, StillBackground);
    })->UseRealTime();
    add("gl/background-still-drawn", [](benchmark::State& s) {
      GLFrames(s, StillBackgroundDrawn);
    })->UseRealTime();
    add("gl/background-moving", [](benchmark::State& s) {
      GLFrames(s, MovingBackground);
    })->UseRealTime();
    add("gl/depth-pass", [](benchmark::State& s) { GLFrames(s, DepthPass); })->UseRealTime();
    add("gl/depth-lines-only", [](benchmark::State& s) {
      GLFrames(s, DepthLinesOnly);
    })->UseRealTime();
    add("gl/depth-lines-half", [](benchmark::State& s) {
      GLFrames(s, DepthLinesHalf);
    })->UseRealTime();
    add("gl/depth-drawpixels", [](benchmark::State& s) {
      GLFrames(s, DepthDrawPixels);
    })->UseRealTime();
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintSummary(reporter, gl);
  if (gl) EndScene();
  bench.sprite.Free();
  TheBitmapEngine.Free();
  LocationSpriteDataFile.Close();
  SetLevelRowSpans(nullptr);
  CallMessageProcsReverse(MSG_SHUTDOWN, 0);
  remove(kCacheFile);
  benchmark::Shutdown();
  return 0;
}

// The GL 2D compositor beside direct immediate-mode GL, on Mesa's llvmpipe rasterising in the
// calling thread (LP_NUM_THREADS=0), at 640x480: a frame of 200 sprite quads (a 64x64 keyed
// frame, alpha-tested) at seeded positions, after a clear.
//
//   compositor   DrawSpriteFrame for each sprite: states pushed, set and popped per sprite
//   direct       the same quads in one glBegin/glEnd with the states set once per frame
//   direct/each  the same quads, one glBegin/glEnd and bind per quad, states set once per frame
//
// All run in one process on one GL context opened through the engine's display, in alternating
// windows (compositor, direct, direct/each, compositor, ...), so a change in the machine's load
// falls on all of them. Each frame ends with a one-pixel read, which waits for its pixels.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "core/rdzen/log.h"
#include "core/rdzen/message_procs.h"
#include "core/startup_globals.h"
#include "renderapi/compositor.h"
#include "renderapi/render_amiga/gl_loader.h"
#include "renderapi/render_system.h"

namespace {

constexpr int32_t kSprites = 200;
constexpr int32_t kSide = 64;
constexpr int kRounds = 7;  // windows per path
constexpr double kWindowSeconds = 0.12;

constexpr GLenum kGlQuads = 0x0007, kGlAlphaTest = 0x0BC0, kGlGreater = 0x0204;
constexpr GLenum kGlTextureMinFilter = 0x2801, kGlTextureMagFilter = 0x2800;
constexpr GLenum kGlTextureWrapS = 0x2802, kGlTextureWrapT = 0x2803, kGlClamp = 0x2900;
constexpr GLenum kGlRenderer = 0x1F01;

enum class Path { kCompositor, kDirect, kDirectEach };
const char* const kPathNames[] = {"compositor", "direct", "direct/each"};

struct Scene {
  std::vector<uint8_t> block;  // "spr1" with one keyed 64x64 frame
  int32_t slot = -1;
  GLuint texture = 0;  // the direct paths' copy of the frame, RGBA
  int32_t x[kSprites], y[kSprites];
  std::vector<double> framesPerSecond[3];
};
Scene scene;

uint16_t SpritePixel(int32_t x, int32_t y) {
  const bool hole = ((x / 8) + (y / 8)) % 4 == 0;  // a quarter of the frame is the key
  return hole ? 0xF81F : uint16_t(((x * 4) << 11) | ((y * 4 & 63) << 5) | 20);
}

void Put32(uint8_t* at, uint32_t v) { memcpy(at, &v, 4); }

void BuildScene() {
  const size_t frameBytes = 4 + size_t(kSide) * kSide * 2;
  scene.block.assign(20 + frameBytes, 0);
  memcpy(scene.block.data(), "spr1", 4);
  Put32(&scene.block[8], 1);
  Put32(&scene.block[12], 20);
  Put32(&scene.block[16], uint32_t(kSide) | 0x8000 | (uint32_t(kSide) << 16));
  uint16_t key = 0xF81F;
  memcpy(&scene.block[20], &key, 2);
  std::vector<uint8_t> rgba(size_t(kSide) * kSide * 4, 0);
  for (int32_t y = 0; y < kSide; ++y) {
    for (int32_t x = 0; x < kSide; ++x) {
      const uint16_t p = SpritePixel(x, y);
      memcpy(&scene.block[24 + (size_t(y) * kSide + x) * 2], &p, 2);
      if (p == key) continue;
      uint8_t* o = &rgba[(size_t(y) * kSide + x) * 4];
      o[0] = uint8_t((p >> 11) * 255 / 31);
      o[1] = uint8_t(((p >> 5) & 63) * 255 / 63);
      o[2] = uint8_t((p & 31) * 255 / 31);
      o[3] = 255;
    }
  }
  scene.slot = AllocSpriteSlot(scene.block.data(), scene.block.size());
  uint32_t seed = 12345;
  for (int32_t i = 0; i < kSprites; ++i) {
    seed = seed * 1664525u + 1013904223u;
    scene.x[i] = int32_t((seed >> 8) % (kScreenWidth - kSide));
    seed = seed * 1664525u + 1013904223u;
    scene.y[i] = int32_t((seed >> 8) % (kScreenHeight - kSide));
  }
  GLFunctionPointers& gl = GLFunctionTable;
  gl.glGenTextures(1, &scene.texture);
  gl.glBindTexture(kGlTexture2D, scene.texture);
  gl.glTexParameteri(kGlTexture2D, kGlTextureMinFilter, GLint(kGlNearest));
  gl.glTexParameteri(kGlTexture2D, kGlTextureMagFilter, GLint(kGlNearest));
  gl.glTexParameteri(kGlTexture2D, kGlTextureWrapS, GLint(kGlClamp));
  gl.glTexParameteri(kGlTexture2D, kGlTextureWrapT, GLint(kGlClamp));
  gl.glTexImage2D(kGlTexture2D, 0, GLint(kGlRgba), kSide, kSide, 0, kGlRgba, kGlUnsignedByte,
                  rgba.data());
  gl.glBindTexture(kGlTexture2D, 0);
}

void Corner(float s, float t, int32_t x, int32_t y) {
  GLFunctionTable.glTexCoord2f(s, t);
  GLFunctionTable.glVertex2f((float(x) - 320.0f) / 320.0f, (240.0f - float(y)) / 240.0f);
}

void DirectQuad(int32_t i) {
  const int32_t x = scene.x[i], y = scene.y[i];
  Corner(0, 1, x, y + kSide);
  Corner(1, 1, x + kSide, y + kSide);
  Corner(1, 0, x + kSide, y);
  Corner(0, 0, x, y);
}

// The state the compositor sets, set once, and put back to what the render-state cache holds.
void DrawDirect(bool eachQuad) {
  GLFunctionPointers& gl = GLFunctionTable;
  gl.glEnable(kGlTexture2D);
  gl.glDepthMask(0);
  gl.glDepthFunc(kGlAlways);
  gl.glDisable(kGlBlend);
  gl.glEnable(kGlAlphaTest);
  gl.glAlphaFunc(kGlGreater, 0.1f);
  gl.glColor4f(1, 1, 1, 1);
  gl.glBindTexture(kGlTexture2D, scene.texture);
  if (!eachQuad) gl.glBegin(kGlQuads);
  for (int32_t i = 0; i < kSprites; ++i) {
    if (eachQuad) {
      gl.glBindTexture(kGlTexture2D, scene.texture);
      gl.glBegin(kGlQuads);
    }
    DirectQuad(i);
    if (eachQuad) gl.glEnd();
  }
  if (!eachQuad) gl.glEnd();
  gl.glDisable(kGlAlphaTest);
  gl.glDepthFunc(kGlLequal);
  gl.glDepthMask(1);
}

void Frame(Path path) {
  ClearScreen(0);
  if (path == Path::kCompositor) {
    for (int32_t i = 0; i < kSprites; ++i)
      DrawSpriteFrame(scene.slot, scene.x[i], scene.y[i], 0, nullptr);
  } else {
    DrawDirect(path == Path::kDirectEach);
  }
  uint8_t pixel[4];
  GLFunctionTable.glReadPixels(0, 0, 1, 1, kGlRgba, kGlUnsignedByte, pixel);
  benchmark::DoNotOptimize(pixel);
}

void RunPath(benchmark::State& state, Path path) {
  for (auto _ : state) Frame(path);
  state.counters["quads/s"] =
      benchmark::Counter(double(state.iterations()) * kSprites, benchmark::Counter::kIsRate);
}

// Records each window's frame rate for the summary.
class WindowRecorder : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string name = run.benchmark_name();
      for (int p = 2; p >= 0; --p) {
        if (name.rfind(std::string(kPathNames[p]) + "/round", 0) != 0) continue;
        scene.framesPerSecond[p].push_back(double(run.iterations) / run.real_accumulated_time);
        break;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

void PrintSummary() {
  const double compositor = Median(scene.framesPerSecond[0]);
  std::printf("\n%d sprite quads of %dx%d per 640x480 frame, %d windows each, medians:\n", kSprites,
              kSide, kSide, kRounds);
  for (int p = 0; p < 3; ++p) {
    const double fps = Median(scene.framesPerSecond[p]);
    std::printf("  %-12s %8.1f frames/s %10.0f quads/s   compositor/this %.2f\n", kPathNames[p],
                fps, fps * kSprites, fps > 0 ? compositor / fps : 0.0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  UseMesaInOneThread();
  if (!OpenBenchDisplay(1)) {
    std::printf("the GL path did not start: %s\n", KernelErrorText);
    return 1;
  }
  const GLubyte* renderer = GLFunctionTable.glGetString(kGlRenderer);
  std::printf("GL renderer: %s, LP_NUM_THREADS=0\n",
              renderer != nullptr ? reinterpret_cast<const char*>(renderer) : "?");
  BuildScene();
  BeginScene();
  for (int round = 0; round < kRounds; ++round)
    for (int p = 0; p < 3; ++p)
      benchmark::RegisterBenchmark(
          (std::string(kPathNames[p]) + "/round" + std::to_string(round)).c_str(),
          [p](benchmark::State& state) { RunPath(state, Path(p)); })
          ->UseRealTime()
          ->MinTime(kWindowSeconds)
          ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  WindowRecorder reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintSummary();
  EndScene();
  FreeSpriteSlot(scene.slot);
  GLFunctionTable.glDeleteTextures(1, &scene.texture);
  CallMessageProcsReverse(MSG_SHUTDOWN, 0);
  benchmark::Shutdown();
  return 0;
}

// The software rasteriser beside Mesa's OpenGL on this machine, at 640x480: one seeded scene of
// textured, Gouraud-shaded, depth-tested triangles of 16, 64 and 256 pixels, a full-screen
// textured rectangle and a full-screen fill (against glClear, and against a solid quad).
//
// The main peer is llvmpipe with LP_NUM_THREADS=0, which rasterises in the calling thread as ours
// does. It runs in this process, and the two sides are timed in alternating windows (ours, Mesa,
// ours, Mesa, ...), so a change in the machine's load falls on both. Our frames include the
// render interface's vertex set-up (float vertex to texel, depth and shade words), as Mesa's
// include its vertex processing. A Mesa frame ends with a one-pixel read, which waits for its
// pixels (and keeps llvmpipe from folding the clears of several frames into one). Rates per pixel
// count the pixels each side actually covers: ours by walking the same triangles into a mask,
// Mesa's by an occlusion query.
//
// Mesa reads its driver variables once per process, so the extra columns (llvmpipe with one
// worker thread, with all threads, softpipe) come from child processes, each alternating its Mesa
// with ours in the same way.
//
//   raster_bench          the whole comparison
//   raster_bench --peer   one process's alternation in the current environment (the children)
#include <SDL.h>
#include <SDL_opengl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "renderapi/render_amiga/gl_loader.h"
#include "renderapi/soft_raster.h"

namespace {

constexpr int32_t kWidth = 640, kHeight = 480;
constexpr int32_t kTriangles = 300;
constexpr double kWindowSeconds = 0.06;
constexpr int kRounds = 9;  // pairs of windows per case

enum class Work { kTriangles, kTexturedRect, kClear, kFillQuad };

// A case of the scene: triangles of one size, or one full-screen primitive per frame.
struct Case {
  const char* name;
  Work work;
  int32_t legX, legY;  // right triangles: area legX x legY / 2
};

const Case kCases[] = {
    {"tri16", Work::kTriangles, 4, 8},     {"tri64", Work::kTriangles, 8, 16},
    {"tri256", Work::kTriangles, 16, 32},  {"rect_textured", Work::kTexturedRect, 0, 0},
    {"fill_vs_clear", Work::kClear, 0, 0}, {"fill_vs_quad", Work::kFillQuad, 0, 0},
};
constexpr size_t kCaseCount = std::size(kCases);

int32_t PrimitivesPerFrame(const Case& c) { return c.work == Work::kTriangles ? kTriangles : 1; }

struct Tri {
  float x[3], y[3], z, u[3], v[3], shade[3];
};

// The same seeded scene for both renderers (raw generator words: the distributions of the
// standard library differ between implementations).
std::vector<Tri> MakeScene(const Case& c) {
  std::mt19937 random(1234);
  auto below = [&random](uint32_t n) { return static_cast<float>(random() % n); };
  auto unit = [&random] { return static_cast<float>(random() >> 8) / 16777216.0f; };
  std::vector<Tri> scene(kTriangles);
  for (Tri& t : scene) {
    float x = below(kWidth - c.legX), y = below(kHeight - c.legY);
    const float dx[3] = {0, static_cast<float>(c.legX), 0};
    const float dy[3] = {0, 0, static_cast<float>(c.legY)};
    t.z = 0.1f + 0.8f * unit();
    for (int k = 0; k < 3; ++k) {
      t.x[k] = x + dx[k];
      t.y[k] = y + dy[k];
      t.u[k] = dx[k] / 32.0f;  // texture coordinates 0..1 over 32 pixels
      t.v[k] = dy[k] / 32.0f;
      t.shade[k] = 0.25f + 0.75f * unit();
    }
  }
  return scene;
}

using Clock = std::chrono::steady_clock;

// Frames and seconds of one side, and the rate of each of its windows.
struct Tally {
  int64_t frames = 0;
  double seconds = 0;
  std::vector<double> windowFrameRates;
};

template <typename Frame>
void RunWindow(Tally& tally, Frame frame) {
  int64_t frames = 0;
  auto start = Clock::now();
  double seconds = 0;
  do {
    frame();
    ++frames;
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
  } while (seconds < kWindowSeconds);
  tally.frames += frames;
  tally.seconds += seconds;
  tally.windowFrameRates.push_back(static_cast<double>(frames) / seconds);
}

// ---- ours -------------------------------------------------------------------------------------

struct SoftScene {
  std::vector<uint16_t> colour = std::vector<uint16_t>(size_t{kWidth} * kHeight);
  std::vector<uint16_t> depth = std::vector<uint16_t>(size_t{kWidth} * kHeight, 0xFFFF);
  std::vector<uint8_t> texels = std::vector<uint8_t>(64 * 64);
  std::vector<uint32_t> shaded = std::vector<uint32_t>(kShadedTableWords);
  std::vector<uint32_t> plain = std::vector<uint32_t>(kUnshadedTableWords);
  std::vector<uint8_t> rectTexels = std::vector<uint8_t>(1024 * 512);
  SoftwareTexture texture{};

  SoftScene() {
    std::vector<uint8_t> palette(1024);
    for (int i = 0; i < 1024; ++i) palette[i] = static_cast<uint8_t>(i * 7 + 3);
    BuildShadeTable(shaded.data(), palette.data(), 3, 11, 2, 5, 3, 0, 0);
    BuildShadeTable(plain.data(), palette.data(), 3, 11, 2, 5, 3, 0, 1);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<uint8_t>(1 + (i * 13) % 255);
    for (size_t i = 0; i < rectTexels.size(); ++i)
      rectTexels[i] = static_cast<uint8_t>(1 + (i * 29) % 255);
    texture = {6, 6, kKeyNone, 1, shaded.data(), texels.data()};
  }

  // The switches of a case: depth-tested textured triangles, or a rectangle without depth.
  void Bind(const Case& c) {
    BindRasterTarget(depth.data(), colour.data(), kWidth * 2);
    SetRasterChannelMasks(0xF800, 0x07E0, 0x001F);
    SetRasterDepthTest(c.work == Work::kTriangles);
    SetRasterDepthWrite(1);
    SetRasterBlend(kRasterBlendNormal, 0);
    SetRasterAlpha(1.0f);
    BindRasterTexture(&texture);
  }
};

// The render interface's conversion of a float vertex (texel = (int)(s x mask) AND mask).
RasterVertex SoftVertex(const Tri& t, int k) {
  return {RasterCoordinate(t.x[k]),
          RasterCoordinate(t.y[k]),
          static_cast<int32_t>(t.z * 32000.0f),
          static_cast<int32_t>(t.u[k] * 63.0f) & 63,
          static_cast<int32_t>(t.v[k] * 63.0f) & 63,
          static_cast<int32_t>(t.shade[k] * 15.0f)};
}

struct OursCase {
  SoftScene& soft;
  const Case& c;
  std::vector<Tri> scene;

  void Frame() {
    switch (c.work) {
      case Work::kTriangles:
        for (const Tri& t : scene)
          DrawRasterTriangle(SoftVertex(t, 0), SoftVertex(t, 1), SoftVertex(t, 2));
        break;
      case Work::kTexturedRect:
        DrawRasterRect(0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, soft.rectTexels.data(),
                       soft.plain.data(), 10, 9, 0, 255, 255, 255, 0xF800, 0x07E0, 0x001F, 0,
                       kRectModulated);
        break;
      case Work::kClear:
      case Work::kFillQuad:
        StippleFillRect(0, 0, kWidth, kHeight, 0x7BEF, 1.0f);
        break;
    }
  }

  // Pixels one frame covers: each triangle walked into a mask by the same walker.
  int64_t PixelsPerFrame() const {
    if (c.work != Work::kTriangles) return int64_t{kWidth} * kHeight;
    std::vector<uint8_t> mask(size_t{kWidth} * kHeight);
    int64_t pixels = 0;
    for (const Tri& t : scene) {
      std::fill(mask.begin(), mask.end(), 0);
      FillMaskTriangle(SoftVertex(t, 0), SoftVertex(t, 1), SoftVertex(t, 2), mask.data(), kWidth,
                       kHeight);
      pixels += std::count(mask.begin(), mask.end(), 1);
    }
    return pixels;
  }
};

// ---- Mesa -------------------------------------------------------------------------------------

using GenQueries = void(APIENTRY*)(GLsizei, GLuint*);
using BeginQuery = void(APIENTRY*)(GLenum, GLuint);
using EndQuery = void(APIENTRY*)(GLenum);
using GetQueryObjectuiv = void(APIENTRY*)(GLuint, GLenum, GLuint*);

struct GLScene {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  GLuint textures[2] = {0, 0};
  std::string renderer;
  int bits[5] = {};  // red, green, blue, alpha, depth
};

bool OpenGL(GLScene& gl) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  // Ours writes RGB565; ask for it, and take what the driver has otherwise.
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 6);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  gl.window = SDL_CreateWindow("raster_bench", 0, 0, kWidth, kHeight,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (gl.window == nullptr) return false;
  gl.context = SDL_GL_CreateContext(gl.window);
  if (gl.context == nullptr) return false;
  SDL_GL_SetSwapInterval(0);
  try {
    LoadGLFunctions(kGLLoadMandatory);  // the engine's own loader, through SDL
  } catch (...) {
    return false;
  }
  const GLubyte* name = GLFunctionTable.glGetString(GL_RENDERER);
  gl.renderer = name != nullptr ? reinterpret_cast<const char*>(name) : "?";
  const GLenum queries[5] = {GL_RED_BITS, GL_GREEN_BITS, GL_BLUE_BITS, GL_ALPHA_BITS,
                             GL_DEPTH_BITS};
  for (int i = 0; i < 5; ++i) GLFunctionTable.glGetIntegerv(queries[i], &gl.bits[i]);
  return true;
}

void CloseGL(GLScene& gl) {
  SDL_GL_DeleteContext(gl.context);
  SDL_DestroyWindow(gl.window);
  SDL_Quit();
}

void UploadTexture(GLuint name, int width, int height, uint32_t seed) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | (uint32_t(i) * seed);
  auto& f = GLFunctionTable;
  f.glBindTexture(GL_TEXTURE_2D, name);
  f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  f.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
}

void SetUpGLState(GLScene& gl) {
  auto& f = GLFunctionTable;
  f.glViewport(0, 0, kWidth, kHeight);
  f.glMatrixMode(GL_PROJECTION);
  f.glLoadIdentity();
  f.glOrtho(0, kWidth, kHeight, 0, 0, -1);  // z 0 near, 1 far
  f.glMatrixMode(GL_MODELVIEW);
  f.glLoadIdentity();
  f.glGenTextures(2, gl.textures);
  UploadTexture(gl.textures[0], 64, 64, 2654435761u);
  UploadTexture(gl.textures[1], 1024, 512, 40503u);
  f.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  f.glShadeModel(GL_SMOOTH);
  f.glDepthFunc(GL_LEQUAL);
  f.glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
  f.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// A one-pixel read waits for everything queued before it.
void FinishGL() {
  uint32_t pixel;
  GLFunctionTable.glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
}

struct GLArrays {
  std::vector<float> positions, texCoords;
  std::vector<uint8_t> colours;
  std::vector<uint32_t> indices;
};

GLArrays TriangleArrays(const std::vector<Tri>& scene) {
  GLArrays a;
  for (const Tri& t : scene)
    for (int k = 0; k < 3; ++k) {
      a.positions.insert(a.positions.end(), {t.x[k], t.y[k], t.z});
      a.texCoords.insert(a.texCoords.end(), {t.u[k], t.v[k]});
      uint8_t s = static_cast<uint8_t>(t.shade[k] * 255.0f);
      a.colours.insert(a.colours.end(), {s, s, s, 255});
      a.indices.push_back(static_cast<uint32_t>(a.indices.size()));
    }
  return a;
}

GLArrays RectArrays() {
  GLArrays a;
  const float x[4] = {0, kWidth, kWidth, 0}, y[4] = {0, 0, kHeight, kHeight};
  for (int k = 0; k < 4; ++k) {
    a.positions.insert(a.positions.end(), {x[k], y[k], 0.0f});
    a.texCoords.insert(a.texCoords.end(), {x[k] / 1024.0f, y[k] / 512.0f});
    a.colours.insert(a.colours.end(), {255, 255, 255, 255});
  }
  a.indices = {0, 1, 2, 0, 2, 3};
  return a;
}

struct MesaCase {
  GLScene& gl;
  const Case& c;
  GLArrays arrays;

  MesaCase(GLScene& scene, const Case& which, const std::vector<Tri>& triangles)
      : gl(scene),
        c(which),
        arrays(which.work == Work::kTriangles ? TriangleArrays(triangles) : RectArrays()) {}

  void Bind() {
    auto& f = GLFunctionTable;
    f.glEnableClientState(GL_VERTEX_ARRAY);
    f.glEnableClientState(GL_COLOR_ARRAY);
    f.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    f.glVertexPointer(3, GL_FLOAT, 0, arrays.positions.data());
    f.glColorPointer(4, GL_UNSIGNED_BYTE, 0, arrays.colours.data());
    f.glTexCoordPointer(2, GL_FLOAT, 0, arrays.texCoords.data());
    if (c.work == Work::kTriangles)
      f.glEnable(GL_DEPTH_TEST);
    else
      f.glDisable(GL_DEPTH_TEST);
    if (c.work == Work::kTriangles || c.work == Work::kTexturedRect)
      f.glEnable(GL_TEXTURE_2D);
    else
      f.glDisable(GL_TEXTURE_2D);
    f.glBindTexture(GL_TEXTURE_2D, gl.textures[c.work == Work::kTriangles ? 0 : 1]);
  }

  void Draw() {
    if (c.work == Work::kClear) {
      GLFunctionTable.glClear(GL_COLOR_BUFFER_BIT);
      return;
    }
    GLFunctionTable.glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(arrays.indices.size()),
                                   GL_UNSIGNED_INT, arrays.indices.data());
  }

  void Frame() {
    Draw();
    FinishGL();
  }

  // Fragments of one frame with depth and colour writes off: an occlusion query counts them.
  int64_t PixelsPerFrame() {
    if (c.work == Work::kClear) return int64_t{kWidth} * kHeight;
    auto gen = reinterpret_cast<GenQueries>(SDL_GL_GetProcAddress("glGenQueries"));
    auto begin = reinterpret_cast<BeginQuery>(SDL_GL_GetProcAddress("glBeginQuery"));
    auto end = reinterpret_cast<EndQuery>(SDL_GL_GetProcAddress("glEndQuery"));
    auto get = reinterpret_cast<GetQueryObjectuiv>(SDL_GL_GetProcAddress("glGetQueryObjectuiv"));
    if (gen == nullptr || begin == nullptr || end == nullptr || get == nullptr) return -1;
    auto& f = GLFunctionTable;
    GLuint query = 0, samples = 0;
    gen(1, &query);
    f.glDisable(GL_DEPTH_TEST);
    f.glDepthMask(GL_FALSE);
    f.glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    begin(GL_SAMPLES_PASSED, query);
    Draw();
    end(GL_SAMPLES_PASSED);
    get(query, GL_QUERY_RESULT, &samples);
    f.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    f.glDepthMask(GL_TRUE);
    Bind();
    return samples;
  }
};

// ---- one process's alternation ----------------------------------------------------------------

struct CaseResult {
  int64_t oursPixels = 0, mesaPixels = 0;  // per frame
  Tally ours, mesa;
  // ours / Mesa in frames per second, per pair of neighbouring windows.
  std::vector<double> pairRatios;
};

CaseResult Alternate(SoftScene& soft, GLScene& gl, const Case& c) {
  std::vector<Tri> scene = MakeScene(c);
  OursCase ours{soft, c, scene};
  MesaCase mesa(gl, c, scene);
  soft.Bind(c);
  mesa.Bind();
  CaseResult r;
  r.oursPixels = ours.PixelsPerFrame();
  r.mesaPixels = mesa.PixelsPerFrame();
  Tally warmOurs, warmMesa;
  RunWindow(warmOurs, [&] { ours.Frame(); });
  RunWindow(warmMesa, [&] { mesa.Frame(); });
  for (int round = 0; round < kRounds; ++round) {
    RunWindow(r.ours, [&] { ours.Frame(); });
    RunWindow(r.mesa, [&] { mesa.Frame(); });
    r.pairRatios.push_back(r.ours.windowFrameRates.back() / r.mesa.windowFrameRates.back());
  }
  return r;
}

// ---- the comparison ---------------------------------------------------------------------------

struct PeerCase {
  long long oursPixels = 0, mesaPixels = 0;  // per frame
  double oursFps = 0, mesaFps = 0;           // over all windows
  double pairMedian = 0, pairLow = 0, pairHigh = 0;
};

// One process's measurement: its Mesa and ours, alternating.
struct Peer {
  const char* label;
  const char* environment;  // for the child; null: this process
  std::string renderer, format;
  std::vector<PeerCase> cases;
};

bool MeasureHere(Peer& peer) {
  GLScene gl;
  if (!OpenGL(gl)) return false;
  SetUpGLState(gl);
  peer.renderer = gl.renderer;
  char format[64];
  std::snprintf(format, sizeof format, "%d/%d/%d/%d/%d", gl.bits[0], gl.bits[1], gl.bits[2],
                gl.bits[3], gl.bits[4]);
  peer.format = format;
  SoftScene soft;
  for (const Case& c : kCases) {
    CaseResult r = Alternate(soft, gl, c);
    PeerCase p;
    p.oursPixels = r.oursPixels;
    p.mesaPixels = r.mesaPixels;
    p.oursFps = static_cast<double>(r.ours.frames) / r.ours.seconds;
    p.mesaFps = static_cast<double>(r.mesa.frames) / r.mesa.seconds;
    p.pairMedian = Median(r.pairRatios);
    p.pairLow = *std::min_element(r.pairRatios.begin(), r.pairRatios.end());
    p.pairHigh = *std::max_element(r.pairRatios.begin(), r.pairRatios.end());
    peer.cases.push_back(p);
  }
  CloseGL(gl);
  return true;
}

// The child's report, one line each: "renderer", "format", then one "case" line per case.
int PeerMain() {
  Peer peer{"", nullptr, "", "", {}};
  if (!MeasureHere(peer)) {
    std::printf("error %s\n", SDL_GetError());
    return 1;
  }
  std::printf("renderer %s\nformat %s\n", peer.renderer.c_str(), peer.format.c_str());
  for (const PeerCase& p : peer.cases)
    std::printf("case %lld %lld %.6g %.6g %.6g %.6g %.6g\n", p.oursPixels, p.mesaPixels, p.oursFps,
                p.mesaFps, p.pairMedian, p.pairLow, p.pairHigh);
  return 0;
}

void ParsePeerLine(Peer& peer, const char* line) {
  PeerCase p;
  if (std::strncmp(line, "renderer ", 9) == 0) {
    peer.renderer = std::string(line + 9, std::strcspn(line + 9, "\n"));
  } else if (std::strncmp(line, "format ", 7) == 0) {
    peer.format = std::string(line + 7, std::strcspn(line + 7, "\n"));
  } else if (std::sscanf(line, "case %lld %lld %lf %lf %lf %lf %lf", &p.oursPixels, &p.mesaPixels,
                         &p.oursFps, &p.mesaFps, &p.pairMedian, &p.pairLow, &p.pairHigh) == 7) {
    peer.cases.push_back(p);
  }
}

void RunPeer(Peer& peer, const char* self) {
  std::string command =
      std::string("env -u LP_NUM_THREADS SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1 ") +
      peer.environment + " '" + self + "' --peer 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr) ParsePeerLine(peer, line);
  pclose(pipe);
}

// memset of the frame buffer (cache-resident) and of a buffer far larger than the caches.
void PrintBandwidth() {
  for (size_t bytes : {size_t{kWidth} * kHeight * 2, size_t{256} << 20}) {
    std::vector<uint8_t> block(bytes, 1);
    int64_t rounds = 0;
    auto start = Clock::now();
    double seconds = 0;
    do {
      std::memset(block.data(), static_cast<int>(rounds & 0xFF), bytes);
      ++rounds;
      seconds = std::chrono::duration<double>(Clock::now() - start).count();
    } while (seconds < 0.4);
    double gbs = static_cast<double>(bytes) * rounds / seconds / 1e9;
    std::printf("memset %zu bytes: %.1f GB/s = %.0f Mpixels/s at 2 bytes per pixel\n", bytes, gbs,
                gbs * 1e3 / 2);
  }
}

int Compare(const char* self) {
  // The main peer runs here: its driver is set before SDL opens anything.
  UseMesaInOneThread();
  Peer peers[] = {
      {"llvmpipe-0", nullptr, "", "", {}},
      {"llvmpipe-1", "GALLIUM_DRIVER=llvmpipe LP_NUM_THREADS=1", "", "", {}},
      {"llvmpipe-all", "GALLIUM_DRIVER=llvmpipe", "", "", {}},
      {"softpipe", "GALLIUM_DRIVER=softpipe", "", "", {}},
  };
  if (!MeasureHere(peers[0])) std::printf("Mesa failed in this process: %s\n", SDL_GetError());
  for (size_t i = 1; i < std::size(peers); ++i) RunPeer(peers[i], self);

  std::printf("640x480, %d triangles per frame; ours writes RGB565 + 16-bit depth\n", kTriangles);
  std::printf("each process alternates ours and its Mesa in %d pairs of %.0f ms windows per case\n",
              kRounds, kWindowSeconds * 1e3);
  for (const Peer& p : peers)
    std::printf("  %-13s %s, colour/depth bits %s%s\n", p.label,
                p.renderer.empty() ? "(failed)" : p.renderer.c_str(), p.format.c_str(),
                p.environment == nullptr ? ", LP_NUM_THREADS=0 in this process" : "");
  std::printf("\n%-14s %-13s %8s %12s %10s %10s %10s %18s\n", "case", "renderer", "px/prim",
              "prims/s", "Mpx/s", "ours/peer", "per pixel", "pair ratios");
  for (size_t i = 0; i < kCaseCount; ++i) {
    const Case& c = kCases[i];
    double primitives = PrimitivesPerFrame(c);
    if (peers[0].cases.size() > i) {
      const PeerCase& o = peers[0].cases[i];
      std::printf("%-14s %-13s %8.1f %12.0f %10.1f\n", c.name, "ours",
                  static_cast<double>(o.oursPixels) / primitives, o.oursFps * primitives,
                  o.oursFps * static_cast<double>(o.oursPixels) / 1e6);
    }
    for (const Peer& p : peers) {
      if (p.cases.size() <= i) continue;
      const PeerCase& m = p.cases[i];
      // Per primitive: the same scene each frame; per pixel: each side's own pixel count.
      double perPrimitive = m.oursFps / m.mesaFps;
      double perPixel = perPrimitive * static_cast<double>(m.oursPixels) / m.mesaPixels;
      std::printf("%-14s %-13s %8.1f %12.0f %10.1f %10.2f %10.2f %6.2f [%.2f-%.2f]\n", "", p.label,
                  static_cast<double>(m.mesaPixels) / primitives, m.mesaFps * primitives,
                  m.mesaFps * static_cast<double>(m.mesaPixels) / 1e6, perPrimitive, perPixel,
                  m.pairMedian, m.pairLow, m.pairHigh);
    }
  }
  std::printf(
      "\nours/peer: primitives per second against the peer's, ours measured in the peer's own\n"
      "process; per pixel: the same, counting the pixels each side writes; pair ratios: median\n"
      "[lowest-highest] of the neighbouring windows' frame-rate ratios\n\n");
  PrintBandwidth();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--peer") == 0) return PeerMain();
  char self[4096] = {};
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) std::snprintf(self, sizeof self, "%s", argv[0]);
  return Compare(self);
}

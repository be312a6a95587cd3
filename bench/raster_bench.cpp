// The software rasteriser beside Mesa's OpenGL on this machine, at 640x480: the same scene of
// textured, Gouraud-shaded, depth-tested triangles of 16, 64 and 256 pixels, full-screen
// textured rectangles and full-screen fills. Mesa runs in child processes of this program (its
// driver reads GALLIUM_DRIVER and LP_NUM_THREADS once per process): llvmpipe with one thread,
// llvmpipe with all threads and softpipe. One table at the end gives triangles/s, Mpixels/s
// and the ratio ours/Mesa for each case.
//
//   raster_bench            the whole comparison
//   raster_bench --mesa     only the Mesa cases, in the current environment
#include <SDL.h>
#include <SDL_opengl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "renderapi/render_amiga/gl_loader.h"
#include "renderapi/soft_raster.h"

namespace {

constexpr int32_t kWidth = 640, kHeight = 480;
constexpr int32_t kTriangles = 300;
constexpr double kMinSeconds = 0.4;

// A case of the scene: triangles of one size, or one full-screen rectangle per frame.
struct Case {
  const char* name;
  int32_t legX, legY;  // right triangles: area legX x legY / 2
  int32_t primitives;  // per frame
  double pixels;       // per primitive
};

const Case kCases[] = {
    {"tri16", 4, 8, kTriangles, 16},         {"tri64", 8, 16, kTriangles, 64},
    {"tri256", 16, 32, kTriangles, 256},     {"rect_textured", 0, 0, 1, kWidth* kHeight},
    {"rect_fill", 0, 0, 1, kWidth* kHeight},
};

struct Rate {
  double primitivesPerSecond = 0, megapixelsPerSecond = 0;
};

struct Tri {
  float x[3], y[3], z, u[3], v[3], shade[3];
};

// The same seeded scene for both renderers.
std::vector<Tri> MakeScene(const Case& c) {
  std::mt19937 random(1234);
  std::uniform_int_distribution<int> px(0, kWidth - c.legX - 1), py(0, kHeight - c.legY - 1);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::vector<Tri> scene(static_cast<size_t>(c.primitives));
  for (Tri& t : scene) {
    float x = static_cast<float>(px(random)), y = static_cast<float>(py(random));
    const float dx[3] = {0, static_cast<float>(c.legX), 0};
    const float dy[3] = {0, 0, static_cast<float>(c.legY)};
    t.z = 0.1f + 0.8f * unit(random);
    for (int k = 0; k < 3; ++k) {
      t.x[k] = x + dx[k];
      t.y[k] = y + dy[k];
      t.u[k] = dx[k] / 32.0f;  // texture coordinates 0..1 over 32 pixels
      t.v[k] = dy[k] / 32.0f;
      t.shade[k] = 0.25f + 0.75f * unit(random);
    }
  }
  return scene;
}

template <typename Frame, typename Finish>
Rate Measure(const Case& c, Frame frame, Finish finish) {
  frame();
  finish();
  using Clock = std::chrono::steady_clock;
  int64_t frames = 0;
  auto start = Clock::now();
  double seconds = 0;
  do {
    frame();
    ++frames;
    if (frames % 4 == 0 || seconds > 0.05) finish();
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
  } while (seconds < kMinSeconds || frames < 3);
  finish();
  seconds = std::chrono::duration<double>(Clock::now() - start).count();
  double primitives = static_cast<double>(frames) * c.primitives;
  return {primitives / seconds, primitives * c.pixels / seconds / 1e6};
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
    BindRasterTarget(depth.data(), colour.data(), kWidth * 2);
    SetRasterChannelMasks(0xF800, 0x07E0, 0x001F);
    SetRasterDepthTest(1);
    SetRasterDepthWrite(1);
    SetRasterBlend(kRasterBlendNormal, 0);
    SetRasterAlpha(1.0f);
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

Rate RunOurs(SoftScene& soft, const Case& c) {
  if (std::strcmp(c.name, "rect_fill") == 0)
    return Measure(
        c, [] { StippleFillRect(0, 0, kWidth, kHeight, 0x7BEF, 1.0f); }, [] {});
  if (std::strcmp(c.name, "rect_textured") == 0) {
    return Measure(
        c,
        [&] {
          DrawRasterRect(0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, soft.rectTexels.data(),
                         soft.plain.data(), 10, 0, 255, 255, 255, 0xF800, 0x07E0, 0x001F, 0,
                         kRectModulated);
        },
        [] {});
  }
  std::vector<Tri> scene = MakeScene(c);
  std::vector<RasterVertex> vertices;
  for (const Tri& t : scene)
    for (int k = 0; k < 3; ++k) vertices.push_back(SoftVertex(t, k));
  BindRasterTexture(&soft.texture);
  return Measure(
      c,
      [&] {
        for (size_t i = 0; i < vertices.size(); i += 3)
          DrawRasterTriangle(vertices[i], vertices[i + 1], vertices[i + 2]);
      },
      [] {});
}

// ---- Mesa -------------------------------------------------------------------------------------

struct GLScene {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  GLuint textures[2] = {0, 0};
  std::string renderer;
};

bool OpenGL(GLScene& gl) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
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
  return true;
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

GLArrays TriangleArrays(const Case& c) {
  GLArrays a;
  for (const Tri& t : MakeScene(c))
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

void BindArrays(const GLArrays& a) {
  auto& f = GLFunctionTable;
  f.glEnableClientState(GL_VERTEX_ARRAY);
  f.glEnableClientState(GL_COLOR_ARRAY);
  f.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  f.glVertexPointer(3, GL_FLOAT, 0, a.positions.data());
  f.glColorPointer(4, GL_UNSIGNED_BYTE, 0, a.colours.data());
  f.glTexCoordPointer(2, GL_FLOAT, 0, a.texCoords.data());
}

Rate RunMesa(GLScene& gl, const Case& c) {
  auto& f = GLFunctionTable;
  bool fill = std::strcmp(c.name, "rect_fill") == 0;
  bool rect = fill || std::strcmp(c.name, "rect_textured") == 0;
  GLArrays arrays = rect ? RectArrays() : TriangleArrays(c);
  BindArrays(arrays);
  if (rect)
    f.glDisable(GL_DEPTH_TEST);
  else
    f.glEnable(GL_DEPTH_TEST);
  if (fill)
    f.glDisable(GL_TEXTURE_2D);
  else
    f.glEnable(GL_TEXTURE_2D);
  f.glBindTexture(GL_TEXTURE_2D, gl.textures[rect ? 1 : 0]);
  auto count = static_cast<GLsizei>(arrays.indices.size());
  return Measure(
      c, [&] { f.glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, arrays.indices.data()); },
      FinishGL);
}

int MesaChild() {
  GLScene gl;
  if (!OpenGL(gl)) {
    std::printf("error %s\n", SDL_GetError());
    return 1;
  }
  SetUpGLState(gl);
  std::printf("renderer %s\n", gl.renderer.c_str());
  const GLubyte* extensions = GLFunctionTable.glGetString(GL_EXTENSIONS);
  int listed = HasGLExtension(reinterpret_cast<const char*>(extensions), "GL_NV_blend_square");
  std::printf(
      "flags blend_square=%d (GL_NV_blend_square listed=%d) secondary_color=%d "
      "paletted=%d version=%d.%d\n",
      GLExtensionFlags.blendSquare, listed, GLExtensionFlags.secondaryColor,
      GLExtensionFlags.palettedTexture, GLVersionMajor, GLVersionMinor);
  for (const Case& c : kCases) {
    Rate r = RunMesa(gl, c);
    std::printf("case %s %.6g %.6g\n", c.name, r.primitivesPerSecond, r.megapixelsPerSecond);
    std::fflush(stdout);
  }
  SDL_GL_DeleteContext(gl.context);
  SDL_DestroyWindow(gl.window);
  SDL_Quit();
  return 0;
}

// ---- the comparison ---------------------------------------------------------------------------

struct Peer {
  const char* label;
  const char* environment;  // for the child
  std::string renderer;
  std::vector<Rate> rates;
};

void RunPeer(Peer& peer, const char* self) {
  std::string command = std::string("env SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1 ") +
                        peer.environment + " '" + self + "' --mesa 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    char name[64];
    Rate r;
    if (std::strncmp(line, "renderer ", 9) == 0) {
      peer.renderer = std::string(line + 9, std::strcspn(line + 9, "\n"));
    } else if (std::strncmp(line, "flags ", 6) == 0) {
      std::printf("  %s: engine GL loader on Mesa: %s", peer.label, line + 6);
    } else if (std::sscanf(line, "case %63s %lf %lf", name, &r.primitivesPerSecond,
                           &r.megapixelsPerSecond) == 3) {
      peer.rates.push_back(r);
    }
  }
  pclose(pipe);
}

// memset of the frame buffer (cache-resident) and of a buffer far larger than the caches.
void PrintBandwidth() {
  using Clock = std::chrono::steady_clock;
  for (size_t bytes : {size_t{kWidth} * kHeight * 2, size_t{256} << 20}) {
    std::vector<uint8_t> block(bytes, 1);
    int64_t rounds = 0;
    auto start = Clock::now();
    double seconds = 0;
    do {
      std::memset(block.data(), static_cast<int>(rounds & 0xFF), bytes);
      ++rounds;
      seconds = std::chrono::duration<double>(Clock::now() - start).count();
    } while (seconds < kMinSeconds);
    double gbs = static_cast<double>(bytes) * rounds / seconds / 1e9;
    std::printf("memset %zu bytes: %.1f GB/s = %.0f Mpixels/s at 2 bytes per pixel\n", bytes, gbs,
                gbs * 1e3 / 2);
  }
}

int Compare(const char* self) {
  SoftScene soft;
  std::vector<Rate> ours;
  for (const Case& c : kCases) ours.push_back(RunOurs(soft, c));
  Peer peers[] = {
      {"llvmpipe-1", "GALLIUM_DRIVER=llvmpipe LP_NUM_THREADS=1", "", {}},
      {"llvmpipe-all", "GALLIUM_DRIVER=llvmpipe", "", {}},
      {"softpipe", "GALLIUM_DRIVER=softpipe", "", {}},
  };
  std::printf("640x480, %d triangles per frame; ours writes RGB565 + 16-bit depth\n", kTriangles);
  for (Peer& p : peers) RunPeer(p, self);
  for (const Peer& p : peers)
    std::printf("  %s = %s\n", p.label, p.renderer.empty() ? "(failed)" : p.renderer.c_str());
  std::printf("\n%-14s %-13s %14s %12s %12s\n", "case", "renderer", "primitives/s", "Mpixels/s",
              "ours/peer");
  for (size_t i = 0; i < std::size(kCases); ++i) {
    std::printf("%-14s %-13s %14.0f %12.1f %12s\n", kCases[i].name, "ours",
                ours[i].primitivesPerSecond, ours[i].megapixelsPerSecond, "");
    for (const Peer& p : peers) {
      if (i >= p.rates.size()) continue;
      std::printf("%-14s %-13s %14.0f %12.1f %12.2f\n", "", p.label, p.rates[i].primitivesPerSecond,
                  p.rates[i].megapixelsPerSecond,
                  ours[i].primitivesPerSecond / p.rates[i].primitivesPerSecond);
    }
  }
  std::printf("\n");
  PrintBandwidth();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--mesa") == 0) return MesaChild();
  char self[4096] = {};
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) std::snprintf(self, sizeof self, "%s", argv[0]);
  return Compare(self);
}

// The triangle batch's GL path beside immediate-mode GL, on Mesa's llvmpipe in this process
// with LP_NUM_THREADS=0 (it rasterises in the calling thread). One frame is a textured mesh of
// 2,000 triangles over 1,066 shared vertices covering the 640x480 screen, with per-vertex
// colours:
//   batch:     the face-list emitter writes each vertex once into the batch, the mesh's index
//              list goes in through AddBatchTriangle, and FlushTriangles draws it with one
//              glDrawElements over the interleaved vertices;
//   immediate: each vertex is transformed once on the CPU the same way, then every triangle
//              corner is sent with glColor4ub, glTexCoord2f and glVertex3f between glBegin and
//              glEnd (what a renderer without arrays does; the engine never uses GL matrices).
// Both sides clear the frame first and end with a one-pixel read, which waits for the pixels.
// They are timed in alternating windows (batch, immediate, batch, ...), so a change in the
// machine's load falls on both, and the ratio is reported per neighbouring pair. A second case
// culls every triangle in GL after its vertices are processed: what is left is the cost of
// sending and transforming the geometry, the part the two ways differ in.
//
//   batch_bench [rounds]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/bench_support.h"
#include "core/mat3.h"
#include "core/rdzen/log.h"
#include "core/rdzen/message_procs.h"
#include "core/startup_globals.h"
#include "renderapi/draw_gl_enums.h"
#include "renderapi/render_amiga/gl_loader.h"
#include "renderapi/render_state.h"
#include "renderapi/render_system.h"
#include "renderapi/triangle_batch.h"
#include "renderapi/vertex_colour.h"

namespace {

constexpr int32_t kColumns = 40, kRows = 25;  // cells; two triangles each
constexpr int32_t kVertexColumns = kColumns + 1, kVertexRows = kRows + 1;
constexpr int32_t kTriangles = kColumns * kRows * 2;
constexpr double kWindowSeconds = 0.15;
constexpr GLbitfield kColourAndDepth = 0x4000 | 0x0100;
constexpr GLenum kGlRenderer = 0x1F01;
constexpr GLenum kGlCullFace = 0x0B44;

struct Mesh {
  std::vector<MeshPosition> positions;
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;
};

// A grid over the whole screen at depth 0.5, every position with its own colour.
Mesh MakeMesh() {
  Mesh mesh;
  mesh.positions.resize(size_t(kVertexColumns) * kVertexRows);
  mesh.vertices.resize(mesh.positions.size());
  for (int32_t r = 0; r < kVertexRows; ++r)
    for (int32_t c = 0; c < kVertexColumns; ++c) {
      size_t i = size_t(r) * kVertexColumns + c;
      float x = -0.3f + 0.6f * float(c) / kColumns, y = 0.3f - 0.6f * float(r) / kRows;
      mesh.positions[i] = {x, y, -0.5f,
                           PackGLColour(uint8_t(128 + c * 3), uint8_t(255 - r * 5),
                                        uint8_t(64 + (c * r) % 128), 255),
                           0};
      mesh.vertices[i] = {&mesh.positions[i], nullptr,         int32_t(i), int32_t(i),
                          float(c) / 8.0f,    float(r) / 8.0f, 0,          0};
    }
  for (int32_t r = 0; r < kRows; ++r)
    for (int32_t c = 0; c < kColumns; ++c) {
      uint16_t a = uint16_t(r * kVertexColumns + c), b = uint16_t(a + 1),
               d = uint16_t(a + kVertexColumns), e = uint16_t(d + 1);
      mesh.indices.insert(mesh.indices.end(), {a, b, e, a, e, d});
    }
  return mesh;
}

void MakeTexture() {
  std::vector<uint8_t> rgb(64 * 64 * 3);
  for (int32_t i = 0; i < 64 * 64; ++i) {
    bool light = ((i % 64) / 8 + (i / 64) / 8) & 1;
    rgb[size_t(i) * 3 + 0] = light ? 230 : 40;
    rgb[size_t(i) * 3 + 1] = light ? 220 : 90;
    rgb[size_t(i) * 3 + 2] = light ? 200 : 160;
  }
  const GLFunctionPointers& gl = GLFunctionTable;
  GLuint name = 0;
  gl.glGenTextures(1, &name);
  gl.glBindTexture(kGlTexture2D, name);
  gl.glTexParameteri(kGlTexture2D, draw_gl::kTextureMinFilter, GLint(kGlLinear));
  gl.glTexParameteri(kGlTexture2D, draw_gl::kTextureMagFilter, GLint(kGlLinear));
  gl.glTexImage2D(kGlTexture2D, 0, GLint(draw_gl::kRgb), 64, 64, 0, draw_gl::kRgb, kGlUnsignedByte,
                  rgb.data());
  gl.glEnable(kGlTexture2D);
}

uint32_t FinishFrame() {
  uint8_t pixel[4] = {};
  GLFunctionTable.glReadPixels(320, 240, 1, 1, kGlRgba, kGlUnsignedByte, pixel);
  return pixel[0];
}

uint32_t BatchFrame(const Mesh& mesh) {
  GLFunctionTable.glClear(kColourAndDepth);
  FaceVertexEmitter emit = BeginTriangleBatch();
  Batch.indexCount = 0;
  for (const MeshVertex& v : mesh.vertices) emit(v);
  const uint16_t* i = mesh.indices.data();
  for (int32_t t = 0; t < kTriangles; ++t, i += 3) AddBatchTriangle(i[0], i[1], i[2]);
  FlushTriangles();
  return FinishFrame();
}

struct DeviceVertex {
  float x, y, z;
};

// The emitter's orthographic GL mapping of the loaded transform, done the same way.
DeviceVertex Transform(const MeshPosition& p) {
  const EmitterTransform& e = Batch.transform;
  const float* m = e.m;
  return {m[0] * p.x + m[1] * p.y + m[2] * p.z + e.t[0],
          m[3] * p.x + m[4] * p.y + m[5] * p.z + e.t[1],
          -0.998f * (m[6] * p.x + m[7] * p.y + m[8] * p.z + e.t[2])};
}

uint32_t ImmediateFrame(const Mesh& mesh, std::vector<DeviceVertex>& scratch) {
  const GLFunctionPointers& gl = GLFunctionTable;
  gl.glClear(kColourAndDepth);
  for (size_t v = 0; v < mesh.positions.size(); ++v) scratch[v] = Transform(mesh.positions[v]);
  gl.glBegin(draw_gl::kTriangles);
  for (uint16_t index : mesh.indices) {
    const MeshVertex& v = mesh.vertices[index];
    ColourBytes c = UnpackGLColour(v.position->diffuse);
    gl.glColor4ub(c.red, c.green, c.blue, c.alpha);
    gl.glTexCoord2f(v.u, v.v);
    const DeviceVertex& d = scratch[index];
    gl.glVertex3f(d.x, d.y, d.z);
  }
  gl.glEnd();
  return FinishFrame();
}

struct CaseResult {
  TimedWindow batch{0, 0}, immediate{0, 0};
  std::vector<double> ratios;  // batch / immediate frame rates of neighbouring windows
};

CaseResult Alternate(const Mesh& mesh, std::vector<DeviceVertex>& scratch, int32_t rounds,
                     uint32_t* sink) {
  CaseResult r;
  for (int32_t round = 0; round < rounds; ++round) {
    TimedWindow b = TimeWindow(kWindowSeconds, [&] { *sink += BatchFrame(mesh); });
    TimedWindow i = TimeWindow(kWindowSeconds, [&] { *sink += ImmediateFrame(mesh, scratch); });
    r.ratios.push_back(b.Rate() / i.Rate());
    r.batch = {r.batch.frames + b.frames, r.batch.seconds + b.seconds};
    r.immediate = {r.immediate.frames + i.frames, r.immediate.seconds + i.seconds};
  }
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  int32_t rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
  UseMesaInOneThread();
  if (!OpenBenchDisplay(1)) {
    fprintf(stderr, "batch_bench: the GL path did not start: %s\n", KernelErrorText);
    return 1;
  }
  const GLFunctionPointers& gl = GLFunctionTable;
  const char* renderer = reinterpret_cast<const char*>(gl.glGetString(kGlRenderer));
  MakeTexture();
  SetBlendMode(kBlendOpaque);
  LoadBlockTransform(IdentityMat3, ZeroVec3, 0);
  Mesh mesh = MakeMesh();
  std::vector<DeviceVertex> scratch(mesh.positions.size());
  uint32_t sink = 0;
  // Both sides must draw the same picture.
  uint32_t batchPixel = BatchFrame(mesh), immediatePixel = ImmediateFrame(mesh, scratch);

  printf("renderer: %s (LP_NUM_THREADS=0, this process)\n", renderer ? renderer : "?");
  printf("frame: %d textured triangles, %d shared vertices, %d indices, per-vertex colour\n",
         kTriangles, int32_t(mesh.positions.size()), int32_t(mesh.indices.size()));
  printf("%d pairs of %.0f ms windows per case; centre pixel batch %u, immediate %u\n\n", rounds,
         kWindowSeconds * 1000, batchPixel, immediatePixel);
  printf("%-24s %14s %14s %10s %20s\n", "case", "batch fps", "immediate fps", "ratio",
         "median [low-high]");
  // Drawn: the whole frame. Culled: GL drops every triangle after its vertices are processed,
  // which leaves what the two ways of sending geometry cost (rasterising is the same for both).
  for (bool culled : {false, true}) {
    if (culled) {
      gl.glEnable(kGlCullFace);
      gl.glCullFace(kGlFrontAndBack);
    }
    CaseResult r = Alternate(mesh, scratch, rounds, &sink);
    auto [low, high] = std::minmax_element(r.ratios.begin(), r.ratios.end());
    printf("%-24s %14.1f %14.1f %10.2f %9.2f [%.2f-%.2f]\n",
           culled ? "geometry (all culled)" : "frame (drawn)", r.batch.Rate(), r.immediate.Rate(),
           r.batch.Rate() / r.immediate.Rate(), Median(r.ratios), *low, *high);
  }
  gl.glDisable(kGlCullFace);
  TimedWindow empty = TimeWindow(kWindowSeconds, [&] {
    gl.glClear(kColourAndDepth);
    sink += FinishFrame();
  });
  printf("\nclear and one-pixel read alone (in every frame above): %.3f ms\n",
         1000.0 / empty.Rate());
  CallMessageProcsReverse(MSG_SHUTDOWN, 0);
  return sink == 0xFFFFFFFF ? 2 : 0;
}

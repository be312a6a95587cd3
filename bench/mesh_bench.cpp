// The 3D pipeline on the software path beside Mesa's fixed-function GL, on llvmpipe in this
// process with LP_NUM_THREADS=0 (it rasterises in the calling thread, as ours does). One frame
// is a textured, lit torus of 2,000 triangles over 1,000 vertices at 640x480:
//   ours:  SetModelTransform, ClassifyBoundingBox, DrawMeshFacesClipped (or DrawMeshFaces when
//          the box is inside) with a colour callback that lights each position once (ambient
//          plus one directional light), FlushTriangles into the software rasteriser;
//   Mesa:  the same mesh in vertex, normal and texture arrays, the same projection (glFrustum)
//          and model transform (the model-view matrix), GL_LIGHTING with one directional light,
//          back faces culled, one glDrawElements; GL transforms, lights, culls and clips.
// Both sides clear colour and depth first; a Mesa frame ends with a one-pixel read, which waits
// for its pixels. They are timed in alternating windows (ours, Mesa, ours, ...), so a change in
// the machine's load falls on both, and the ratio is reported per neighbouring pair. Each side's
// covered pixels are counted from its finished frame.
//
//   mesh_bench [rounds]
#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "core/angles.h"
#include "core/mat3.h"
#include "renderapi/face_list_mesh.h"
#include "renderapi/pipeline.h"
#include "renderapi/render_amiga/display.h"
#include "renderapi/render_amiga/gl_loader.h"
#include "renderapi/render_system.h"
#include "renderapi/renderer_switch.h"
#include "renderapi/soft_raster.h"
#include "renderapi/triangle_batch.h"
#include "renderapi/vertex_colour.h"

namespace {

constexpr int32_t kWidth = 640, kHeight = 480;
constexpr int32_t kRings = 25, kSegments = 40;  // 1,000 vertices, 2,000 triangles
constexpr int32_t kVertices = kRings * kSegments, kTriangles = 2 * kVertices;
constexpr float kMajor = 1.0f, kMinor = 0.42f, kScale = 150.0f;
constexpr double kWindowSeconds = 0.15;
constexpr float kAmbient = 0.25f, kDiffuse = 0.75f;
const Vec3 kLight = {0.48f, 0.6f, 0.64f};  // unit, toward the light, world space

struct Torus {
  std::vector<MeshPosition> positions = std::vector<MeshPosition>(kVertices);
  std::vector<MeshVertex> vertices = std::vector<MeshVertex>(kVertices);
  std::vector<Vec3> normals = std::vector<Vec3>(kVertices);
  std::vector<MeshFace> faces = std::vector<MeshFace>(kTriangles);
  std::vector<float> glPositions, glNormals, glTexCoords;
  std::vector<uint16_t> indices;
};

Torus MakeTorus() {
  Torus t;
  for (int32_t r = 0; r < kRings; ++r)
    for (int32_t s = 0; s < kSegments; ++s) {
      int32_t i = r * kSegments + s;
      float u = 2.0f * kPiF * float(s) / kSegments, v = 2.0f * kPiF * float(r) / kRings;
      Vec3 n = {std::cos(u) * std::cos(v), std::sin(u) * std::cos(v), std::sin(v)};
      Vec3 p = {(kMajor + kMinor * std::cos(v)) * std::cos(u),
                (kMajor + kMinor * std::cos(v)) * std::sin(u), kMinor * std::sin(v)};
      float tu = 4.0f * float(s) / kSegments, tv = 2.0f * float(r) / kRings;
      t.positions[size_t(i)] = {p.x, p.y, p.z, 0, 0};
      t.normals[size_t(i)] = n;
      t.vertices[size_t(i)] = {&t.positions[size_t(i)], nullptr, i, i, tu, tv, tu, tv};
      t.glPositions.insert(t.glPositions.end(), {p.x, p.y, p.z});
      t.glNormals.insert(t.glNormals.end(), {n.x, n.y, n.z});
      t.glTexCoords.insert(t.glTexCoords.end(), {tu, tv});
    }
  int32_t f = 0;
  for (int32_t r = 0; r < kRings; ++r)
    for (int32_t s = 0; s < kSegments; ++s) {
      int32_t a = r * kSegments + s, b = r * kSegments + (s + 1) % kSegments;
      int32_t c = (r + 1) % kRings * kSegments + s,
              d = (r + 1) % kRings * kSegments + (s + 1) % kSegments;
      const int32_t triangles[2][3] = {{a, b, d}, {a, d, c}};
      for (const int32_t* tri : triangles) {
        MeshVertex* v[3] = {&t.vertices[size_t(tri[0])], &t.vertices[size_t(tri[1])],
                            &t.vertices[size_t(tri[2])]};
        const MeshPosition &pa = *v[0]->position, &pb = *v[1]->position, &pc = *v[2]->position;
        ClipPlane plane = MeshFacePlane({pa.x, pa.y, pa.z}, {pb.x, pb.y, pb.z}, {pc.x, pc.y, pc.z});
        t.faces[size_t(f++)] = {plane.a, plane.b, plane.c, plane.d, {v[0], v[1], v[2]}, 0};
        t.indices.insert(t.indices.end(), {uint16_t(tri[0]), uint16_t(tri[1]), uint16_t(tri[2])});
      }
    }
  CheckMeshFaces(t.faces.data(), kTriangles, "torus");
  return t;
}

// Two placements: wholly inside the view (the unclipped drawer), and across the right edge of
// the screen (the clipping drawer; about a third of the torus lies off the screen).
struct Placement {
  const char* name;
  Vec3 position;
};
const Placement kPlacements[] = {{"inside", {0, 0, 0}}, {"across the edge", {260, 40, 0}}};

Mat3 ModelMatrix() {
  Mat3 a, b, m;
  Mat3FromAxisAngle(a, {1, 0, 0}, 1.0f);
  Mat3FromAxisAngle(b, {0, 1, 0}, 0.35f);
  Mat3Multiply(m, b, a);
  Mat3Scale(m, kScale);
  return m;
}

// --- ours -----------------------------------------------------------------------------------

struct Ours {
  std::vector<uint16_t> frame = std::vector<uint16_t>(size_t(kWidth) * kHeight);
  std::vector<uint8_t> texels = std::vector<uint8_t>(64 * 64);
  std::vector<uint32_t> shades = std::vector<uint32_t>(kShadedTableWords);
  SoftwareTexture texture{};
  Vec3 modelLight{};
};

Ours* ours = nullptr;
Torus* torus = nullptr;

void LightPosition(MeshPosition* p) {
  const Vec3& n = torus->normals[size_t(p - torus->positions.data())];
  float lit = n.x * ours->modelLight.x + n.y * ours->modelLight.y + n.z * ours->modelLight.z;
  float level = kAmbient + kDiffuse * std::max(lit, 0.0f);
  uint8_t grey = ColourChannelByte(level);
  p->diffuse = PackSoftwareColour(grey, grey, grey, 255);
}

void SetUpOurs(Ours& o) {
  SetSoftwareRenderer(1);  // the software path calls no GL function
  MakeSoftwareDepthBuffer(kFrameBufferPitch, kScreenHeight, true);
  CurrentSurface = {o.frame.data(), kWidth, kHeight, kFrameBufferPitch, 16, 0xF800, 0x07E0, 0x001F};
  AllocBatchVertexBuffer();
  InitPipeline(256);
  std::vector<uint8_t> palette(1024);
  for (int32_t i = 0; i < 256; ++i) {
    palette[size_t(4 * i)] = uint8_t(120 + (i >> 4) * 8);
    palette[size_t(4 * i + 1)] = uint8_t(100 + (i & 15) * 9);
    palette[size_t(4 * i + 2)] = uint8_t(160);
  }
  BuildShadeTable(o.shades.data(), palette.data(), 3, 11, 2, 5, 3, 0, 0);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) o.texels[size_t(y) * 64 + x] = uint8_t((x / 4) * 16 + y / 4);
  o.texture = {6, 6, kKeyNone, 1, o.shades.data(), o.texels.data()};
  SetRasterChannelMasks(0xF800, 0x07E0, 0x001F);
  SetRasterDepthTest(1);
  SetRasterDepthWrite(1);
}

int32_t drawnTriangles = 0;

void OursFrame(const Placement& place) {
  std::fill(ours->frame.begin(), ours->frame.end(), 0);
  std::fill(DepthBuffer, DepthBuffer + size_t(kFrameBufferPitch / 2) * kHeight, 0xFFFF);
  SetModelTransform(ModelMatrix(), place.position, 0);
  const Mat3* inverse;
  const Vec3* inverseT;
  GetInverseModelTransform(&inverse, &inverseT);
  const Mat3& m = *inverse;  // a light direction goes through the matrix only, renormalised
  Vec3 l = {m[0] * kLight.x + m[1] * kLight.y + m[2] * kLight.z,
            m[3] * kLight.x + m[4] * kLight.y + m[5] * kLight.z,
            m[6] * kLight.x + m[7] * kLight.y + m[8] * kLight.z};
  float length = std::sqrt(l.x * l.x + l.y * l.y + l.z * l.z);
  ours->modelLight = {l.x / length, l.y / length, l.z / length};
  BindRasterTexture(&ours->texture);
  int32_t r = ClassifyBoundingBox({-1.5f, -1.5f, -0.5f}, {1.5f, 1.5f, 0.5f});
  MeshFace* faces = torus->faces.data();
  if (r > 0)
    DrawMeshFaces(faces, kTriangles, LightPosition);
  else if (r == 0)
    DrawMeshFacesClipped(faces, kTriangles, LightPosition);
  drawnTriangles = Batch.indexCount / 3;
  FlushTriangles();
}

int64_t OursCovered() {
  return std::count_if(ours->frame.begin(), ours->frame.end(), [](uint16_t p) { return p != 0; });
}

// --- Mesa -----------------------------------------------------------------------------------

struct Mesa {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::string renderer;
};

using LightFunction = void(APIENTRY*)(GLenum, GLenum, const GLfloat*);
using LightModelFunction = void(APIENTRY*)(GLenum, const GLfloat*);

bool OpenMesa(Mesa& gl) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  gl.window =
      SDL_CreateWindow("mesh_bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (gl.window == nullptr) return false;
  gl.context = SDL_GL_CreateContext(gl.window);
  if (gl.context == nullptr) return false;
  SDL_GL_SetSwapInterval(0);
  try {
    LoadGLFunctions(kGLLoadMandatory);
  } catch (...) {
    return false;
  }
  const GLubyte* name = GLFunctionTable.glGetString(GL_RENDERER);
  gl.renderer = name != nullptr ? reinterpret_cast<const char*>(name) : "?";
  return true;
}

void SetUpMesa(const Torus& t) {
  auto& f = GLFunctionTable;
  auto lightfv = reinterpret_cast<LightFunction>(SDL_GL_GetProcAddress("glLightfv"));
  auto materialfv = reinterpret_cast<LightFunction>(SDL_GL_GetProcAddress("glMaterialfv"));
  auto lightModelfv = reinterpret_cast<LightModelFunction>(SDL_GL_GetProcAddress("glLightModelfv"));
  f.glViewport(0, 0, kWidth, kHeight);
  f.glMatrixMode(GL_PROJECTION);
  f.glLoadIdentity();
  // The menu's perspective: the eye 800 in front of the window plane (640 x 480), the front
  // plane 500 and the back plane 1,100 from the eye.
  f.glFrustum(-200, 200, -150, 150, 500, 1100);
  f.glMatrixMode(GL_MODELVIEW);
  f.glLoadIdentity();
  const GLfloat light[4] = {kLight.x, kLight.y, kLight.z, 0};  // the view is the world here
  const GLfloat ambient[4] = {kAmbient, kAmbient, kAmbient, 1};
  const GLfloat diffuse[4] = {kDiffuse, kDiffuse, kDiffuse, 1};
  const GLfloat black[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1};
  lightfv(GL_LIGHT0, GL_POSITION, light);
  lightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  lightfv(GL_LIGHT0, GL_AMBIENT, black);
  lightfv(GL_LIGHT0, GL_SPECULAR, black);
  lightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  materialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, white);
  materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
  f.glEnable(GL_LIGHTING);
  f.glEnable(GL_LIGHT0);
  f.glEnable(GL_NORMALIZE);  // the model-view matrix scales
  f.glEnable(GL_DEPTH_TEST);
  f.glDepthFunc(GL_LEQUAL);
  f.glEnable(GL_CULL_FACE);
  f.glCullFace(GL_BACK);
  f.glShadeModel(GL_SMOOTH);
  std::vector<uint8_t> rgb(64 * 64 * 3);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      int32_t i = (x / 4) * 16 + y / 4;
      uint8_t* p = &rgb[size_t(y * 64 + x) * 3];
      p[0] = uint8_t(120 + (i >> 4) * 8);
      p[1] = uint8_t(100 + (i & 15) * 9);
      p[2] = 160;
    }
  GLuint name = 0;
  f.glGenTextures(1, &name);
  f.glBindTexture(GL_TEXTURE_2D, name);
  f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  f.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 64, 64, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  f.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  f.glEnable(GL_TEXTURE_2D);
  f.glEnableClientState(GL_VERTEX_ARRAY);
  f.glEnableClientState(GL_NORMAL_ARRAY);
  f.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  f.glVertexPointer(3, GL_FLOAT, 0, t.glPositions.data());
  f.glNormalPointer(GL_FLOAT, 0, t.glNormals.data());
  f.glTexCoordPointer(2, GL_FLOAT, 0, t.glTexCoords.data());
  f.glClearColor(0, 0, 0, 1);
}

// Our faces are counter-clockwise seen from outside in a right-handed model frame, as GL's
// front faces.
void MesaFrame(const Placement& place) {
  auto& f = GLFunctionTable;
  f.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Mat3 m = ModelMatrix();
  const GLfloat modelView[16] = {m[0],
                                 m[3],
                                 m[6],
                                 0,
                                 m[1],
                                 m[4],
                                 m[7],
                                 0,
                                 m[2],
                                 m[5],
                                 m[8],
                                 0,
                                 place.position.x,
                                 place.position.y,
                                 place.position.z - 800,
                                 1};
  f.glLoadMatrixf(modelView);
  f.glDrawElements(GL_TRIANGLES, kTriangles * 3, GL_UNSIGNED_SHORT, torus->indices.data());
  uint8_t pixel[4];
  f.glReadPixels(kWidth / 2, kHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

int64_t MesaCovered() {
  std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
  GLFunctionTable.glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  int64_t n = 0;
  for (size_t i = 0; i < pixels.size(); i += 4)
    n += (pixels[i] | pixels[i + 1] | pixels[i + 2]) != 0;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  int32_t rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
  UseMesaInOneThread();
  static Torus mesh = MakeTorus();
  torus = &mesh;
  Mesa gl;
  if (!OpenMesa(gl)) {
    fprintf(stderr, "mesh_bench: no GL: %s\n", SDL_GetError());
    return 1;
  }
  SetUpMesa(mesh);
  static Ours o;
  ours = &o;
  SetUpOurs(o);
  SetFrustum({0, 0, 800}, -320, 320, -240, 240, 300, -300);

  printf("renderer: %s (LP_NUM_THREADS=0, this process)\n", gl.renderer.c_str());
  printf("frame: a textured, lit torus of %d triangles over %d vertices, 640x480\n", kTriangles,
         kVertices);
  printf("%d pairs of %.0f ms windows per case; ratios are ours / Mesa frame rates\n\n", rounds,
         kWindowSeconds * 1000);
  printf("%-16s %10s %10s %8s %22s %18s %10s\n", "case", "ours fps", "Mesa fps", "ratio",
         "pair median [low-high]", "pixels ours/Mesa", "drawn tri");
  for (const Placement& place : kPlacements) {
    OursFrame(place);
    int64_t oursPixels = OursCovered();
    int32_t triangles = drawnTriangles;
    MesaFrame(place);
    int64_t mesaPixels = MesaCovered();
    TimedWindow oursTotal, mesaTotal;
    std::vector<double> ratios;
    for (int32_t round = -1; round < rounds; ++round) {  // round -1 warms both up
      TimedWindow a = TimeWindow(kWindowSeconds, [&] { OursFrame(place); });
      TimedWindow b = TimeWindow(kWindowSeconds, [&] { MesaFrame(place); });
      if (round < 0) continue;
      ratios.push_back(a.Rate() / b.Rate());
      oursTotal = {oursTotal.frames + a.frames, oursTotal.seconds + a.seconds};
      mesaTotal = {mesaTotal.frames + b.frames, mesaTotal.seconds + b.seconds};
    }
    auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    printf("%-16s %10.1f %10.1f %8.2f %10.2f [%.2f-%.2f] %9lld/%-8lld %10d\n", place.name,
           oursTotal.Rate(), mesaTotal.Rate(), oursTotal.Rate() / mesaTotal.Rate(), Median(ratios),
           *low, *high, (long long)oursPixels, (long long)mesaPixels, triangles);
  }
  SDL_GL_DeleteContext(gl.context);
  SDL_DestroyWindow(gl.window);
  SDL_Quit();
  return 0;
}

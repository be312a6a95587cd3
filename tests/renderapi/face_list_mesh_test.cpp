// The face-list drawers on the GL path without a context (the emitted vertices are read back from
// the batch), the bounding-box test, the shadow-triangle clipping and the debug lines.
#include "renderapi/face_list_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/rdzen/log.h"
#include "renderapi/render_system.h"
#include "renderapi/shadow_texture.h"
#include "renderapi/soft_raster.h"
#include "renderapi/triangle_batch.h"
#include "renderapi/vertex_colour.h"
#include "tests/renderapi/draw_fixture.h"
#include "tests/renderapi/gl_call_recorder.h"
#include "tests/renderapi/pipeline_fixture.h"

namespace {

// A mesh built in code: positions, render vertices (vertex i on position positionOf[i]) and
// triangles; the planes follow the face-list rule.
struct TestMesh {
  std::vector<MeshPosition> positions;
  std::vector<MeshVertex> vertices;
  std::vector<MeshFace> faces;

  TestMesh(const std::vector<Vec3>& points, const std::vector<int32_t>& positionOf,
           const std::vector<int32_t>& triangles) {
    for (const Vec3& p : points) positions.push_back({p.x, p.y, p.z, 0, 0});
    for (size_t i = 0; i < positionOf.size(); ++i)
      vertices.push_back({&positions[size_t(positionOf[i])], nullptr, positionOf[i], int32_t(i),
                          float(i), 0, 0, 0});
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
      MeshVertex* v[3] = {&vertices[size_t(triangles[t])], &vertices[size_t(triangles[t + 1])],
                          &vertices[size_t(triangles[t + 2])]};
      auto at = [](const MeshVertex* m) {
        return Vec3{m->position->x, m->position->y, m->position->z};
      };
      ClipPlane p = MeshFacePlane(at(v[0]), at(v[1]), at(v[2]));
      faces.push_back({p.a, p.b, p.c, p.d, {v[0], v[1], v[2]}, 0});
    }
  }
};

int32_t colourCalls = 0;
void CountingColour(MeshPosition* p) {
  ++colourCalls;
  p->diffuse = PackGLColour(200, 100, 50, 255);
}

class FaceListMeshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallGLRecorder();
    AllocBatchVertexBuffer();
    colourCalls = 0;
    UseIdentityCanonical();
  }
  void TearDown() override {
    FreeBatchVertexBuffer();
    RemoveGLRecorder();
  }
  static const GLBatchVertex& Emitted(int32_t i) { return Batch.transform.vertices[i].gl; }
  static int32_t EmittedCount() { return Batch.transform.vertexCount; }
};

// The identity canonical space: the viewer looks toward -z, so a triangle counter-clockwise in
// the plane z = -0.5 faces it.
const std::vector<Vec3> kQuad = {
    {-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}};

TEST_F(FaceListMeshTest, NoFacesDrawNothing) {
  TestMesh mesh(kQuad, {0, 1, 2, 3}, {0, 1, 2});
  for (int32_t n : {0, -3}) {
    Batch.indexCount = 5;
    DrawMeshFacesClipped(mesh.faces.data(), n, CountingColour);
    EXPECT_EQ(Batch.indexCount, 0);
    DrawMeshFaces(mesh.faces.data(), n, CountingColour);
    EXPECT_EQ(Batch.indexCount, 0);
  }
  EXPECT_EQ(colourCalls, 0);
}

// Each position is lit once and each render vertex emitted once per draw, in both drawers, and
// the next draw does it again without any clearing.
TEST_F(FaceListMeshTest, SharedVerticesAreLitAndEmittedOnce) {
  // Five render vertices on four positions: vertex 4 shares position 0 with its own u.
  TestMesh mesh(kQuad, {0, 1, 2, 3, 0}, {0, 1, 2, 4, 2, 3});
  for (auto draw : {DrawMeshFaces, DrawMeshFacesClipped})
    for (int32_t round = 0; round < 2; ++round) {
      colourCalls = 0;
      draw(mesh.faces.data(), 2, CountingColour);
      EXPECT_EQ(colourCalls, 4);
      EXPECT_EQ(EmittedCount(), 5);
      ASSERT_EQ(Batch.indexCount, 6);
      const uint16_t expected[6] = {0, 1, 2, 3, 2, 4};
      for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(Batch.indices[i], expected[i]) << i;
      EXPECT_EQ(Emitted(0).diffuse, PackGLColour(200, 100, 50, 255));
    }
}

TEST_F(FaceListMeshTest, BackFacesAreCulledBeforeAnyVertexWork) {
  TestMesh mesh(kQuad, {0, 1, 2, 3}, {0, 2, 1});  // clockwise: faces away from the viewer
  DrawMeshFacesClipped(mesh.faces.data(), 1, CountingColour);
  EXPECT_EQ(Batch.indexCount, 0);
  EXPECT_EQ(colourCalls, 0);
  EXPECT_EQ(EmittedCount(), 0);
}

// A perspective camera culls with the plane's d: a face whose plane passes through the eye is
// drawn; one with the eye barely on its positive side is not. Without the perspective flag, d
// takes no part.
TEST_F(FaceListMeshTest, CullingValueAtTheEye) {
  UseMenuPerspective();
  TestMesh mesh(kQuad, {0, 1, 2, 3}, {0, 1, 2});
  struct Case {
    float d;
    bool perspective, drawn;
  };
  // The plane's normal is (0, 0, -1); the eye is (0, 0, 800): value -800 + d.
  const Case cases[] = {
      {800, true, true}, {800.5f, true, false}, {-5, true, true}, {1000, false, true}};
  for (const Case& c : cases) {
    if (c.perspective)
      UseMenuPerspective();
    else
      UseLevelPerspective();
    mesh.faces[0].d = c.d;
    DrawMeshFacesClipped(mesh.faces.data(), 1, nullptr);
    EXPECT_EQ(Batch.indexCount, c.drawn ? 3 : 0) << c.d << " " << c.perspective;
  }
}

TEST_F(FaceListMeshTest, FaceOutsideOnePlaneIsDroppedAfterLighting) {
  std::vector<Vec3> beyond = {{1.5f, 0, -0.5f}, {2, 0, -0.5f}, {1.5f, 0.5f, -0.5f}};
  TestMesh mesh(beyond, {0, 1, 2}, {0, 1, 2});
  DrawMeshFacesClipped(mesh.faces.data(), 1, CountingColour);
  EXPECT_EQ(Batch.indexCount, 0);
  EXPECT_EQ(EmittedCount(), 0);
  EXPECT_EQ(colourCalls, 3);
}

// One vertex beyond the right plane gives a quadrilateral (two triangles); two give one
// triangle. Every emitted vertex lies inside the volume, cut points on the plane.
TEST_F(FaceListMeshTest, CuttingOnePlane) {
  struct Case {
    std::vector<Vec3> points;
    int32_t indices, vertices;
  };
  const Case cases[] = {
      {{{0, -0.5f, -0.5f}, {2, 0, -0.5f}, {0, 0.5f, -0.5f}}, 6, 4},
      {{{0, 0, -0.5f}, {2, -0.5f, -0.5f}, {2, 0.5f, -0.5f}}, 3, 3},
  };
  for (const Case& c : cases) {
    TestMesh mesh(c.points, {0, 1, 2}, {0, 1, 2});
    DrawMeshFacesClipped(mesh.faces.data(), 1, CountingColour);
    EXPECT_EQ(Batch.indexCount, c.indices);
    ASSERT_EQ(EmittedCount(), c.vertices);
    int32_t onPlane = 0;
    for (int32_t i = 0; i < EmittedCount(); ++i) {
      EXPECT_LE(Emitted(i).x, 1.0f + 1e-6f);
      onPlane += std::fabs(Emitted(i).x - 1.0f) < 1e-6f;
    }
    EXPECT_EQ(onPlane, 2);
  }
}

// A vertex exactly on a plane stays in its run, and no walk loops on it: with the first vertex
// on the plane and the other two outside, the walk ends where it wraps, leaving a triangle of
// no area at the touching point.
TEST_F(FaceListMeshTest, VerticesOnThePlaneStayInTheirRun) {
  struct Case {
    std::vector<Vec3> points;
    int32_t indices, vertices;
  };
  const Case cases[] = {
      {{{1, 0, -0.5f}, {0, -0.5f, -0.5f}, {0, 0.5f, -0.5f}}, 3, 3},  // touching, inside
      {{{1, 0, -0.5f}, {2, 0.5f, -0.5f}, {2, -0.5f, -0.5f}}, 3, 3},  // only the touch is in
      {{{1, 0.5f, -0.5f}, {1.5f, 0, -0.5f}, {0.5f, -0.5f, -0.5f}}, 6, 4},
  };
  for (const Case& c : cases) {
    TestMesh mesh(c.points, {0, 1, 2}, {0, 1, 2});
    for (MeshFace& f : mesh.faces) f.a = f.b = f.c = f.d = 0;
    DrawMeshFacesClipped(mesh.faces.data(), 1, nullptr);
    EXPECT_EQ(Batch.indexCount, c.indices);
    ASSERT_EQ(EmittedCount(), c.vertices);
    for (int32_t i = 0; i < EmittedCount(); ++i) EXPECT_LE(Emitted(i).x, 1.0f + 1e-6f);
  }
}

// A cut point takes t from the earlier vertex: at t = 1/2 each channel moves half way on its own
// (floor of the signed step), without carrying into the next; at t = 1 it has the later
// vertex's colours exactly.
TEST_F(FaceListMeshTest, CutPointsInterpolateEachChannel) {
  TestMesh half({{-1, 0, -0.5f}, {3, 0.25f, -0.5f}, {-1, 0.5f, -0.5f}}, {0, 1, 2}, {0, 1, 2});
  half.positions[0].diffuse = half.positions[2].diffuse = 0x00FF00FF;
  half.positions[1].diffuse = 0xFF00FF00;
  half.positions[0].specular = 0x10203040;
  half.positions[1].specular = 0x10203040;
  DrawMeshFacesClipped(half.faces.data(), 1, nullptr);
  ASSERT_EQ(EmittedCount(), 4);
  const GLBatchVertex& cut = Emitted(1);  // on the edge from vertex 0 to vertex 1
  EXPECT_NEAR(cut.x, 1.0f, 1e-6f);
  EXPECT_EQ(cut.diffuse, 0x7F7F7F7Fu);
  EXPECT_EQ(cut.specular, 0x10203040u);
  EXPECT_NEAR(cut.s, 0.5f, 1e-6f) << "u from 0 to 1";

  // The walk wraps to the first vertex, which lies on the plane: t = 1 onto it.
  TestMesh wrap({{1, 0, -0.5f}, {3, 0.25f, -0.5f}, {3, -0.25f, -0.5f}}, {0, 1, 2}, {0, 1, 2});
  for (MeshFace& f : wrap.faces) f.a = f.b = f.c = f.d = 0;
  wrap.positions[0].diffuse = 0x12345678;
  wrap.positions[1].diffuse = 0xFFFFFFFF;
  wrap.positions[2].diffuse = 0x00000000;
  DrawMeshFacesClipped(wrap.faces.data(), 1, nullptr);
  ASSERT_EQ(EmittedCount(), 3);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Emitted(i).diffuse, 0x12345678u) << i;
}

// The box a perspective camera with its front plane behind the eye would clip to lets points at
// or behind the eye through; the pyramid does not. Every emitted vertex has a positive depth
// and lands on the screen.
TEST_F(FaceListMeshTest, NoVertexAtOrBehindTheEyeIsEmitted) {
  UseLevelPerspective();
  // The eye lies at z = 1; the triangle reaches from far in front to behind it.
  TestMesh mesh({{-50, -50, -100}, {50, -50, -100}, {0, 20, 30}}, {0, 1, 2}, {0, 1, 2});
  for (MeshFace& f : mesh.faces) f.a = f.b = f.c = f.d = 0;
  DrawMeshFacesClipped(mesh.faces.data(), 1, nullptr);
  ASSERT_GE(Batch.indexCount, 3);
  for (int32_t i = 0; i < EmittedCount(); ++i) {
    const GLBatchVertex& v = Emitted(i);
    EXPECT_GT(v.z, 0.0f) << i;
    EXPECT_LE(std::fabs(v.x), 1.003f) << i;
    EXPECT_LE(std::fabs(v.y), 1.003f) << i;
    EXPECT_TRUE(std::isfinite(v.w)) << i;
  }
}

TEST_F(FaceListMeshTest, NonFinitePositionsAreDropped) {
  TestMesh mesh({{-0.5f, -0.5f, -0.5f},
                 {0.5f, -0.5f, -0.5f},
                 {0, 0.5f, -0.5f},
                 {NAN, 0, -0.5f},
                 {INFINITY, 0.5f, -0.5f}},
                {0, 1, 2, 3, 4}, {0, 1, 2, 0, 1, 3, 0, 1, 4});
  for (MeshFace& f : mesh.faces) f.a = f.b = f.c = f.d = 0;
  DrawMeshFacesClipped(mesh.faces.data(), 3, nullptr);
  EXPECT_EQ(Batch.indexCount, 3);
  EXPECT_EQ(EmittedCount(), 3);
}

// Indices of 1024 and more are refused where meshes are made, and skipped by the drawers.
TEST_F(FaceListMeshTest, IndicesBeyondTheCachesAreRefused) {
  TestMesh mesh(kQuad, {0, 1, 2, 3}, {0, 1, 2, 0, 2, 3});
  CheckMeshFaces(mesh.faces.data(), 2, "quad");
  struct Case {
    int32_t positionIndex, renderIndex;
  };
  for (Case c : {Case{1024, 1}, Case{1, 1024}, Case{-1, 1}, Case{1, -1}, Case{1, 1 << 30}}) {
    mesh.vertices[1].positionIndex = c.positionIndex;
    mesh.vertices[1].renderIndex = c.renderIndex;
    EXPECT_THROW(CheckMeshFaces(mesh.faces.data(), 2, "quad"), Exception);
    EXPECT_NE(strstr(KernelErrorText, "Mesh quad: face 0"), nullptr) << KernelErrorText;
    ClearErrorText();
    for (auto draw : {DrawMeshFaces, DrawMeshFacesClipped}) {
      draw(mesh.faces.data(), 2, nullptr);
      EXPECT_EQ(Batch.indexCount, 3) << "only the second face";
    }
  }
}

// Clipped faces whose cut points overflow the vertex array and the index list: the batch is
// drawn and begun again, and every triangle reaches the flushes.
TEST_F(FaceListMeshTest, AFullBatchIsFlushedAndBegunAgain) {
  // 500 rows of an inside and an outside point; even faces have one vertex beyond the right
  // plane (two triangles, two cut points), odd ones two (one triangle, two cut points).
  constexpr int32_t kRows = 500, kFaces = 2000;
  std::vector<Vec3> points;
  std::vector<int32_t> positions, triangles;
  for (int32_t i = 0; i < kRows; ++i) {
    float y = -0.9f + 1.8f * float(i) / kRows;
    points.push_back({0.5f, y, -0.5f});
    points.push_back({1.5f, y, -0.5f});
  }
  for (int32_t i = 0; i < 2 * kRows; ++i) positions.push_back(i);
  for (int32_t f = 0; f < kFaces; ++f) {
    int32_t a = (f / 2) % (kRows - 1) * 2;
    triangles.insert(triangles.end(), {a, a + 1, a + 2 + (f & 1)});
  }
  TestMesh mesh(points, positions, triangles);
  for (MeshFace& f : mesh.faces) f.a = f.b = f.c = f.d = 0;
  ResetTrianglesDrawn();
  DrawMeshFacesClipped(mesh.faces.data(), kFaces, nullptr);
  FlushTriangles();
  EXPECT_EQ(TrianglesDrawn(), 3000);
  EXPECT_GT(RecordedCalls("glDrawElements").size(), 1u);
}

TEST_F(FaceListMeshTest, ClassifyBoundingBox) {
  struct Case {
    Vec3 min, max;
    int32_t expected;
  };
  const Case cases[] = {
      {{-0.5f, -0.5f, -0.9f}, {0.5f, 0.5f, -0.1f}, 1},
      {{-2, -2, -2}, {2, 2, 1}, 0},                 // holds the whole volume
      {{-0.5f, -0.5f, 0.1f}, {0.5f, 0.5f, 3}, -1},  // wholly behind the camera
      {{0.5f, -0.5f, -0.5f}, {1.5f, 0.5f, -0.4f}, 0},
      {{1.1f, 2, -0.5f}, {1.5f, 3, -0.4f}, -1},
      {{NAN, NAN, NAN}, {NAN, NAN, NAN}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifyBoundingBox(c.min, c.max), c.expected);
  UseMenuPerspective();
  EXPECT_EQ(ClassifyBoundingBox({-10, -10, 850}, {10, 10, 900}), -1) << "behind the eye";
  EXPECT_EQ(ClassifyBoundingBox({-10, -10, -10}, {10, 10, 10}), 1);
}

// Lines are clipped to the volume and collected sixteen at a time; the seventeenth waits.
TEST_F(FaceListMeshTest, DebugLines) {
  BeginDebugLines();
  EXPECT_EQ(Pipeline.debugLines.inBatch, 1);
  SetDebugLineColor(0, 1, 0);
  DrawDebugLine(0, 0, -0.5f, 3, 0, -0.5f);
  ASSERT_EQ(Pipeline.debugLines.count, 1);
  const DebugLine& first = Pipeline.debugLines.lines[0];
  EXPECT_NEAR(first.q.x, 1.0f, 1e-6f) << "cut at the right plane";
  EXPECT_EQ(first.green, 1.0f);
  DrawDebugLine(2, 0, -0.5f, 3, 0, -0.5f);
  EXPECT_EQ(Pipeline.debugLines.count, 1) << "wholly outside: dropped";
  for (int32_t i = 0; i < 16; ++i) DrawDebugLine(0, 0, -0.5f, 0.5f, 0.5f, -0.5f);
  EXPECT_EQ(Pipeline.debugLines.count, 1) << "sixteen went to the line output";
  EndDebugLines();
  EXPECT_EQ(Pipeline.debugLines.count, 0);
  EXPECT_EQ(Pipeline.debugLines.inBatch, 0);
}

// Shadow triangles on the software screen: a triangle crossing a plane is drawn in pieces that
// all fit the screen, and the clipper's pool is whole again.
TEST(FaceListShadows, ClippedPiecesFitTheScreenAndThePoolIsWhole) {
  SoftwareScreen screen(0xFFFF);
  AllocBatchVertexBuffer();
  InitPipeline(256);
  UseIdentityCanonical(0.5f, 0.5f);
  PreparePipelineDraw();
  ASSERT_EQ(BeginShadowCasters(), 1);
  uint32_t rejected = RasterRejectedCount();
  VertexNode p[3] = {
      {nullptr, -0.5f, -0.5f, -0.5f}, {nullptr, 3, 0, -0.5f}, {nullptr, -0.5f, 0.5f, -3}};
  ClipShadowTriangle(&p[0], &p[1], &p[2]);
  EndShadowCasters();
  EXPECT_EQ(RasterRejectedCount(), rejected);
  EXPECT_GT(screen.CountChanged(), 1000);
  EXPECT_EQ(screen.CountChanged(481, 0, 640, 480), 0) << "nothing beyond the right plane";
  EXPECT_EQ(Pipeline.planeTree.freeCount, kPlaneTreeVertexNodes);
  VertexNode q[3] = {{nullptr, 2, 0, -0.5f}, {nullptr, 3, 0, -0.5f}, {nullptr, 2, 1, -0.5f}};
  ClipShadowTriangle(&q[0], &q[1], &q[2]);
  EXPECT_EQ(Pipeline.planeTree.freeCount, kPlaneTreeVertexNodes);
  FreeBatchVertexBuffer();
}

}  // namespace

// The block-mesh drawer on the GL path without a context: the polygon records it writes, the pool
// of cut points, the four-face culling, and the same cube in both mesh forms.
#include "renderapi/block_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/rdzen/log.h"
#include "renderapi/triangle_batch.h"
#include "renderapi/vertex_colour.h"
#include "tests/renderapi/gl_call_recorder.h"
#include "tests/renderapi/pipeline_fixture.h"

namespace {

struct Record {
  int32_t tag;
  std::vector<uint16_t> indices;
};

// Decodes the batch's packed records. The words are 16 bits wide: two hold the tag, two the count,
// then come the indices and one pad word if their count is odd, so that the next record starts on
// an even word. A triangle takes 4 + 3 + 1 = 8 words, as a quad does with 4 + 4.
std::vector<Record> Records() {
  std::vector<Record> out;
  const PolygonRecordBuffer& r = Batch.records;
  int32_t at = 0;
  for (int32_t i = 0; i < r.recordCount; ++i) {
    Record record;
    int32_t count;
    memcpy(&record.tag, &r.words[at], 4);
    memcpy(&count, &r.words[at + 2], 4);
    record.indices.assign(&r.words[at + 4], &r.words[at + 4 + count]);
    out.push_back(record);
    at += 4 + count + (count & 1);
  }
  // The walk must end exactly where the writer stopped; a wrong pad or count shows up here.
  EXPECT_EQ(at, r.usedWords);
  return out;
}

// Vertices in blocks, four to a block; faces are added to groups in order.
struct TestBlockMesh {
  // Face handles refer to these blocks, so the vector must keep its size once a handle has been
  // made. The groups may grow freely, since nothing keeps a reference into them.
  std::vector<VertexBlock> blocks;
  std::vector<FaceGroup> groups;
  int32_t faces = 0;

  // The block count is rounded up: 7 points take two blocks, with point 6 in slot 2 of the second.
  explicit TestBlockMesh(const std::vector<Vec3>& points) : blocks((points.size() + 3) / 4) {
    for (size_t i = 0; i < points.size(); ++i) {
      VertexBlock& b = blocks[i / 4];
      size_t s = i % 4;
      b.x[s] = points[i].x;
      b.y[s] = points[i].y;
      b.z[s] = points[i].z;
      for (float& a : b.attributes[s]) a = 1.0f;
    }
  }
  VertexHandle Handle(int32_t i) { return MakeVertexHandle(&blocks[size_t(i / 4)], i % 4); }
  // Planes zero: never culled.
  void AddFace(std::initializer_list<int32_t> vertices, int32_t tag = 7) {
    // Every fourth face opens a new group, so face 5 is lane 1 of group 1. The reference into the
    // group is taken after the push, which may move the earlier groups.
    if (faces % 4 == 0) groups.push_back({});
    BlockFace& f = groups.back().faces[faces % 4];
    f = {int32_t(vertices.size()), tag, {}, {}};
    int32_t k = 0;
    for (int32_t v : vertices) f.vertices[k++] = Handle(v);
    ++faces;
  }
  void Draw(BlockVertexCallback callback = nullptr) {
    // The drawer is given the number of faces, not of groups; the last group may be partly filled.
    DrawIndexedTrianglesClipped(faces, groups.data(), callback);
  }
};

// Kept outside the fixture because the callback receives only a vertex and its attributes. SetUp
// clears it for each fixture test.
int32_t callbackCalls = 0;
void CountingCallback(VertexHandle, float* attributes) {
  ++callbackCalls;
  attributes[kAttrRed] = 0.5f;
}

class BlockMeshTest : public ::testing::Test {
 protected:
  // The recorder goes in first, so that the buffer and pipeline set-up already runs against it.
  // The 256 blocks give the pool of cut points 1,024 free vertices, four to a block.
  void SetUp() override {
    InstallGLRecorder();
    AllocBatchVertexBuffer();
    InitPipeline(256);
    callbackCalls = 0;
    UseIdentityCanonical();
  }
  void TearDown() override {
    FreeBatchVertexBuffer();
    RemoveGLRecorder();
  }
  static const GLBatchVertex& Emitted(int32_t i) { return Batch.transform.vertices[i].gl; }
};

// Inside the identity canonical volume, one triangle per row of points.
std::vector<Vec3> Row(int32_t n) {
  std::vector<Vec3> points;
  // Eighteen points to a line, nine lines, then the positions repeat: point 19 is at (-0.8, 0.1).
  // Three neighbours on one line form a triangle without area, so tests using these points check
  // records and indices, not shapes.
  for (int32_t i = 0; i < n; ++i)
    points.push_back({-0.9f + 0.1f * float(i % 18), 0.1f * float(i / 18 % 9), -0.5f});
  return points;
}

TEST_F(BlockMeshTest, TheLastPartialGroupDrawsItsMaskedFacesOnly) {
  TestBlockMesh mesh(Row(24));
  for (int32_t f = 0; f < 8; ++f) mesh.AddFace({3 * f, 3 * f + 1, 3 * f + 2}, f);
  // Five of the eight faces: the whole first group and lane 0 of the second. The three faces left
  // over are filled in with tags 5 to 7, so drawing one of them would add a record.
  DrawIndexedTrianglesClipped(5, mesh.groups.data(), nullptr);
  std::vector<Record> records = Records();
  ASSERT_EQ(records.size(), 5u);
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(records[size_t(i)].tag, i);
}

TEST_F(BlockMeshTest, RecordsOfQuadsAndTriangles) {
  TestBlockMesh mesh(Row(7));
  mesh.AddFace({0, 1, 2, 3}, 11);
  mesh.AddFace({4, 5, 6}, 12);
  mesh.Draw();
  std::vector<Record> records = Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].tag, 11);
  EXPECT_EQ(records[0].indices, (std::vector<uint16_t>{0, 1, 2, 3}));
  EXPECT_EQ(records[1].tag, 12);
  EXPECT_EQ(records[1].indices, (std::vector<uint16_t>{4, 5, 6}));
  EXPECT_EQ(Batch.records.usedWords, 16) << "4 + 4, then 4 + 3 + one pad";
}

TEST_F(BlockMeshTest, FaceBeyondTheFarPlaneWritesNothingButMetItsVertices) {
  TestBlockMesh mesh({{0, 0, -2}, {0.5f, 0, -2}, {0, 0.5f, -3}});
  mesh.AddFace({0, 1, 2});
  mesh.Draw(CountingCallback);
  EXPECT_EQ(Batch.records.recordCount, 0);
  EXPECT_EQ(Batch.transform.vertexCount, 0);
  // The callback runs when a vertex is first met, before the face is found to be outside, so its
  // count rises although no vertex is emitted.
  EXPECT_EQ(callbackCalls, 3);
}

TEST_F(BlockMeshTest, OneVertexBeyondAPlaneCutsWithPoolVertices) {
  TestBlockMesh mesh({{0, -0.5f, -0.5f}, {2, 0, -0.5f}, {0, 0.5f, -0.5f}});
  mesh.AddFace({0, 1, 2});
  // Only the vertex at x = 2 is outside. Its two edges meet the plane x = 1 at y = -0.25 and y =
  // 0.25, so the triangle becomes a quad of two original and two cut vertices.
  int32_t free = PoolFreeVertices();
  mesh.Draw(CountingCallback);
  std::vector<Record> records = Records();
  ASSERT_EQ(records.size(), 1u);
  ASSERT_EQ(records[0].indices.size(), 4u);
  int32_t onPlane = 0;
  for (uint16_t i : records[0].indices) onPlane += std::fabs(Emitted(i).x - 1.0f) < 1e-6f;
  EXPECT_EQ(onPlane, 2);
  // The cut points carry the interpolated attributes the callback filled.
  ColourBytes c = UnpackGLColour(Emitted(records[0].indices[1]).diffuse);
  // Red is 0.5 at every corner, so it is 0.5 at the cut as well: 127.5 of 255, cut down to 127.
  EXPECT_EQ(c.red, 127);
  EXPECT_EQ(PoolFreeVertices(), free) << "every cut point went back";
  // Three, not five: cut points get their attributes by interpolation and do not go through the
  // callback.
  EXPECT_EQ(callbackCalls, 3);
}

TEST_F(BlockMeshTest, AVertexSharedByThreeFacesIsEmittedOnce) {
  TestBlockMesh mesh(
      {{0, 0, -0.5f}, {0.5f, 0, -0.5f}, {0, 0.5f, -0.5f}, {-0.5f, 0, -0.5f}, {0, -0.5f, -0.5f}});
  mesh.AddFace({0, 1, 2});
  mesh.AddFace({0, 2, 3});
  mesh.AddFace({0, 3, 4});
  mesh.Draw(CountingCallback);
  std::vector<Record> records = Records();
  ASSERT_EQ(records.size(), 3u);
  // The three faces name nine corners but only five different vertices, and the shared centre must
  // keep one index in all of them.
  for (const Record& r : records) EXPECT_EQ(r.indices[0], records[0].indices[0]);
  EXPECT_EQ(Batch.transform.vertexCount, 5);
  EXPECT_EQ(callbackCalls, 5);
  // A second draw handles them again: the stamp changed.
  mesh.Draw(CountingCallback);
  EXPECT_EQ(callbackCalls, 10);
  // Three rather than six, because a draw starts the records again instead of adding to those of
  // the draw before.
  EXPECT_EQ(Records().size(), 3u);
}

TEST_F(BlockMeshTest, UnclippedDrawEmitsEachVertexOnce) {
  TestBlockMesh mesh(Row(4));
  mesh.AddFace({0, 1, 2});
  mesh.AddFace({0, 2, 3});
  DrawIndexedTriangles(mesh.faces, mesh.groups.data(), CountingCallback);
  std::vector<Record> records = Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].indices, (std::vector<uint16_t>{0, 2, 3}));
  EXPECT_EQ(callbackCalls, 4);
}

// A quadrilateral larger than the volume on all four sides needs more cut points than a pool of
// four handles holds: it is dropped, and the pool is whole again.
TEST_F(BlockMeshTest, AnExhaustedPoolDropsTheFace) {
  for (int32_t blocks : {1, 256}) {
    // Starting the pipeline again replaces the pool, so each round begins with 4 * blocks free
    // handles. The count after the draw must be the same whether the face was cut or dropped.
    InitPipeline(blocks);
    TestBlockMesh mesh({{-2, -2, -0.5f}, {2, -2, -0.5f}, {2, 2, -0.5f}, {-2, 2, -0.5f}});
    mesh.AddFace({0, 1, 2, 3});
    mesh.Draw();
    EXPECT_EQ(Batch.records.recordCount, blocks == 1 ? 0 : 1) << blocks;
    EXPECT_EQ(PoolFreeVertices(), 4 * blocks);
  }
  InitPipeline(0);
  TestBlockMesh mesh({{0, -0.5f, -0.5f}, {2, 0, -0.5f}, {0, 0.5f, -0.5f}});
  mesh.AddFace({0, 1, 2});
  mesh.Draw();
  EXPECT_EQ(Batch.records.recordCount, 0) << "no pool: faces that need cutting are dropped";
}

// More quads than the vertex array and the record buffer hold: every record reaches a flush.
TEST_F(BlockMeshTest, AFullBatchIsFlushedAndBegunAgain) {
  constexpr int32_t kQuads = 1500;
  std::vector<Vec3> points;
  for (int32_t q = 0; q < kQuads; ++q) {
    // The last quad ends near x = 0.9, so all lie inside the volume and none is cut. Each has its
    // own four vertices, 6,000 in all, so sharing cannot keep the batch small.
    float x = -0.9f + 0.0012f * float(q);
    for (Vec3 corner : {Vec3{x, -0.5f, -0.5f}, Vec3{x + 0.001f, -0.5f, -0.5f},
                        Vec3{x + 0.001f, 0.5f, -0.5f}, Vec3{x, 0.5f, -0.5f}})
      points.push_back(corner);
  }
  TestBlockMesh mesh(points);
  for (int32_t q = 0; q < kQuads; ++q) mesh.AddFace({4 * q, 4 * q + 1, 4 * q + 2, 4 * q + 3});
  ResetTrianglesDrawn();
  mesh.Draw();
  // Sends the last, partly filled batch; without it the quads still waiting there would be missing
  // from the total.
  FlushTexturedTriangles();
  EXPECT_EQ(TrianglesDrawn(), kQuads) << "one per record";
}

TEST(BlockMeshCulling, TheMasksOfThePartialGroup) {
  FaceGroup g = {};
  // Values at the reference (1, 0, 0): a + d for the perspective test, a for the parallel one.
  const float a[4] = {-1, 1, -1, 1}, d[4] = {2, 0, 0, -2};
  for (int32_t i = 0; i < 4; ++i) {
    g.a[i] = a[i];
    g.d[i] = d[i];
  }
  struct Case {
    uint32_t mask, perspective, parallel;
  };
  // With the whole group (15) a set bit marks a negative value: a + d is 1, 1, -1, -1, giving
  // 0b1100, and a alone gives 0b0101. A partial mask does more than select lanes: for mask 1 the
  // perspective result has bit 1 set although that lane's value is 1, and bit 3 clear although
  // lane 3 is negative.
  const Case cases[] = {
      {15, 0b1100, 0b0101}, {1, 0b0110, 0b0111}, {3, 0b0100, 0b0101}, {7, 0b0100, 0b0101}};
  for (const Case& c : cases) {
    EXPECT_EQ(BackFaceTestPerspective(g, c.mask, {1, 0, 0}), c.perspective) << c.mask;
    EXPECT_EQ(BackFaceTestParallel(g, c.mask, {1, 0, 0}), c.parallel) << c.mask;
  }
}

TEST(BlockMeshCulling, OutcodeWord) {
  InitPipeline(256);
  UseIdentityCanonical();
  UpdatePipeline();
  VertexBlock block = {};
  const Vec3 points[4] = {{0, 0, -0.5f}, {2, 2, -0.5f}, {0, 0, 1}, {NAN, 0, 0}};
  // A single NaN coordinate sets every plane bit as well as the non-finite one, even though y and
  // z are ordinary numbers.
  const uint32_t expected[4] = {0, (1u << kClipRight) | (1u << kClipTop), 1u << kClipNear,
                                kOutcodeNonFinite | kOutcodePlanes};
  for (int32_t s = 0; s < 4; ++s) {
    block.x[s] = points[s].x;
    block.y[s] = points[s].y;
    block.z[s] = points[s].z;
    // A stale value, to show that the outcode replaces the whole word instead of being merged into
    // it.
    block.output[s] = 0x12340000;
    BlockOutcode(MakeVertexHandle(&block, s), Pipeline.planes);
    EXPECT_EQ(block.output[s], kVertexNotEmitted | expected[s]) << s;
  }
}

// One cube in both forms: the converted faces carry the face-list planes (the negated block
// planes), and both drawers show the sides that face the eye, from every side.
TEST_F(BlockMeshTest, OneCubeInBothFormsShowsTheSameSides) {
  // Each of the six sides is one quad in the block form and two triangles in the face list, so
  // side s owns faces 2s and 2s + 1.
  FaceListCube cube({0, 0, 0}, 100);
  ASSERT_EQ(cube.faceCount, 12);
  for (int32_t f = 0; f < 12; ++f) {
    const MeshFace& face = cube.faces[f];
    auto at = [](const MeshVertex* v) {
      return Vec3{v->position->x, v->position->y, v->position->z};
    };
    ClipPlane p = MeshFacePlane(at(face.vertices[0]), at(face.vertices[1]), at(face.vertices[2]));
    EXPECT_NEAR(face.a, p.a, 1e-6f) << f;
    EXPECT_NEAR(face.b, p.b, 1e-6f) << f;
    EXPECT_NEAR(face.c, p.c, 1e-6f) << f;
    EXPECT_NEAR(face.d, p.d, 1e-3f) << f;
  }
  struct View {
    const char* name;
    bool perspective;
    Vec3 axis;
    float angle;
  };
  const View views[] = {{"front", true, {0, 1, 0}, 0},
                        {"turned", true, {1, 1, 0}, 0.8f},
                        {"back", true, {0, 1, 0}, 3.0f},
                        {"below", true, {1, 0, 0}, -1.2f},
                        {"parallel", false, {1, 2, 3}, 2.0f}};
  for (const View& v : views) {
    if (v.perspective)
      UseMenuPerspective();
    else
      SetViewportFrustum({0, 0, 600}, -320, 320, -240, 240, 0, -1200);
    // The rotation is given a unit axis; normalising here lets the table hold plain directions
    // such as (1, 2, 3).
    float length = std::sqrt(v.axis.x * v.axis.x + v.axis.y * v.axis.y + v.axis.z * v.axis.z);
    Mat3 turn;
    Mat3FromAxisAngle(turn, {v.axis.x / length, v.axis.y / length, v.axis.z / length}, v.angle);
    SetModelTransform(turn, ZeroVec3, 0);
    // Must follow the frustum and model transform, because the model-space eye and view direction
    // read below are derived from them.
    UpdatePipeline();
    // The model-space viewer: the eye, or far back along the view direction.
    Vec3 viewer = Pipeline.modelEye;
    if (!v.perspective) {
      // A parallel view has no eye. At 1e5 units the side test below becomes 1e5 * (n . d) - 100,
      // so its sign follows the direction for all but nearly edge-on sides.
      const Vec3& d = Pipeline.modelViewDirection;
      viewer = {1e5f * d.x, 1e5f * d.y, 1e5f * d.z};
    }
    for (int32_t side = 0; side < 6; ++side) {
      Vec3 n = CubeSideNormal(side);
      // The expected answer comes from geometry alone: 100 * n is a point on the side, and the
      // viewer must be beyond its plane. A viewer 600 units out along n gives 500, one at the
      // cube's centre -100.
      bool facing = n.x * (viewer.x - 100 * n.x) + n.y * (viewer.y - 100 * n.y) +
                        n.z * (viewer.z - 100 * n.z) >
                    0;
      DrawMeshFacesClipped(&cube.faces[2 * side], 2, nullptr);
      EXPECT_EQ(Batch.indexCount, facing ? 6 : 0) << v.name << " face-list side " << side;
      // The side is moved to lane 0 of an empty group so that it can be drawn alone. Plane and
      // face are stored separately in a group, so both have to be copied; side 5, for example,
      // comes from lane 1 of group 1.
      FaceGroup one = {};
      SetFaceGroupPlane(one, 0, FaceGroupPlane(cube.source.groups[size_t(side / 4)], side % 4));
      one.faces[0] = cube.source.groups[size_t(side / 4)].faces[side % 4];
      DrawIndexedTrianglesClipped(1, &one, nullptr);
      EXPECT_EQ(Batch.records.recordCount, facing ? 1 : 0) << v.name << " block side " << side;
    }
  }
}

TEST(BlockMeshConversion, RefusesWhatAFaceListMeshCannotHold) {
  std::vector<VertexBlock> blocks(257);
  std::vector<FaceGroup> groups(65);
  for (int32_t q = 0; q < 257; ++q)
    groups[size_t(q / 4)].faces[q % 4] = {
        4,
        0,
        {MakeVertexHandle(&blocks[size_t(q)], 0), MakeVertexHandle(&blocks[size_t(q)], 1),
         MakeVertexHandle(&blocks[size_t(q)], 2), MakeVertexHandle(&blocks[size_t(q)], 3)},
        {}};
  // Room for 2,000 vertices and 1,000 faces, so the refusal of 257 quads comes from the limit of
  // 1,024 vertices and not from these arrays. 256 quads with four vertices each reach that limit
  // exactly and give 512 triangles.
  std::vector<MeshPosition> positions(2000);
  std::vector<MeshVertex> vertices(2000);
  std::vector<MeshFace> faces(1000);
  FaceListArrays arrays = {positions.data(), vertices.data(), 2000, faces.data(), 1000, 0, 0};
  ConvertFaceGroups(groups.data(), 256, arrays);
  EXPECT_EQ(arrays.vertexCount, 1024);
  EXPECT_EQ(arrays.faceCount, 512);
  EXPECT_THROW(ConvertFaceGroups(groups.data(), 257, arrays), Exception);
  EXPECT_NE(strstr(KernelErrorText, "more than 1024 vertices"), nullptr) << KernelErrorText;
  groups[0].faces[1].count = 5;
  EXPECT_THROW(ConvertFaceGroups(groups.data(), 4, arrays), Exception);
  arrays.faceCapacity = 3;
  // Back to a valid quad, so that only the face capacity can be at fault: four quads need eight
  // triangles and there is room for three.
  groups[0].faces[1].count = 4;
  EXPECT_THROW(ConvertFaceGroups(groups.data(), 4, arrays), Exception);
}

}  // namespace

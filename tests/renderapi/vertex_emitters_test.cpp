// The eight vertex emitters: positions for each projection and back end, colours and shades,
// texture coordinates, the block emitters' output word, and the two helpers beside them.
#include "renderapi/vertex_emitters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "renderapi/render_state.h"
#include "renderapi/renderer_switch.h"
#include "renderapi/triangle_batch.h"
#include "renderapi/vertex_colour.h"
#include "tests/renderapi/draw_fixture.h"

namespace {

// x' = 2x + 0.1, y' = 3y - 0.2, z' = z - 1: the point (0.2, 0.1, 0.5) lands at x' 0.5, y' 0.1
// and depth D = -0.998 x -0.5 = 0.499.
const Mat3 kMatrix = {{2, 0, 0, 0, 3, 0, 0, 0, 1}};
const Vec3 kTranslation = {0.1f, -0.2f, -1.0f};
constexpr float kDepth = 0.499f;

class VertexEmittersTest : public ::testing::Test {
 protected:
  void SetUp() override { AllocBatchVertexBuffer(); }
  void TearDown() override { FreeBatchVertexBuffer(); }
  static void Begin(int32_t software, uint8_t perspective) {
    SetSoftwareRenderer(software);
    LoadBlockTransform(kMatrix, kTranslation, perspective);
    BeginTriangleBatch();
  }
  static const BatchVertex& Emitted(int32_t index) { return Batch.transform.vertices[index]; }
};

struct BlockVertex {
  VertexBlock block = {};
  VertexHandle handle;
  explicit BlockVertex(float x, float y, float z, int32_t slot = 2) {
    handle = MakeVertexHandle(&block, slot);
    block.x[slot] = x;
    block.y[slot] = y;
    block.z[slot] = z;
    block.output[slot] = kVertexNotEmitted | 0x25;
  }
  float* Attributes() { return AttributesOfHandle(handle); }
};

TEST_F(VertexEmittersTest, GLPositionsByProjection) {
  struct Case {
    uint8_t perspective;
    float x, y, w;
  };
  for (const Case& c :
       {Case{1, 0.5f / kDepth, 0.1f / kDepth, 1.0f / kDepth}, Case{0, 0.5f, 0.1f, 1.0f}}) {
    Begin(0, c.perspective);
    TestMeshVertex face(0.2f, 0.1f, 0.5f, 0);
    FaceVertexEmitter emitFace = c.perspective ? EmitFaceVertexPerspGL : EmitFaceVertexOrthoGL;
    ASSERT_EQ(emitFace(face.vertex), 0);
    BlockVertex block(0.2f, 0.1f, 0.5f);
    BlockVertexEmitter emitBlock = c.perspective ? EmitBlockVertexPerspGL : EmitBlockVertexOrthoGL;
    SetDepthBias(0.25f);
    emitBlock(block.handle, block.Attributes());
    for (int32_t i : {0, 1}) {
      const GLBatchVertex& v = Emitted(i).gl;
      EXPECT_NEAR(v.x, c.x, 1e-5) << "perspective " << int(c.perspective) << " vertex " << i;
      EXPECT_NEAR(v.y, c.y, 1e-5);
      EXPECT_NEAR(v.w, c.w, 1e-5);
      EXPECT_NEAR(v.z, kDepth + (i == 1 ? 0.25f : 0.0f), 1e-6) << "only blocks get the bias";
    }
  }
}

TEST_F(VertexEmittersTest, SoftwarePositionsByProjection) {
  struct Case {
    uint8_t perspective;
    int32_t x, y;
  };
  // Perspective: 0.5 x 318.72 / 0.499 + 320 = 639.36; 0.1 x -239.04 / 0.499 + 240 = 192.1.
  // Orthographic: 0.5 x 319.36 + 320 = 479.68; 0.1 x -239.52 + 240 = 216.05.
  for (const Case& c : {Case{1, 639, 192}, Case{0, 479, 216}}) {
    Begin(1, c.perspective);
    TestMeshVertex face(0.2f, 0.1f, 0.5f, 0xFFFFFFFF);
    (c.perspective ? EmitFaceVertexPerspSW : EmitFaceVertexOrthoSW)(face.vertex);
    BlockVertex block(0.2f, 0.1f, 0.5f);
    (c.perspective ? EmitBlockVertexPerspSW : EmitBlockVertexOrthoSW)(block.handle,
                                                                      block.Attributes());
    for (int32_t i : {0, 1}) {
      const RasterVertex& v = Emitted(i).sw.raster;
      EXPECT_EQ(v.x, c.x) << "perspective " << int(c.perspective) << " vertex " << i;
      EXPECT_EQ(v.y, c.y);
      EXPECT_EQ(v.z, 15968);  // 0.499 x 32000
    }
  }
}

// A vertex at the eye (D = 0) or with a non-finite coordinate still gives defined words: the
// conversion saturates, so the rasteriser's guards reject the triangle.
TEST_F(VertexEmittersTest, SoftwareWordsStayDefinedForDegenerateDepths) {
  Begin(1, 1);
  TestMeshVertex atEye(0.0f, 0.1f, 1.0f, 0xFFFFFFFF);  // z' = 0
  TestMeshVertex notANumber(std::nanf(""), 0.0f, 0.5f, 0xFFFFFFFF);
  EmitFaceVertexPerspSW(atEye.vertex);
  EmitFaceVertexPerspSW(notANumber.vertex);
  EXPECT_EQ(Emitted(0).sw.raster.x, INT32_MIN) << "x / -0 is -inf, saturated";
  EXPECT_EQ(Emitted(0).sw.raster.y, INT32_MAX);
  EXPECT_EQ(Emitted(1).sw.raster.x, INT32_MIN) << "NaN becomes a rejected coordinate";
}

// Face-list software shade from the diffuse word 0xAARRGGBB: (R 151 + G 76 + B 28) >> 12, the
// batch colour and alpha from every vertex; block shade (int)((0.59 R + 0.30 G + 0.11 B) x 15)
// from the attributes, the batch colour and alpha from the first vertex only.
TEST_F(VertexEmittersTest, SoftwareShadesAndBatchColour) {
  struct Case {
    uint8_t r, g, b, a;
    int32_t faceShade, blockShade;
  };
  const Case cases[] = {{255, 255, 255, 255, 15, 15},
                        {0, 0, 0, 255, 0, 0},
                        {255, 0, 0, 255, 9, 8},
                        {0, 255, 0, 128, 4, 4},
                        {0, 0, 255, 0, 1, 1}};
  for (const Case& c : cases) {
    Begin(1, 0);
    uint32_t word = PackSoftwareColour(c.r, c.g, c.b, c.a);
    TestMeshVertex face(0, 0, -0.5f, word);
    EmitFaceVertexOrthoSW(face.vertex);
    EXPECT_EQ(Emitted(0).sw.raster.intensity, c.faceShade) << int(c.r) << int(c.g) << int(c.b);
    EXPECT_EQ(Batch.colour, word);
    EXPECT_FLOAT_EQ(Batch.alpha, float(c.a) / 256.0f);

    Begin(1, 0);
    BlockVertex first(0, 0, -0.5f), second(0, 0, -0.5f);
    float* a = first.Attributes();
    a[kAttrRed] = float(c.r) / 255.0f;
    a[kAttrGreen] = float(c.g) / 255.0f;
    a[kAttrBlue] = float(c.b) / 255.0f;
    a[kAttrAlpha] = 0.75f;
    EmitBlockVertexOrthoSW(first.handle, a);
    second.Attributes()[kAttrAlpha] = 0.25f;
    EmitBlockVertexOrthoSW(second.handle, second.Attributes());
    EXPECT_EQ(Emitted(0).sw.raster.intensity, c.blockShade) << int(c.r) << int(c.g) << int(c.b);
    EXPECT_EQ(Batch.colour, PackSoftwareColour(c.r, c.g, c.b, 255));
    EXPECT_FLOAT_EQ(Batch.alpha, 0.75f) << "only the first vertex sets it";
  }
}

// An opaque word's alpha 255/256 still selects the solid pattern.
TEST_F(VertexEmittersTest, OpaqueAlphaIsSolid) {
  Begin(1, 0);
  TestMeshVertex face(0, 0, -0.5f, 0xFF808080);
  EmitFaceVertexOrthoSW(face.vertex);
  EXPECT_EQ(RasterAlphaLevel(Batch.alpha), 11);
}

// GL colours: the face-list emitters copy the words; the block emitters pack the attributes so
// that GL reads red, green, blue, alpha (and alpha, s8, s9, 255) in memory order.
TEST_F(VertexEmittersTest, GLColourWordsReachGLInByteOrder) {
  Begin(0, 0);
  TestMeshVertex face(0, 0, -0.5f, PackGLColour(1, 2, 3, 4), 0, 0, PackGLColour(5, 6, 7, 8));
  EmitFaceVertexOrthoGL(face.vertex);
  BlockVertex block(0, 0, -0.5f);
  float* a = block.Attributes();
  const float values[10] = {1.0f, 0.5f, 0.25f, 0.75f, 0, 0, 0, 0, 0.2f, 2.0f};
  std::copy(values, values + 10, a);
  EmitBlockVertexOrthoGL(block.handle, a);
  auto bytes = [](uint32_t word) {
    const auto* b = reinterpret_cast<const uint8_t*>(&word);
    return std::vector<int>(b, b + 4);
  };
  EXPECT_EQ(bytes(Emitted(0).gl.diffuse), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(bytes(Emitted(0).gl.specular), (std::vector<int>{5, 6, 7, 8}));
  EXPECT_EQ(bytes(Emitted(1).gl.diffuse), (std::vector<int>{255, 127, 63, 191}));
  EXPECT_EQ(bytes(Emitted(1).gl.specular), (std::vector<int>{191, 51, 255, 255}))
      << "alpha, s8, s9 (held at 255), 255";
}

// GL coordinates go through the texture-coordinate transform; software ones are stored as they
// are, for the flush to turn into texels.
TEST_F(VertexEmittersTest, TextureCoordinates) {
  const float scale[4] = {2, 3, 4, 5}, offset[4] = {0.5f, 0.25f, 1, -1};
  SetTextureCoordTransform(scale, offset);
  Begin(0, 0);
  TestMeshVertex face(0, 0, -0.5f, 0, 0.5f, 0.25f);
  face.vertex.u2 = 1.0f;
  face.vertex.v2 = 2.0f;
  EmitFaceVertexOrthoGL(face.vertex);
  BlockVertex block(0, 0, -0.5f);
  float* a = block.Attributes();
  a[kAttrU] = 0.5f;
  a[kAttrV] = 0.25f;
  a[kAttrU2] = 1.0f;
  a[kAttrV2] = 2.0f;
  EmitBlockVertexOrthoGL(block.handle, a);
  for (int32_t i : {0, 1}) {
    const GLBatchVertex& v = Emitted(i).gl;
    EXPECT_FLOAT_EQ(v.s, 1.5f);
    EXPECT_FLOAT_EQ(v.t, 1.0f);
    EXPECT_FLOAT_EQ(v.s2, 5.0f);
    EXPECT_FLOAT_EQ(v.t2, 9.0f);
  }
  Begin(1, 0);
  EmitFaceVertexOrthoSW(face.vertex);
  EmitBlockVertexOrthoSW(block.handle, a);
  for (int32_t i : {0, 1}) {
    EXPECT_FLOAT_EQ(Emitted(i).sw.s, 0.5f);
    EXPECT_FLOAT_EQ(Emitted(i).sw.t, 0.25f);
  }
}

// The block emitters put the batch index in the high half of the output word, keep the low
// half and return the word; a full batch gives the refused index there.
TEST_F(VertexEmittersTest, BlockOutputWord) {
  for (BlockVertexEmitter emit : {EmitBlockVertexPerspGL, EmitBlockVertexOrthoGL,
                                  EmitBlockVertexPerspSW, EmitBlockVertexOrthoSW}) {
    Begin(emit == EmitBlockVertexPerspSW || emit == EmitBlockVertexOrthoSW, 0);
    Batch.transform.vertexCount = 7;
    BlockVertex v(0, 0, -0.5f, 3);
    uint32_t word = emit(v.handle, v.Attributes());
    EXPECT_EQ(word, (7u << 16) | 0x25);
    EXPECT_EQ(v.block.output[3], word);
    EXPECT_EQ(Batch.transform.vertexCount, 8);
    Batch.transform.vertexCount = kBatchVertexCapacity;
    BlockVertex full(0, 0, -0.5f, 1);
    EXPECT_EQ(emit(full.handle, full.Attributes()), (uint32_t{kNoBatchVertex} << 16) | 0x25);
    EXPECT_EQ(Batch.transform.vertexCount, kBatchVertexCapacity);
  }
}

TEST(VertexEmitterHelpers, Log2PowerOfTwo) {
  struct Case {
    int32_t n, log2;
  };
  for (const Case& c : {Case{2, 1}, Case{4, 2}, Case{64, 6}, Case{256, 8}, Case{512, 0}, Case{3, 0},
                        Case{1, 0}, Case{0, 0}, Case{-4, 0}})
    EXPECT_EQ(Log2PowerOfTwo(c.n), c.log2) << c.n;
}

TEST(VertexEmitterHelpers, CompareNamePointersSortsAsStrcmp) {
  struct Entry {
    char name[8];
  };
  Entry entries[] = {{"WALL"}, {"A_B"}, {"WALK"}, {"a"}};
  const Entry* sorted[] = {&entries[0], &entries[1], &entries[2], &entries[3]};
  qsort(sorted, 4, sizeof sorted[0], CompareNamePointers);
  EXPECT_STREQ(sorted[0]->name, "A_B");
  EXPECT_STREQ(sorted[1]->name, "WALK");
  EXPECT_STREQ(sorted[2]->name, "WALL");
  EXPECT_STREQ(sorted[3]->name, "a");
}

}  // namespace

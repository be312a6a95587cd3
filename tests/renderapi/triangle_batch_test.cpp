// The triangle batch: flush edge cases, the GL arrays, the software texel words, the two-pass
// flush, the polygon records and the capacity limits.
#include "renderapi/triangle_batch.h"

#include <gtest/gtest.h>

#include "renderapi/background_depth.h"
#include "renderapi/render_state.h"
#include "renderapi/renderer_switch.h"
#include "renderapi/shadow_texture.h"
#include "renderapi/soft_raster_state.h"
#include "renderapi/vertex_colour.h"
#include "tests/renderapi/draw_fixture.h"
#include "tests/renderapi/gl_call_recorder.h"
#include "tests/renderapi/raster_fixture.h"

namespace {

constexpr double kTriangles = 0x0004, kUnsignedShort = 0x1403, kFloat = 0x1406;
constexpr double kUnsignedByte = 0x1401, kDepthTest = 0x0B71;

// Model x and y that the orthographic software mapping puts a quarter pixel inside pixel p.
float OrthoX(int32_t p) { return (float(p) + 0.25f - 320.0f) / 319.36f; }
float OrthoY(int32_t p) { return (float(p) + 0.25f - 240.0f) / -239.52f; }

class TriangleBatchTest : public ::testing::Test {
 protected:
  void SetUp() override { AllocBatchVertexBuffer(); }
  void TearDown() override {
    RemoveGLRecorder();
    FreeBatchVertexBuffer();
  }
  // Emits n vertices in a row (x = 0.01 i, depth growing with i) and returns the emitter used.
  static void EmitRow(int32_t n, uint32_t diffuse = 0xFFFFFFFF) {
    FaceEmitter emit = BeginIdentityBatch(0);
    ASSERT_NE(emit, nullptr);
    for (int32_t i = 0; i < n; ++i) {
      TestMeshVertex v(0.01f * float(i), 0.02f * float(i % 7), -0.1f - 0.001f * float(i), diffuse);
      ASSERT_EQ(emit(v.vertex), i);
    }
  }
  static void SetIndices(std::initializer_list<uint16_t> list) {
    Batch.indexCount = 0;
    for (uint16_t i : list) Batch.indices[Batch.indexCount++] = i;
  }
};

// Fewer than three indices draw and count nothing; seven draw the two whole triangles (the
// incomplete tail never reaches GL, which would read the vertex it names).
TEST_F(TriangleBatchTest, FlushTrianglesDrawsWholeTrianglesAndCountsThem) {
  struct Case {
    std::initializer_list<uint16_t> indices;
    int32_t draws, drawnCount, counter;
  };
  const Case cases[] = {
      {{}, 0, 0, 0}, {{0, 1}, 0, 0, 0}, {{0, 1, 2}, 1, 3, 1}, {{0, 1, 2, 2, 1, 3, 4}, 1, 6, 2}};
  for (const Case& c : cases) {
    InstallGLRecorder();
    EmitRow(5);
    SetIndices(c.indices);
    ResetTrianglesDrawn();
    FlushTriangles();
    std::vector<RecordedGLCall> draws = RecordedCalls("glDrawElements");
    ASSERT_EQ(int32_t(draws.size()), c.draws) << c.indices.size() << " indices";
    EXPECT_EQ(TrianglesDrawn(), c.counter);
    if (c.draws == 0) continue;
    EXPECT_EQ(draws[0].args[0], kTriangles);
    EXPECT_EQ(draws[0].args[1], c.drawnCount);
    EXPECT_EQ(draws[0].args[2], kUnsignedShort);
    EXPECT_EQ(draws[0].pointers[0], Batch.indices);
    EXPECT_EQ(Batch.indexCount, int32_t(c.indices.size())) << "flushes do not empty the list";
  }
}

// One glDrawElements over interleaved 40-byte vertices: colour bytes at +16, texture
// coordinates at +24, positions at the start; the three client arrays on around it.
TEST_F(TriangleBatchTest, GLFlushPointsTheArraysIntoTheInterleavedVertices) {
  InstallGLRecorder();
  EmitRow(3);
  SetIndices({0, 1, 2});
  FlushTriangles();
  const uint8_t* base = reinterpret_cast<const uint8_t*>(Batch.transform.vertices);
  struct Pointer {
    const char* name;
    double size, type;
    const uint8_t* at;
  };
  for (const Pointer& p : {Pointer{"glColorPointer", 4, kUnsignedByte, base + 16},
                           Pointer{"glTexCoordPointer", 2, kFloat, base + 24},
                           Pointer{"glVertexPointer", 3, kFloat, base}}) {
    std::vector<RecordedGLCall> calls = RecordedCalls(p.name);
    ASSERT_EQ(calls.size(), 1u) << p.name;
    EXPECT_EQ(calls[0].args[0], p.size) << p.name;
    EXPECT_EQ(calls[0].args[1], p.type) << p.name;
    EXPECT_EQ(calls[0].args[2], 40) << p.name;
    EXPECT_EQ(calls[0].pointers[0], p.at) << p.name;
  }
  EXPECT_EQ(RecordedCalls("glEnableClientState").size(), 3u);
  EXPECT_EQ(RecordedCalls("glDisableClientState").size(), 3u);
  EXPECT_EQ(RecordedNames({"glEnableClientState", "glDrawElements", "glDisableClientState"})[3],
            "glDrawElements");
}

// The GL flush raises the background's depth limit to the deepest vertex it draws.
TEST_F(TriangleBatchTest, GLFlushRaisesTheDepthLimitToTheDeepestDrawnVertex) {
  InstallGLRecorder();
  EmitRow(6);
  SetIndices({0, 1, 2});
  FlushTriangles();
  EXPECT_FLOAT_EQ(BackgroundDepth.depthLimit, Batch.transform.vertices[2].gl.z);
  EXPECT_LT(BackgroundDepth.depthLimit, Batch.transform.vertices[5].gl.z)
      << "vertices not indexed do not count";
}

// Indices beyond the emitted vertices (a stale list, a refused vertex) never reach a back end.
TEST_F(TriangleBatchTest, TrianglesNamingUnemittedVerticesAreDropped) {
  InstallGLRecorder();
  EmitRow(4);
  SetIndices({0, 1, 2, 1, 2, 9, 1, 2, 3});
  FlushTriangles();
  std::vector<RecordedGLCall> draws = RecordedCalls("glDrawElements");
  ASSERT_EQ(draws.size(), 1u);
  ASSERT_EQ(draws[0].args[1], 6);
  const auto* drawn = static_cast<const uint16_t*>(draws[0].pointers[0]);
  EXPECT_EQ(std::vector<uint16_t>(drawn, drawn + 6), (std::vector<uint16_t>{0, 1, 2, 1, 2, 3}));
  EXPECT_EQ(TrianglesDrawn(), 3) << "the counter counts the list as given";
}

// Software: every triangle's texel words come from s and t with the bound texture's masks
// (u = (int)(mask x s) AND mask), then the rasteriser draws it.
TEST_F(TriangleBatchTest, SoftwareFlushTurnsTextureCoordinatesIntoTexels) {
  SoftwareScreen screen;
  TestTexture texture(3, 4, 1, kKeyNone, true);  // 8 x 16
  BindRasterTexture(&texture.texture);
  FaceEmitter emit = BeginIdentityBatch(0);
  TestMeshVertex a(-0.5f, 0.5f, -0.5f, 0xFFFFFFFF, 0.0f, 0.0f);
  TestMeshVertex b(0.5f, 0.5f, -0.5f, 0xFFFFFFFF, 0.5f, 1.0f);
  TestMeshVertex c(0.0f, -0.5f, -0.5f, 0xFFFFFFFF, 1.5f, -0.25f);
  for (TestMeshVertex* v : {&a, &b, &c}) emit(v->vertex);
  SetIndices({0, 1, 2});
  FlushTriangles();
  const RasterVertex& rb = Batch.transform.vertices[1].sw.raster;
  const RasterVertex& rc = Batch.transform.vertices[2].sw.raster;
  EXPECT_EQ(rb.u, 3);                     // (int)(7 x 0.5)
  EXPECT_EQ(rb.v, 15);                    // (int)(15 x 1.0)
  EXPECT_EQ(rc.u, int32_t(7 * 1.5) & 7);  // wrapped by the mask
  EXPECT_EQ(rc.v, int32_t(15 * -0.25f) & 15);
  EXPECT_GT(screen.CountChanged(), 20000);
  EXPECT_EQ(TrianglesDrawn(), 1);
}

// Second-pass mode 0 and 1 draw the list once on GL; mode 1 on the software path draws it
// again (counted again) and restores the blend mode, depth writes and the texturing-off flag;
// other modes draw nothing.
TEST_F(TriangleBatchTest, TwoPassFlushByMode) {
  struct Case {
    int32_t mode;
    bool software;
    int32_t counter;
  };
  for (const Case& c : {Case{0, false, 1}, Case{1, false, 1}, Case{2, false, 0}, Case{0, true, 1},
                        Case{1, true, 2}, Case{2, true, 0}}) {
    SoftwareScreen screen;
    InstallGLRecorder();
    SetSoftwareRenderer(c.software ? 1 : 0);
    EmitRow(3);
    SetIndices({0, 1, 2});
    SetSecondPassMode(c.mode);
    SetBlendMode(kBlendOpaque);
    SetDepthWrite(1);
    RenderStates.texturingOff = 0;
    ResetTrianglesDrawn();
    FlushTrianglesTwoPass();
    EXPECT_EQ(TrianglesDrawn(), c.counter) << "mode " << c.mode << " software " << c.software;
    EXPECT_EQ(RecordedCalls("glDrawElements").size(), c.software ? 0u : size_t(c.counter));
    EXPECT_EQ(GetBlendMode(), kBlendOpaque);
    EXPECT_EQ(RenderStates.depthWrite, 1);
    EXPECT_EQ(RenderStates.texturingOff, 0);
    if (c.software && c.mode == 1) {
      EXPECT_FLOAT_EQ(Batch.alpha, 0.6f);
    }
    RemoveGLRecorder();
  }
}

void AddRecord(int32_t slot, std::initializer_list<uint16_t> indices) {
  ASSERT_TRUE(AddPolygonRecord(slot, indices.begin(), int32_t(indices.size())));
}

// Records of one texture are merged; a texture change draws the collected triangles in
// immediate mode; the last run goes through the arrays. A record of two indices adds no
// triangle but counts as one record. The depth test is off around it all.
TEST_F(TriangleBatchTest, GLRecordFlushMergesRunsOfOneTexture) {
  InstallGLRecorder();
  PolygonRecordSink(-1);
  EmitRow(8, PackGLColour(10, 20, 30, 40));
  AddRecord(-1, {0, 1, 2});
  AddRecord(-1, {2, 3, 4, 5});
  AddRecord(7, {5, 6, 7});
  AddRecord(7, {6, 7});
  PolygonRecordSink(4);
  ResetTrianglesDrawn();
  FlushTexturedTriangles();
  EXPECT_EQ(TrianglesDrawn(), 4);
  EXPECT_EQ(RecordedNames({"glBegin", "glEnd", "glDrawElements"}),
            (std::vector<std::string>{"glBegin", "glEnd", "glDrawElements"}));
  std::vector<RecordedGLCall> vertices = RecordedCalls("glVertex3f");
  ASSERT_EQ(vertices.size(), 9u);  // a triangle and a quad's two fan triangles
  EXPECT_EQ(vertices[3].args[0], double(Batch.transform.vertices[2].gl.x));  // fan (2, 3, 4)
  std::vector<RecordedGLCall> colours = RecordedCalls("glColor4ub");
  ASSERT_EQ(colours.size(), 9u);
  EXPECT_EQ(colours[0].args, (std::vector<double>{10, 20, 30, 40}));
  std::vector<RecordedGLCall> draws = RecordedCalls("glDrawElements");
  EXPECT_EQ(draws[0].args[1], 3);
  std::vector<RecordedGLCall> disables = RecordedCalls("glDisable");
  ASSERT_FALSE(disables.empty());
  EXPECT_EQ(disables.front().args[0], kDepthTest);
  EXPECT_EQ(RecordedCalls("glEnable").back().args[0], kDepthTest);
}

TEST_F(TriangleBatchTest, RecordFlushWithNothingToDraw) {
  InstallGLRecorder();
  PolygonRecordSink(-1);
  EmitRow(3);
  AddRecord(2, {0, 1});
  PolygonRecordSink(1);
  FlushTexturedTriangles();
  EXPECT_EQ(TrianglesDrawn(), 1);
  EXPECT_TRUE(RecordedNames({"glBegin", "glDrawElements"}).empty());
  PolygonRecordSink(0);
  FlushTexturedTriangles();
  EXPECT_EQ(TrianglesDrawn(), 1);
}

// Software: each record's fan triangles are drawn with its texture; a quad record covers its
// whole rectangle.
TEST_F(TriangleBatchTest, SoftwareRecordFlushDrawsFans) {
  SoftwareScreen screen;
  SetDepthWrite(0);  // untextured triangles draw flat from the ramp with depth writes off
  SetSoftwareTint(1.0f, 1.0f, 1.0f);
  BindRasterRamp();
  PolygonRecordSink(-1);
  FaceEmitter emit = BeginIdentityBatch(0);
  // The screen rectangle 160..480 x 120..360.
  for (auto [x, y] : {std::pair{160, 120}, {480, 120}, {480, 360}, {160, 360}}) {
    TestMeshVertex v(OrthoX(x), OrthoY(y), -0.5f, 0xFFFFFFFF);
    emit(v.vertex);
  }
  AddRecord(-1, {0, 1, 2, 3});
  PolygonRecordSink(1);
  FlushTexturedTriangles();
  EXPECT_EQ(screen.CountChanged(), 320 * 240);
  EXPECT_EQ(screen.CountChanged(160, 120, 480, 360), 320 * 240);
}

// The vertex array takes 3,071 vertices; the next emitter call writes nothing and returns the
// refused index, which no triangle accepts.
TEST_F(TriangleBatchTest, FullVertexArrayRefusesFurtherVertices) {
  EmitRow(kBatchVertexCapacity);
  FaceEmitter emit = EmitFaceVertexOrthoGL;
  TestMeshVertex extra(0, 0, -0.5f, 0);
  EXPECT_EQ(emit(extra.vertex), kNoBatchVertex);
  EXPECT_EQ(Batch.transform.vertexCount, kBatchVertexCapacity);
  EXPECT_FALSE(AddBatchTriangle(0, 1, kNoBatchVertex));
  EXPECT_TRUE(AddBatchTriangle(0, 1, kBatchVertexCapacity - 1));
}

// A full index list is flushed and started again, so no triangle is lost or written past it.
TEST_F(TriangleBatchTest, FullIndexListFlushesEarly) {
  InstallGLRecorder();
  EmitRow(3);
  Batch.indexCount = 0;
  for (int32_t t = 0; t < kBatchIndexCapacity / 3; ++t) ASSERT_TRUE(AddBatchTriangle(0, 1, 2));
  EXPECT_TRUE(RecordedCalls("glDrawElements").empty());
  ASSERT_TRUE(AddBatchTriangle(2, 1, 0));
  std::vector<RecordedGLCall> draws = RecordedCalls("glDrawElements");
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].args[1], kBatchIndexCapacity);
  EXPECT_EQ(Batch.indexCount, 3);
  EXPECT_EQ(Batch.indices[0], 2);
  EXPECT_EQ(TrianglesDrawn(), kBatchIndexCapacity / 3);
}

// The record buffer refuses a record that does not fit; the flush never reads past it, even
// with a record count larger than what was written or a damaged count word.
TEST_F(TriangleBatchTest, RecordBufferStopsAtItsEnd) {
  InstallGLRecorder();
  PolygonRecordSink(-1);
  EmitRow(3);
  int32_t added = 0;
  const uint16_t tri[3] = {0, 1, 2};
  while (AddPolygonRecord(0, tri, 3)) ++added;
  EXPECT_EQ(added, kPolygonRecordBufferBytes / 16);
  EXPECT_FALSE(AddPolygonRecord(0, tri, 0));
  PolygonRecordSink(added + 100);
  FlushTexturedTriangles();
  EXPECT_EQ(RecordedCalls("glDrawElements").size(), 1u);
  EXPECT_EQ(RecordedCalls("glDrawElements")[0].args[1], 3 * added);
  int32_t huge = 1 << 30;
  memcpy(&Batch.records.words[2], &huge, sizeof huge);
  RecordedGL.clear();
  FlushTexturedTriangles();
  EXPECT_TRUE(RecordedNames({"glBegin", "glDrawElements"}).empty());
}

// The batch's begin operation picks the emitter of the back end and the perspective flag, with
// the screen mapping of that flag; without a vertex array there is none.
TEST_F(TriangleBatchTest, BeginChoosesTheEmitterAndTheScreenMapping) {
  struct Case {
    int32_t software;
    uint8_t perspective;
    FaceVertexEmitter face;
    BlockVertexEmitter block;
    float xScale, yScale, k;
  };
  const Case cases[] = {
      {0, 1, EmitFaceVertexPerspGL, EmitBlockVertexPerspGL, 318.72f, -239.04f, 0.996f},
      {0, 0, EmitFaceVertexOrthoGL, EmitBlockVertexOrthoGL, 319.36f, -239.52f, 0.998f},
      {1, 1, EmitFaceVertexPerspSW, EmitBlockVertexPerspSW, 318.72f, -239.04f, 0.996f},
      {1, 0, EmitFaceVertexOrthoSW, EmitBlockVertexOrthoSW, 319.36f, -239.52f, 0.998f}};
  SetSoftwareRenderer(1);
  CreateShadowTexture(256);
  for (const Case& c : cases) {
    SetSoftwareRenderer(c.software);
    EXPECT_EQ(LoadBlockTransform(IdentityMat3, ZeroVec3, c.perspective), c.block);
    Batch.transform.vertexCount = 5;
    Batch.records.recordCount = 3;
    EXPECT_EQ(BeginTriangleBatch(), c.face);
    EXPECT_EQ(Batch.transform.vertexCount, 0);
    EXPECT_EQ(Batch.records.recordCount, 0);
    EXPECT_FLOAT_EQ(Batch.transform.xScale, c.xScale);
    EXPECT_FLOAT_EQ(Batch.transform.yScale, c.yScale);
    EXPECT_FLOAT_EQ(Batch.transform.xOffset, 320.0f);
    EXPECT_FLOAT_EQ(Batch.transform.yOffset, 240.0f);
    EXPECT_FLOAT_EQ(Batch.shadowProjection[0], 256.0f);
    EXPECT_FLOAT_EQ(Batch.shadowProjection[2], 256.0f * c.k);
    EXPECT_FLOAT_EQ(Batch.shadowProjection[3], -256.0f * c.k);
  }
  FreeBatchVertexBuffer();
  EXPECT_EQ(BeginTriangleBatch(), nullptr);
}

// The sink opens with -1 (and begins the vertices as the batch's begin does) and closes with
// the record count.
TEST_F(TriangleBatchTest, RecordSinkOpensAndCloses) {
  EmitRow(4);  // the sink begins the vertices again
  PolygonRecordBuffer* buffer = PolygonRecordSink(-1);
  EXPECT_EQ(buffer, &Batch.records);
  EXPECT_EQ(buffer->recordCount, -1);
  EXPECT_EQ(Batch.transform.vertexCount, 0);
  const uint16_t tri[3] = {0, 1, 2};
  ASSERT_TRUE(AddPolygonRecord(9, tri, 3));
  EXPECT_EQ(PolygonRecordSink(1), buffer);
  EXPECT_EQ(buffer->recordCount, 1);
  int32_t slot = 0, count = 0;
  memcpy(&slot, &buffer->words[0], 4);
  memcpy(&count, &buffer->words[2], 4);
  EXPECT_EQ(slot, 9);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(buffer->usedWords, 8) << "three indices and one pad";
}

}  // namespace

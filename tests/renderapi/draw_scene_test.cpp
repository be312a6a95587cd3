// One small scene through the drawing primitives on both paths (the software renderer, and GL
// on Mesa through SDL's offscreen driver): a textured triangle batch partly hidden by the
// background's depth, a block-mesh record quad, a textured rectangle, a darkened and a tinted
// rectangle. Both pictures go to the build's test-pictures/ folder, and they must agree in 8x8
// block averages (the software path shades with 16 levels and darkens through a screen-door
// pattern, GL filters linearly and blends exactly). The GL colour words are checked on their
// own: a vertex colour must come out in its own channel on every GL drawing path.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/gr2d/kanwa/colour_table.h"
#include "core/gr2d/kanwa/kanwa.h"
#include "core/gr2d/kanwa/pixel_format.h"
#include "core/rdzen/message_procs.h"
#include "core/rdzen/sterta.h"
#include "core/startup_globals.h"
#include "platform/intuition.h"
#include "platform/screen_readback.h"
#include "renderapi/draw_primitives.h"
#include "renderapi/render_state.h"
#include "renderapi/render_system.h"
#include "renderapi/texture_slots.h"
#include "renderapi/vertex_colour.h"
#include "tests/renderapi/draw_fixture.h"
#include "tests/renderapi/texture_fixture.h"
#include "tests/support/gl_display.h"
#include "tests/support/test_pictures.h"

namespace {

using Picture = std::vector<uint16_t>;
constexpr size_t kPixels = size_t(kScreenWidth) * kScreenHeight;
constexpr uint16_t kNearBackground = 8000;  // depth units: D = 0.25

// Model x, y of a screen pixel under the orthographic mapping of the emitters (identity
// transform), a quarter pixel inside it; z of a depth D.
float ModelX(float px) { return (px + 0.25f - 320.0f) / 319.36f; }
float ModelY(float py) { return (py + 0.25f - 240.0f) / -239.52f; }
float ModelZ(float depth) { return depth / -0.998f; }

TdfTexture Checker(uint32_t a, uint32_t b, int32_t cell) {
  TdfTexture t;
  t.format = "p8";
  t.lodSmall = t.lodLarge = 64;
  t.palette.assign(256, 0xFF000000);
  t.palette[1] = a;
  t.palette[2] = b;
  t.texels.resize(64 * 64);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x)
      t.texels[size_t(y) * 64 + x] = ((x / cell + y / cell) & 1) ? 2 : 1;
  return t;
}

// Red growing to the right, green downward, in steps of 4 texels: the two paths map texels
// a little differently (the software path by the width mask, GL by the width), and a smooth
// picture keeps that difference small.
TdfTexture Gradient() {
  TdfTexture t;
  t.format = "p8";
  t.lodSmall = t.lodLarge = 64;
  t.palette.resize(256);
  for (uint32_t i = 0; i < 256; ++i)
    t.palette[i] = 0xFF000060 | ((i >> 4) * 17) << 16 | ((i & 15) * 17) << 8;
  t.texels.resize(64 * 64);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) t.texels[size_t(y) * 64 + x] = uint8_t((x / 4) * 16 + y / 4);
  return t;
}

class DrawSceneTest : public TextureFilesTest {
 protected:
  void SetUp() override {
    TextureFilesTest::SetUp();
    UseTestWindow();
    RenderStates = RenderStateCache{};
    OfferOneDisplayMode();
    UseFiles({{"g\\gradient.3df", TdfBytes(Gradient())},
              {"g\\checker.3df", TdfBytes(Checker(0xFFE0C040, 0xFF3060D0, 8))},
              {"g\\stripes.3df", TdfBytes(Checker(0xFFF0F0F0, 0xFF20A020, 16))}});
    background_.assign(kPixels, 0xFFFF);
    spans_.assign(kDepthRowCount, DepthRowSpan{0, kScreenWidth});
  }
  void TearDown() override {
    SetLevelRowSpans(nullptr);
    CallMessageProcsReverse(MSG_SHUTDOWN, 0);
    TextureFilesTest::TearDown();
  }
  static void Start(int32_t choice) {
    OpenDisplay(choice);
    CreateTextureFromFile(0, "g\\checker.3df", 0);
    CreateTextureFromFile(1, "g\\stripes.3df", 0);
    CreateTextureFromFile(2, "g\\gradient.3df", 0);
  }

  // The background's depth: the screen rows 300 and below lie at D = 0.25, the rest is far.
  void LoadBackground() {
    for (int32_t y = 300; y < kScreenHeight; ++y)
      for (int32_t x = 0; x < kScreenWidth; ++x)
        background_[size_t(y) * kScreenWidth + x] = kNearBackground;
    LoadTestBackgroundDepth(background_, spans_.data());
  }

  // A grid of 8 x 6 textured cells over 80..560 x 60..420 at D = 0.5.
  static void DrawBatch() {
    FaceVertexEmitter emit = BeginIdentityBatch(0);
    ASSERT_NE(emit, nullptr);
    uint32_t white = PackVertexColour(255, 255, 255, 255);
    for (int32_t row = 0; row <= 6; ++row)
      for (int32_t column = 0; column <= 8; ++column) {
        TestMeshVertex v(ModelX(80.0f + 60.0f * column), ModelY(60.0f + 60.0f * row), ModelZ(0.5f),
                         white, column / 8.0f, row / 6.0f);
        emit(v.vertex);
      }
    for (int32_t row = 0; row < 6; ++row)
      for (int32_t column = 0; column < 8; ++column) {
        uint16_t a = uint16_t(row * 9 + column), b = uint16_t(a + 1), c = uint16_t(a + 9),
                 d = uint16_t(a + 10);
        ASSERT_TRUE(AddBatchTriangle(a, b, d));
        ASSERT_TRUE(AddBatchTriangle(a, d, c));
      }
    BindTexture(2);
    FlushTriangles();
  }

  // A block-mesh quad over 20..140 x 20..100 with the second texture.
  static void DrawRecords() {
    BlockVertexEmitter emit = LoadBlockTransform(IdentityMat3, ZeroVec3, 0);
    PolygonRecordSink(-1);
    VertexBlock block = {};
    const float corners[4][2] = {{20, 20}, {140, 20}, {140, 100}, {20, 100}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    uint16_t indices[4];
    for (int32_t k = 0; k < 4; ++k) {
      block.x[k] = ModelX(corners[k][0]);
      block.y[k] = ModelY(corners[k][1]);
      block.z[k] = ModelZ(0.3f);
      block.output[k] = kVertexNotEmitted;
      float* a = block.attributes[k];
      std::fill(a, a + kVertexAttributeCount, 1.0f);
      a[kAttrU] = uv[k][0];
      a[kAttrV] = uv[k][1];
      indices[k] = uint16_t(emit(MakeVertexHandle(&block, k), a) >> 16);
    }
    ASSERT_TRUE(AddPolygonRecord(1, indices, 4));
    PolygonRecordSink(1);
    FlushTexturedTriangles();
  }

  Picture DrawScene() {
    EXPECT_EQ(BeginScene(), 1);
    ClearScreenAndDepth(0);
    LoadBackground();
    DrawBatch();
    DrawRecords();
    BindTexture(0);
    DrawTexturedRect(480, 20, 128, 64, PackVertexColour(255, 255, 255, 255), 0, 0, 1, 1, 0.2f);
    DarkenRect(300, 150, 200, 100, 0.55f);
    ColourTable* half = MakeColourTable(ScreenPixelFormat, nullptr, 0.5, 0.0);
    FillRectTinted(100, 200, 200, 80, half, 0, 0, 0, 0, 0, 0, 128);
    Sterta::Free(half);
    EndScene();
    return PresentedFrame();
  }

  std::vector<uint16_t> background_;
  std::vector<DepthRowSpan> spans_;
};

TEST_F(DrawSceneTest, SoftwareAndGLPicturesAgree) {
  Start(1);
  REQUIRE_GL_PATH();
  Picture gl = DrawScene();
  WriteTestPicture("draw_scene_gl", gl);
  RendererChoice = 0;
  initVideo(0);
  ASSERT_TRUE(IsSoftwareRenderer());
  Picture software = DrawScene();
  WriteTestPicture("draw_scene_software", software);

  // What each path must show on its own: the batch's texture above the background's depth and
  // hidden below it, the record quad, the rectangle.
  auto at = [](const Picture& p, int32_t x, int32_t y) { return p[size_t(y) * kScreenWidth + x]; };
  for (const Picture* p : {&gl, &software}) {
    const char* side = p == &gl ? "GL" : "software";
    EXPECT_NE(at(*p, 100, 80 + 60), 0) << side << ": the batch";
    EXPECT_EQ(at(*p, 100, 350), 0) << side << ": the batch behind the background";
    EXPECT_NE(at(*p, 60, 60), 0) << side << ": the record quad";
    EXPECT_NE(at(*p, 540, 50), 0) << side << ": the rectangle";
    EXPECT_EQ(at(*p, 620, 460), 0) << side << ": the cleared screen";
  }
  // Measured: 54 blocks beyond 24, at primitive edges, the darkening and the texels GL filters.
  int32_t differing = DifferingBlocks(gl, software, 24);
  EXPECT_LE(differing, 4800 / 50) << "of 4,800 blocks";
}

// GL: a vertex colour packed with the one helper shows in its own channel, through the batch's
// arrays, the records' immediate-mode run and their array run.
TEST_F(DrawSceneTest, GLVertexColoursKeepTheirChannels) {
  Start(1);
  REQUIRE_GL_PATH();
  ASSERT_EQ(BeginScene(), 1);
  ClearScreenAndDepth(0);
  BindTexture(-1);
  FaceVertexEmitter emit = BeginIdentityBatch(0);
  auto quad = [&](float x, float y, uint32_t colour) {
    uint16_t first = uint16_t(Batch.transform.vertexCount);
    for (auto [dx, dy] : {std::pair{0, 0}, {40, 0}, {40, 40}, {0, 40}}) {
      TestMeshVertex v(ModelX(x + dx), ModelY(y + dy), ModelZ(0.5f), colour);
      emit(v.vertex);
    }
    return first;
  };
  uint16_t red = quad(20, 20, PackVertexColour(255, 0, 0, 255));
  ASSERT_TRUE(AddBatchTriangle(red, red + 1, red + 2));
  ASSERT_TRUE(AddBatchTriangle(red, red + 2, red + 3));
  FlushTriangles();
  PolygonRecordSink(-1);
  emit = BeginIdentityBatch(0);
  uint16_t green = quad(100, 20, PackVertexColour(0, 255, 0, 255));
  uint16_t blue = quad(180, 20, PackVertexColour(0, 0, 255, 255));
  const uint16_t g[4] = {green, uint16_t(green + 1), uint16_t(green + 2), uint16_t(green + 3)};
  const uint16_t b[4] = {blue, uint16_t(blue + 1), uint16_t(blue + 2), uint16_t(blue + 3)};
  ASSERT_TRUE(AddPolygonRecord(-1, g, 4));  // drawn in immediate mode at the texture change
  ASSERT_TRUE(AddPolygonRecord(7, b, 4));   // an empty slot: the last run, through the arrays
  PolygonRecordSink(2);
  FlushTexturedTriangles();
  EndScene();
  PresentFrame();
  Picture shown(kPixels);
  ASSERT_TRUE(ReadShownPixels(GameWindow(), shown.data(), kScreenWidth, kScreenHeight));
  WriteTestPicture("draw_scene_gl_colours", shown);
  EXPECT_EQ(shown[size_t(40) * kScreenWidth + 40], 0xF800) << "red";
  EXPECT_EQ(shown[size_t(40) * kScreenWidth + 120], 0x07E0) << "green";
  EXPECT_EQ(shown[size_t(40) * kScreenWidth + 200], 0x001F) << "blue";
}

}  // namespace

// Projected shadows: the record pass's rectangles, tiles and floor depths for known cameras,
// the buffer's limits, the software shadow triangles and the GL overlay's calls.
#include "renderapi/projected_shadows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "renderapi/face_list_mesh.h"
#include "renderapi/pipeline.h"
#include "renderapi/render_state.h"
#include "renderapi/renderer_switch.h"
#include "renderapi/shadow_texture.h"
#include "renderapi/triangle_batch.h"
#include "tests/renderapi/draw_fixture.h"
#include "tests/renderapi/gl_call_recorder.h"

namespace {

// The parallel camera: world x, y in pixels from the screen centre (y up), world z toward the
// viewer, D = 0.998 (1 - z) / 1000. The model's y (up) is the world's z and its z the world's
// -y, so the floor y = h faces the camera at depth D(h).
const Mat3 kTopDown = {{1, 0, 0, 0, 0, -1, 0, 1, 0}};

class ShadowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitPipeline(16);
    SetViewportFrustum({0, 0, 1}, -320, 320, -240, 240, 0, -1000);
    SetCamera({0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 1, 1);
    // Tiles as the shadow texture makes them, without GL.
    InstallGLRecorder();
    ASSERT_EQ(CreateShadowTexture(256), 1);
    RemoveGLRecorder();
    ResetShadowBuffer(ShadowBuffer);
  }
  void TearDown() override {
    RemoveGLRecorder();
    FreeShadowTexture();
    ShutdownPipeline();
  }
  // The light at (0, y, 0) of the model space the next placement gives.
  static void PlaceLight(float y) {
    SetModelTransform(kTopDown, ZeroVec3, 0);
    Vec3 light = {0.0f, y, 0.0f};
    SetShadowLight(ShadowBuffer, &light);
  }
  static void PlaceModel(const Vec3& at) { SetModelTransform(kTopDown, at, 0); }
  static std::vector<int32_t> FlaggedTiles() {
    std::vector<int32_t> tiles;
    for (int32_t i = 0; i < kShadowTileCount; ++i)
      if (ShadowTexture.tiles[i].flag != 0) tiles.push_back(i);
    return tiles;
  }
  MeshFace face_ = {};
};

float Depth(float z) { return 0.998f * (1.0f - z) / 1000.0f; }

}  // namespace

// A 20-wide box from the floor at -500 up to -480 under a light at -400: its top corners throw
// their shadow a quarter further out, so x and y reach +-12.5 pixels around the centre.
TEST_F(ShadowTest, RecordGivesTheRectangleTilesAndDepthsOfAKnownCamera) {
  PlaceLight(-400.0f);
  PlaceModel(ZeroVec3);
  int owner = 0, model = 0;
  AddModelShadow(ShadowBuffer, &face_, 1, {-10, -500, -10}, {10, -480, 10}, &owner, &model,
                 -500.0f);
  ASSERT_EQ(ShadowBuffer.count, 1);
  const ShadowRectangle& r = ShadowBuffer.rectangles[0];
  EXPECT_EQ(std::vector<int32_t>({r.x0, r.y0, r.x1, r.y1}),
            std::vector<int32_t>({307, 227, 332, 252}));
  EXPECT_EQ(FlaggedTiles(), std::vector<int32_t>({27, 28, 35, 36}));
  for (int32_t tile : FlaggedTiles()) {
    EXPECT_EQ(ShadowTexture.tiles[tile].flag, 1);
    for (float depth : ShadowTexture.tiles[tile].cornerDepth)
      EXPECT_NEAR(depth, Depth(-500.0f) - 0.002f, 1e-6f);
  }
  const ShadowRecord& record = ShadowBuffer.records[0];
  EXPECT_EQ(record.faces, &face_);
  EXPECT_EQ(record.owner, &owner);
  EXPECT_FLOAT_EQ(record.floorHeight, -500.0f);
  EXPECT_FLOAT_EQ(record.lightPosition.z, -400.0f);  // view space of the light's placement
  EXPECT_EQ(ShadowBuffer.rectangleIndex, 0);
  NextShadowFrame(ShadowBuffer);
  EXPECT_EQ(ShadowBuffer.rectangleIndex, 1);
}

// Objects that add nothing leave the rectangle open; past 64 rectangles every object merges
// into the last, and the tiles it reaches carry that rectangle's number.
TEST_F(ShadowTest, RectanglesCloseOnlyWithRecordsAndTheLastTakesTheRest) {
  PlaceLight(-400.0f);
  for (int32_t object = 0; object < 70; ++object) {
    PlaceModel({float(8 * object - 280), 0, 0});
    AddModelShadow(ShadowBuffer, &face_, 1, {-1, -500, -1}, {1, -499, 1}, nullptr, nullptr,
                   -500.0f);
    NextShadowFrame(ShadowBuffer);
    NextShadowFrame(ShadowBuffer);  // an object without records
  }
  EXPECT_EQ(ShadowBuffer.count, 70);
  EXPECT_EQ(ShadowBuffer.rectangleIndex, kShadowRectangleCapacity);
  // Object k stands at screen x 8k + 40; the last rectangle holds objects 63 to 69.
  const ShadowRectangle& last = ShadowBuffer.rectangles[kShadowRectangleCapacity - 1];
  EXPECT_LE(last.x0, 8 * 63 + 40 - 1);
  EXPECT_GT(last.x0, 8 * 62 + 40 + 1);
  EXPECT_GE(last.x1, 8 * 69 + 40 + 1);
  EXPECT_GT(ShadowBuffer.rectangles[62].x1, 0);
  EXPECT_EQ(ShadowTexture.tiles[4 * 8 + 7].flag, kShadowRectangleCapacity);
}

// What records nothing: no faces, a full buffer, a shadow off screen, a box at or above the
// light; a box reaching above the light records the part below it, with finite bounds.
TEST_F(ShadowTest, WhatCastsNoShadowChangesNothing) {
  struct Case {
    const char* what;
    Vec3 at, boxMin, boxMax;
    int32_t faces;
    bool records;
  };
  const Case cases[] = {
      {"no faces", ZeroVec3, {-1, -500, -1}, {1, -490, 1}, 0, false},
      {"off screen", {5000, 0, 0}, {-1, -500, -1}, {1, -490, 1}, 1, false},
      {"at the light", ZeroVec3, {-1, -400, -1}, {1, -400, 1}, 1, false},
      {"above the light", ZeroVec3, {-1, -300, -1}, {1, -200, 1}, 1, false},
      {"reaching above the light", ZeroVec3, {-1, -500, -1}, {1, -300, 1}, 1, true},
  };
  for (const Case& c : cases) {
    ResetShadowBuffer(ShadowBuffer);
    PlaceLight(-400.0f);
    PlaceModel(c.at);
    AddModelShadow(ShadowBuffer, &face_, c.faces, c.boxMin, c.boxMax, nullptr, nullptr, -500.0f);
    EXPECT_EQ(ShadowBuffer.count, c.records ? 1 : 0) << c.what;
    EXPECT_EQ(FlaggedTiles().empty(), !c.records) << c.what;
    const ShadowRectangle& r = ShadowBuffer.rectangles[0];
    if (c.records) {
      EXPECT_LT(r.x1 - r.x0, 100) << c.what;
    } else {
      EXPECT_EQ(r.x0, 642) << c.what;
    }
  }
  ResetShadowBuffer(ShadowBuffer);
  PlaceLight(-400.0f);
  PlaceModel(ZeroVec3);
  for (int32_t i = 0; i < kShadowRecordCapacity + 5; ++i)
    AddModelShadow(ShadowBuffer, &face_, 1, {-1, -500, -1}, {1, -490, 1}, nullptr, nullptr,
                   -500.0f);
  EXPECT_EQ(ShadowBuffer.count, kShadowRecordCapacity);
}

// Two shadows reaching one tile: its depths stay those of the first object's floor.
TEST_F(ShadowTest, TheFirstObjectsFloorDecidesASharedTile) {
  PlaceLight(-400.0f);
  PlaceModel(ZeroVec3);
  AddModelShadow(ShadowBuffer, &face_, 1, {-10, -500, -10}, {10, -480, 10}, nullptr, nullptr,
                 -500.0f);
  NextShadowFrame(ShadowBuffer);
  PlaceModel({75, 0, 0});  // reaches columns 4 and 5
  AddModelShadow(ShadowBuffer, &face_, 1, {-10, -600, -10}, {10, -580, 10}, nullptr, nullptr,
                 -600.0f);
  EXPECT_NEAR(ShadowTexture.tiles[28].cornerDepth[0], Depth(-500.0f) - 0.002f, 1e-6f);
  EXPECT_EQ(ShadowTexture.tiles[28].flag, 1);
  EXPECT_NEAR(ShadowTexture.tiles[29].cornerDepth[0], Depth(-600.0f) - 0.002f, 1e-6f);
  EXPECT_EQ(ShadowTexture.tiles[29].flag, 2);
  EXPECT_EQ(FlaggedTiles(), std::vector<int32_t>({27, 28, 29, 35, 36, 37}));
}

// The overlay's depth at a pixel is the depth at which the pixel's line of sight meets the
// floor, found here by walking the line through the camera's inverse, for tilted floors under
// both projections. A floor seen edge-on, or met only behind the eye, gives 1.
TEST_F(ShadowTest, OverlayDepthLiesOnTiltedFloorsUnderBothProjections) {
  for (bool perspective : {false, true}) {
    if (perspective) SetFrustum({0, 0, 800}, -320, 320, -240, 240, 300, -300);
    const float c = std::cos(0.6f), s = std::sin(0.6f);
    Mat3 tilted = {{1, 0, 0, 0, c, -s, 0, s, c}};  // the floor's normal leans toward the viewer
    SetModelTransform(tilted, {0, -100, -150}, 0);
    int32_t checked = 0;
    for (float px : {10.0f, 320.0f, 600.0f})
      for (float py : {30.0f, 240.0f, 470.0f}) {
        float X = (px - 320.0f) / 320.0f, Y = (240.0f - py) / 240.0f;
        const Mat3 *ci, *inverse;
        const Vec3 *it, *inverseT;
        GetCameraMatrix(&ci, &it);
        GetInverseModelTransform(&inverse, &inverseT);
        // Model y along the line of sight, at depths 0 and 1 (it is affine in the depth).
        auto modelY = [&](float depth) {
          Vec3 canonical = perspective ? Vec3{X * depth, Y * depth, -depth / 0.998f}
                                       : Vec3{X, Y, -depth / 0.998f};
          const Mat3& m = *ci;
          Vec3 w = {m[0] * canonical.x + m[1] * canonical.y + m[2] * canonical.z + it->x,
                    m[3] * canonical.x + m[4] * canonical.y + m[5] * canonical.z + it->y,
                    m[6] * canonical.x + m[7] * canonical.y + m[8] * canonical.z + it->z};
          const Mat3& n = *inverse;
          return n[3] * w.x + n[4] * w.y + n[5] * w.z + inverseT->y;
        };
        float y0 = modelY(0.0f), y1 = modelY(1.0f);
        float expected = (20.0f - y0) / (y1 - y0);               // the floor is model y = 20
        if (perspective && !(expected > 0.0f)) expected = 1.0f;  // behind the eye
        expected = std::fmin(std::fmax(expected - 0.002f, 0.0f), 1.0f);
        EXPECT_NEAR(ShadowFloorDepth(20.0f, px, py), expected, 2e-5f)
            << (perspective ? "perspective " : "parallel ") << px << "," << py;
        ++checked;
      }
    EXPECT_EQ(checked, 9);
    // Edge-on: along the parallel view, or through the perspective eye (view (0, 0, 800)).
    SetModelTransform(IdentityMat3, {0, perspective ? -20.0f : 0.0f, 0}, 0);
    EXPECT_EQ(ShadowFloorDepth(20.0f, 100.0f, 100.0f), 1.0f);
  }
}

// Software: the light-facing face's shadow is black through the screen door where the face
// projects on the floor, depth-tested; a face seen edge-on from the light casts nothing.
TEST_F(ShadowTest, SoftwareDrawsTheLightFacingFacesOnTheFloor) {
  SoftwareScreen screen(0xFFFF);
  AllocBatchVertexBuffer();
  PlaceLight(-400.0f);
  PlaceModel(ZeroVec3);
  // A triangle at height -450 facing up (toward the light): its shadow doubles in size.
  MeshPosition positions[3] = {{-20, -450, -20, 0, 0}, {20, -450, -20, 0, 0}, {0, -450, 20, 0, 0}};
  MeshVertex vertices[3];
  for (int32_t i = 0; i < 3; ++i) vertices[i] = {&positions[i], nullptr, i, i, 0, 0, 0, 0};
  MeshFace faces[2] = {{0, 1, 0, 450, {&vertices[0], &vertices[1], &vertices[2]}, 0},
                       {1, 0, 0, 0.00005f, {&vertices[0], &vertices[1], &vertices[2]}, 0}};
  int owner = 0, model = 0, other = 0;
  AddModelShadow(ShadowBuffer, faces, 2, {-20, -450, -20}, {20, -450, 20}, &owner, &model, -500.0f);
  ASSERT_EQ(ShadowBuffer.count, 1);
  DrawModelShadow(ShadowBuffer, &owner, &other);
  EXPECT_EQ(screen.CountChanged(), 0) << "another model's shadow";
  DrawModelShadow(ShadowBuffer, &owner, &model);
  // The shadow spans x -40..40 and y -40..40 around the centre, half of it covered.
  int32_t inside = screen.CountChanged(280, 200, 361, 281);
  EXPECT_EQ(screen.CountChanged(), inside);
  EXPECT_GT(inside, int32_t(0.40f * 3200));
  EXPECT_LT(inside, int32_t(0.70f * 3200));
  for (int32_t x = 290; x < 350; ++x)
    for (int32_t y = 210; y < 270; ++y)
      if (screen.Pixel(x, y) != 0xFFFF) {
        ASSERT_EQ(screen.Pixel(x, y), 0) << x << "," << y;
      }
  FreeBatchVertexBuffer();
}

// GL: only flagged tiles are cleared and drawn; a frame without casters uploads the texture
// and draws nothing; a tile's quad has its corner depths and the intensity's colour.
TEST_F(ShadowTest, OverlayClearsConvertsAndDrawsOnlyFlaggedTiles) {
  InstallGLRecorder(true);
  ASSERT_EQ(CreateShadowTexture(256), 1);
  ResetShadowBuffer(ShadowBuffer);
  memset(ShadowTexture.cellBuffer, 1, size_t(512) * 517);
  RecordedGL.clear();
  DrawShadowOverlay(ShadowBuffer);
  EXPECT_EQ(RecordedCalls("glTexSubImage2D").size(), 1u);
  EXPECT_TRUE(RecordedCalls("glBegin").empty());

  ShadowTexture.tiles[9].flag = 1;  // row 1, column 1
  for (int32_t k = 0; k < 4; ++k) ShadowTexture.tiles[9].cornerDepth[k] = 0.1f * float(k + 1);
  ClearShadowCells(ShadowBuffer);
  const uint8_t* cells = ShadowTexture.cellBuffer;
  EXPECT_EQ(cells[64 * 512 + 64], 0);
  EXPECT_EQ(cells[127 * 512 + 127], 0);
  EXPECT_EQ(cells[63 * 512 + 64], 1) << "the tile above";
  EXPECT_EQ(cells[64 * 512 + 128], 1) << "the tile to the right";
  ShadowTexture.cellBuffer[64 * 512 + 64] = 1;  // two of the first texel's four cells
  ShadowTexture.cellBuffer[65 * 512 + 65] = 1;
  ShadowIntensity = 0.5f;
  SetColorSum(1);
  const int32_t depthWrite = RenderStates.depthWrite;
  RecordedGL.clear();
  DrawShadowOverlay(ShadowBuffer);
  EXPECT_EQ(ShadowTexture.pixels[32 * 256 + 32] & 0xFF, 128u);
  EXPECT_EQ(ShadowTexture.pixels[32 * 256 + 33] & 0xFF, 0u);
  std::vector<RecordedGLCall> vertices = RecordedCalls("glVertex3f");
  ASSERT_EQ(vertices.size(), 6u);
  const double zs[6] = {0.1, 0.2, 0.3, 0.3, 0.4, 0.1};
  for (int32_t k = 0; k < 6; ++k) EXPECT_NEAR(vertices[k].args[2], zs[k], 1e-6) << k;
  EXPECT_NEAR(vertices[0].args[0], -0.75, 1e-6);  // x 80
  EXPECT_NEAR(vertices[0].args[1], 0.75, 1e-6);   // y 60
  std::vector<RecordedGLCall> colour = RecordedCalls("glColor4f");
  ASSERT_EQ(colour.size(), 1u);
  EXPECT_EQ(colour[0].args, (std::vector<double>{0.5, 0.5, 0.5, 1.0}));
  EXPECT_EQ(RecordedCalls("glSecondaryColor3ubEXT").size(), 1u);
  EXPECT_EQ(GetBlendMode(), kBlendOpaque);
  EXPECT_EQ(RenderStates.depthWrite, depthWrite);
  EXPECT_EQ(RenderStates.depthWriteStack.count, 0);
  EXPECT_EQ(RenderStates.boundTexture, -1);
}

TEST(ShadowBuffer, ResetEmptiesRecordsRectanglesAndTileFlags) {
  ShadowBuffer.count = ShadowBuffer.countAtMark = ShadowBuffer.rectangleIndex = 5;
  ShadowBuffer.rectangles[3] = {1, 2, 3, 4};
  ShadowTexture.tiles[7].flag = 3;
  ResetShadowBuffer(ShadowBuffer);
  EXPECT_EQ(ShadowBuffer.count + ShadowBuffer.countAtMark + ShadowBuffer.rectangleIndex, 0);
  EXPECT_EQ(ShadowBuffer.rectangles[3].x0, 642);
  EXPECT_EQ(ShadowBuffer.rectangles[63].y0, 482);
  EXPECT_EQ(ShadowBuffer.rectangles[3].x1, 0);
  EXPECT_EQ(ShadowTexture.tiles[7].flag, 0);
  EXPECT_FLOAT_EQ(ShadowIntensity, 1.0f);
}

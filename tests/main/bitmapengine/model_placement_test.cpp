// Model placement and projection: the placement matrices, translations and mirror arguments
// against hand-computed values, the floor offset of the fixed projection, the model's own
// transform, and screen bounds for both projections, with boxes at and behind the eye.
#include "main/bitmapengine/model_placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/angles.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "renderapi/pipeline.h"
#include "tests/main/bitmapengine/model_fixture.h"

namespace {

constexpr float kHalfTurn = kPiF / 2;

Vec3 Apply(const Mat3& m, const Vec3& v) {
  return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
          m[6] * v.x + m[7] * v.y + m[8] * v.z};
}

void ExpectVec(const Vec3& actual, const Vec3& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-6f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-6f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-6f) << what;
}

void ExpectMat(const Mat3& actual, const Mat3& expected, const char* what) {
  for (int i = 0; i < 9; ++i)
    EXPECT_NEAR(actual[i], expected[i], 1e-6f) << what << " [" << i << "]";
}

class PlacementTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    InitPipeline(4);
  }
  void TearDown() override {
    ShutdownPipeline();
    ModelTest::TearDown();
  }

  // The current model transform, as the pipeline holds it.
  static ModelPlacement Current() {
    const Mat3* m = nullptr;
    const Vec3* t = nullptr;
    GetModelTransform(&m, &t);
    return {*m, *t, Pipeline.mirrorCount};
  }

  // A model of one triangle whose box runs from lo to hi, without animation.
  ModelTemplate* BoxModel(ModelFileVec lo, ModelFileVec hi, ModelFile model = {}) {
    ModelFileSubMesh mesh;
    mesh.name = "box";
    mesh.vertices = {{lo.x, lo.y, lo.z, 0, 0}, {hi.x, hi.y, hi.z, 0, 0}, {lo.x, hi.y, lo.z, 0, 0}};
    mesh.triangles = {{0, 1, 2}};
    model.subMeshes = {mesh};
    UseData({{"gfx_3d\\box.msh", ModelFileBytes(model)}});
    return ModelManager().Acquire("gfx_3d\\box.msh");
  }
  // A model of one bone whose animation has one frame, with the box lo to hi.
  ModelTemplate* AnimatedBoxModel(ModelFileVec lo, ModelFileVec hi) {
    ModelFile model;
    model.bones = std::vector<ModelFileVec>{{0, 0, 0}};
    model.animation = "box.ani";
    ModelFileSubMesh mesh;
    mesh.name = "box";
    mesh.vertices = {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}};
    mesh.triangles = {{0, 1, 2}};
    model.subMeshes = {mesh};
    const std::vector<float> pose = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    const std::vector<float> box = {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
    UseData({{"gfx_3d\\box.msh", ModelFileBytes(model)},
             {"gfx_3d\\box.ani", AnimationFileBytes({{"still", 0, 0, 0, {}}})},
             {"gfx_3d\\box.bfr", KeyDataBytes(1, pose, box)}});
    return ModelManager().Acquire("gfx_3d\\box.msh");
  }
};

}  // namespace

TEST_F(PlacementTest, PlaceModelTurnsTheModelsAxesIntoTheCamerasAndMirrors) {
  PlaceModel({0, 0, 0}, 0.0f, 1.0f);
  ModelPlacement placed = Current();
  // Model x goes to about -y, model y (up in the file) to z.
  ExpectVec(Apply(placed.matrix, {1, 0, 0}), {0, -1, 0}, "x");
  ExpectVec(Apply(placed.matrix, {0, 1, 0}), {0, 0, 1}, "y");
  ExpectVec(Apply(placed.matrix, {0, 0, 1}), {1, 0, 0}, "z");
  EXPECT_EQ(placed.matrix[0], kQuarterCosine);
  EXPECT_EQ(placed.mirror, 1);  // mirror flag 0, XOR 1

  // A heading of a quarter turn, scale 2, vertical scale 3: x goes where y went, y is stretched.
  ModelVerticalScale = 3.0f;
  SceneCamera.mirror = 1;
  PlaceModel({0, 0, 0}, kHalfTurn, 2.0f);
  placed = Current();
  ExpectVec(Apply(placed.matrix, {1, 0, 0}), {2, 0, 0}, "turned x");
  ExpectVec(Apply(placed.matrix, {0, 1, 0}), {0, 0, 6}, "stretched y");
  EXPECT_EQ(placed.mirror, 0);
}

TEST_F(PlacementTest, TheTranslationIsTheViewOfThePositionPlusTheOffset) {
  SceneCamera.view = {{0, 1, 0, -1, 0, 0, 0, 0, 2}};
  SceneCamera.offset = {10, 20, 30};
  for (uint8_t perspective : {0, 1}) {
    SceneCamera.perspective = perspective;
    PlaceModel({1, 2, 3}, 0.0f, 1.0f);
    ExpectVec(Current().translation, {12, 19, 36}, "no floor data");
    // The rotation goes through the view as well: V Quarter Swap.
    ExpectVec(Apply(Current().matrix, {0, 1, 0}), {0, 0, 2}, "up");
  }
}

TEST_F(PlacementTest, TheFixedProjectionLiftsModelsOntoTheBackgroundsFloor) {
  uint8_t cells[4] = {1, 1, 1, 1};
  uint8_t table[256 * 4] = {};
  table[4] = 25;  // entry 1: 25
  BitmapEngine& engine = TheBitmapEngine;
  engine.heightMap = cells;
  engine.heightCells = cells;
  engine.heightTable = table;
  engine.heightMapWidth = engine.heightMapHeight = 2;
  BitmapEngineServices services;
  services.projectToScreen = [](const float*, float* x, float* y) {
    *x = *y = 1.0f;
    return true;
  };
  SetBitmapEngineServices(services);
  SceneCamera.offset = {0, 0, 5};
  SceneCamera.perspective = 0;
  PlaceModel({1, 2, 3}, 0.0f, 1.0f);
  EXPECT_FLOAT_EQ(Current().translation.z, 3.0f + 5.0f + 25.0f);
  SceneCamera.perspective = 1;  // the perspective camera has no floor to follow
  PlaceModelScaled({1, 2, 3}, 0.0f, 1.0f);
  EXPECT_FLOAT_EQ(Current().translation.z, 8.0f);
  engine.heightMap = nullptr;
  engine.heightCells = nullptr;
  engine.heightTable = nullptr;
  engine.heightMapWidth = engine.heightMapHeight = 0;
  SetBitmapEngineServices(BitmapEngineServices());
}

TEST_F(PlacementTest, ScaledPlacementStretchesOnlyTheVerticalAxisAndKeepsTheMirrorFlag) {
  ModelVerticalScale = 2.0f;
  float c = std::cos(0.3f), s = std::sin(0.3f);
  PlaceModelScaled({0, 0, 0}, 0.3f, 1.5f);
  ExpectMat(Current().matrix, {{1.5f * c, -1.5f * s, 0, 1.5f * s, 1.5f * c, 0, 0, 0, 3.0f}}, "S");
  EXPECT_EQ(Current().mirror, 0);
  SceneCamera.mirror = 1;
  PlaceModelScaled({0, 0, 0}, 0.3f, 1.5f);
  EXPECT_EQ(Current().mirror, 1);
}

TEST_F(PlacementTest, EulerAndTiltedPlacementsComposeTheirRotations) {
  // Rx of a quarter turn tips the file's up axis (z after the swap) to -y; Quarter sends -y
  // to -x.
  PlaceModelEuler({0, 0, 0}, {kHalfTurn, 0, 0}, 1.0f);
  ExpectVec(Apply(Current().matrix, {0, 1, 0}), {-1, 0, 0}, "euler up");
  EXPECT_EQ(Current().mirror, 1);
  PlaceModelEuler({0, 0, 0}, {0, 0, 0}, 1.0f);
  ExpectMat(Current().matrix, MakeModelRotation(0.0f, 1.0f), "euler without angles");

  // The tilt applies after the model's own turn: Rz of a quarter turn takes -y back to x.
  PlaceModelTilted({0, 0, 0}, RotationZ(kHalfTurn), 1.0f);
  ExpectVec(Apply(Current().matrix, {1, 0, 0}), {1, 0, 0}, "tilted x");
  ExpectVec(Apply(Current().matrix, {0, 1, 0}), {0, 0, 1}, "tilted y");
  EXPECT_EQ(Current().mirror, 1);
}

TEST_F(PlacementTest, TheModelsOwnTransformScalesRotatesAndMoves) {
  ModelFile file;
  file.angles = ModelFileVec{kHalfTurn, kHalfTurn, kHalfTurn};
  file.scale = 2.0f;
  file.position = ModelFileVec{1, 2, 3};
  ModelTemplate* model = BoxModel({0, 0, 0}, {1, 1, 1}, file);
  Mat3 m;
  Vec3 t;
  model->GetLocalTransform(&m, &t);
  // 2 Rx Ry Rz, each a quarter turn, worked out by hand.
  ExpectMat(m, {{0, 0, -2, 0, 2, 0, 2, 0, 0}}, "local");
  ExpectVec(t, {2, 4, 6}, "local position");
}

// Only the animation's boxes are measured: a model without animation has no box table, so
// the rectangle keeps its start values and the depth is 1.0, whatever the camera.
TEST_F(PlacementTest, ScreenBoundsOfAModelWithoutAnimationStayAtTheirStart) {
  ModelTemplate* model = BoxModel({-1, -0.5f, -1}, {0.5f, 1, 1});
  ASSERT_EQ(model->boxTable, nullptr);
  SetModelTransform(IdentityMat3, {0, 0, -5}, 0);
  const int32_t start[4] = {100000, 100000, -100000, -100000};
  for (uint8_t perspective : {0, 1}) {
    SceneCamera.perspective = perspective;
    int32_t rect[4] = {1, 2, 3, 4};
    EXPECT_FLOAT_EQ(model->GetScreenBounds(rect, 0), 1.0f);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rect[i], start[i]) << int(perspective) << " " << i;
    EXPECT_EQ(TransformStackDepth(), 1);
  }
}

TEST_F(PlacementTest, ScreenBoundsOfABoxUnderBothProjections) {
  ModelTemplate* model = AnimatedBoxModel({-1, -0.5f, -1}, {0.5f, 1, 1});
  ASSERT_NE(model, nullptr);
  ASSERT_NE(model->boxTable, nullptr);
  SetModelTransform(IdentityMat3, {0, 0, -5}, 0);
  int32_t rect[4];
  // Parallel: canonical x -1..0.5 and y -0.5..1 on the 640x480 screen.
  EXPECT_FLOAT_EQ(model->GetScreenBounds(rect, 0), 1.0f);
  const int32_t parallel[4] = {0, 0, 480, 360};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rect[i], parallel[i]) << i;
  // Perspective: divided by the depth 4..6; the nearest corners decide. Every corner is more
  // than one unit away, so the depth stays 1.
  SceneCamera.perspective = 1;
  EXPECT_FLOAT_EQ(model->GetScreenBounds(rect, 0), 1.0f);
  const int32_t expected[4] = {240, 180, 360, 270};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rect[i], expected[i]) << i;
  EXPECT_EQ(TransformStackDepth(), 1);

  // A box reaching behind the eye covers the screen, with a finite depth.
  SetModelTransform(IdentityMat3, {0, 0, 0.5f}, 0);
  float depth = model->GetScreenBounds(rect, 0);
  EXPECT_FLOAT_EQ(depth, -1.5f);
  const int32_t screen[4] = {0, 0, 640, 480};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rect[i], screen[i]) << i;
  // One near corner: depth below 1, still on screen.
  SetModelTransform(IdentityMat3, {0, 0, -1.5f}, 0);
  EXPECT_FLOAT_EQ(model->GetScreenBounds(rect, 0), 0.5f);
}

TEST_F(PlacementTest, ScreenBoundsUseTheFramesBoxAndTheModelsOwnTransform) {
  ModelFile hero = HeroModel();
  hero.scale = 0.5f;
  hero.position = ModelFileVec{2, 0, 0};
  UseData(HeroEntries(ModelFileBytes(hero)));
  ModelTemplate* model = ModelManager().Acquire("gfx_3d\\hero.msh");
  // Frame 1's box is -2..2, scaled by 0.5 and moved by 0.5 x 2 along x: x 0..2, y -1..1.
  SetModelTransform(RotationZ(0.0f), {0, 0, -10}, 0);
  int32_t rect[4];
  model->GetScreenBounds(rect, 1);
  const int32_t expected[4] = {320, 0, 960, 480};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rect[i], expected[i]) << i;
  // A box index past the frames takes the last frame's box (-20..20): x -9..11.
  model->GetScreenBounds(rect, 500);
  EXPECT_EQ(rect[0], -2560);
  EXPECT_EQ(rect[2], 3840);
}

// The level camera and the conversions between world, background and screen: both
// projections against values worked out by hand, the round trips, and degenerate set-ups.
#include "main/gameobj/gameobj/level_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/angles.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/bitmapengine/model_placement.h"
#include "main/gameobj/gameobj/level.h"
#include "renderapi/pipeline.h"

namespace {

class LevelView : public ::testing::Test {
 protected:
  void SetUp() override { TheBitmapEngine.Init(); }
  void TearDown() override { TheBitmapEngine.Free(); }

  // The fixed projection over a background as large as the screen.
  static void Fixed(float rotxy = 0.0f) {
    LevelCameraValues values;
    values.rotxy = rotxy;
    values.frontPlane = 600.0f;
    values.backPlane = -600.0f;
    ApplyLevelCamera(values);
    SetupLevelCamera();
  }

  // A perspective camera 10 units up the z axis looking at the origin, 90 degrees wide, with
  // world units as camera units.
  static void Perspective() {
    LevelCameraValues values;
    values.perspective = 1;
    values.cameraScale = 1.0f;
    values.frontPlane = 600.0f;
    values.backPlane = -600.0f;
    values.view = {0.0f, 0.0f, 10.0f};
    values.angle = 90.0f;
    ApplyLevelCamera(values);
    SetupLevelCamera();
  }

  static bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
  }
  static bool Finite(const Mat3& m) {
    for (float value : m.m)
      if (!std::isfinite(value)) return false;
    return true;
  }
};

TEST_F(LevelView, TheLevelVariablesTakeTheirDefaults) {
  LevelCameraValues values;
  values.cameraScale = 0.0f;
  values.actorScale = -1.0f;
  values.speedScale = 0.0f;
  values.aspectRatio = -2.0f;
  values.zLevel = 0.57f;
  values.perspective = 256;  // only the lowest byte counts
  ApplyLevelCamera(values);
  EXPECT_FLOAT_EQ(CameraScale, 0.0057f);
  EXPECT_FLOAT_EQ(ActorScale, 0.15f);
  EXPECT_FLOAT_EQ(SpeedScale, 1.0f);
  EXPECT_FLOAT_EQ(AspectRatio, 1.0f);
  EXPECT_FLOAT_EQ(FloorHeight, 100.0f);  // divided by the defaulted scale, never by 0
  EXPECT_EQ(PerspectiveMode, 0);
  EXPECT_EQ(SceneCamera.perspective, 0);
  EXPECT_FLOAT_EQ(SceneCamera.actorScale, 0.15f);
}

TEST_F(LevelView, TheFixedProjectionMapsWorldPointsToBackgroundPixels) {
  struct Case {
    float rotxy;
    Vec3 point;
    float x, y;
  } cases[] = {
      {0.0f, {10.0f, 20.0f, 0.0f}, 10.0f, 14.142136f},
      {0.0f, {0.0f, 0.0f, 10.0f}, 0.0f, -7.0710678f},
      {kPiF / 2, {10.0f, 20.0f, 0.0f}, 20.0f, -7.0710678f},
  };
  for (const Case& c : cases) {
    Fixed(c.rotxy);
    float x = 0.0f, y = 0.0f;
    ProjectToScreen(c.point, &x, &y);
    EXPECT_NEAR(x, c.x, 1e-4f) << c.rotxy;
    EXPECT_NEAR(y, c.y, 1e-4f) << c.rotxy;
  }
  // The scroll does not move background coordinates.
  TheBitmapEngine.scrollX = 100;
  float x = 0.0f, y = 0.0f;
  ProjectToScreen({10.0f, 20.0f, 0.0f}, &x, &y);
  EXPECT_NEAR(x, 20.0f, 1e-4f);
}

TEST_F(LevelView, TheFixedFloorRotationIgnoresTheLevelsTurn) {
  Fixed(0.3f);
  float x = 0.0f, y = 10.0f, z = 5.0f;
  ScreenToFloor(&x, &y, &z, 0.0f);
  EXPECT_NEAR(x, 7.0605f, 1e-3f);
  EXPECT_NEAR(y, 12.2291f, 1e-3f);
  EXPECT_EQ(z, 0.0f);
  // The screen axes: 10 pixels right and 10 pixels down, on the floor, unit length.
  EXPECT_NEAR(ScreenAxes[0].x, 0.8660254f, 1e-5f);
  EXPECT_NEAR(ScreenAxes[0].y, -0.5f, 1e-5f);
  EXPECT_NEAR(ScreenAxes[1].x, 0.5f, 1e-5f);
  EXPECT_NEAR(ScreenAxes[1].y, 0.8660254f, 1e-5f);
  EXPECT_NEAR(SceneCamera.up.y, -0.8660254f, 1e-5f);
}

TEST_F(LevelView, ScreenAndBackgroundPixelsConvertBothWays) {
  Zoom = 2.0f;
  TheBitmapEngine.scrollX = 100;
  TheBitmapEngine.scrollY = 50;
  int32_t x = 320, y = 240;
  ScreenToLevel(&x, &y);
  EXPECT_EQ(x, 420);
  EXPECT_EQ(y, 290);
  LevelToScreen(&x, &y);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 240);
  x = 0, y = 0;
  ScreenToLevel(&x, &y);
  EXPECT_EQ(x, 260);
  EXPECT_EQ(y, 170);
  // Far outside the range the conversion saturates.
  x = std::numeric_limits<int32_t>::max(), y = std::numeric_limits<int32_t>::min();
  LevelToScreen(&x, &y);
  EXPECT_EQ(x, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(y, std::numeric_limits<int32_t>::min());
}

TEST_F(LevelView, AScreenPixelsRayMeetsTheFloorWhereTheProjectionPutsIt) {
  struct Case {
    bool perspective;
    float zoom;
    int32_t scrollX, scrollY;
    int32_t x, y;
    float height;
  } cases[] = {
      {false, 1.0f, 0, 0, 100, 300, 0.0f},   {false, 1.0f, 37, 12, 600, 20, 25.0f},
      {false, 2.0f, 10, 20, 50, 400, -5.0f}, {true, 1.0f, 0, 0, 352, 240, 0.0f},
      {true, 1.0f, 0, 0, 100, 400, 3.0f},
  };
  for (const Case& c : cases) {
    c.perspective ? Perspective() : Fixed(0.25f);
    Zoom = c.zoom;
    TheBitmapEngine.scrollX = c.scrollX;
    TheBitmapEngine.scrollY = c.scrollY;
    SetupLevelCamera();
    Vec3 point;
    ScreenToWorldAtHeight(&point, c.x, c.y, c.height);
    EXPECT_NEAR(point.z, c.height, 1e-3f);
    float bx = 0.0f, by = 0.0f;
    ProjectToScreen(point, &bx, &by);
    int32_t sx = int32_t(std::lround(bx)), sy = int32_t(std::lround(by));
    LevelToScreen(&sx, &sy);
    EXPECT_NEAR(sx, c.x, 1) << c.perspective << " " << c.x;
    EXPECT_NEAR(sy, c.y, 1) << c.perspective << " " << c.y;
  }
}

TEST_F(LevelView, ThePerspectiveCameraProjectsAsWorkedOutByHand) {
  Perspective();
  struct Case {
    Vec3 point;
    float x, y;
  } cases[] = {
      {{0.0f, 0.0f, 0.0f}, 320.0f, 240.0f},
      {{1.0f, 0.0f, 0.0f}, 352.0f, 240.0f},  // a tenth of the half width at distance 10
      {{0.0f, 1.0f, 0.0f}, 320.0f, 208.0f},  // the window is 0.75 as high
  };
  for (const Case& c : cases) {
    float x = 0.0f, y = 0.0f;
    ProjectToScreen(c.point, &x, &y);
    EXPECT_NEAR(x, c.x, 1e-2f);
    EXPECT_NEAR(y, c.y, 1e-2f);
  }
  Vec3 point;
  ScreenToWorldAtHeight(&point, 352, 240, 0.0f);
  EXPECT_NEAR(point.x, 1.0f, 1e-3f);
  EXPECT_NEAR(point.y, 0.0f, 1e-3f);
  EXPECT_EQ(SceneCamera.perspective, 1);
  EXPECT_EQ(SceneCamera.mirror, 1);
}

TEST_F(LevelView, DegenerateCamerasStayFinite) {
  // View and aim points together, a point on the camera's plane, a ray along the plane.
  LevelCameraValues values;
  values.perspective = 1;
  values.angle = 60.0f;
  values.frontPlane = 600.0f;
  values.backPlane = -600.0f;
  ApplyLevelCamera(values);
  SetupLevelCamera();
  EXPECT_TRUE(Finite(FixedMatrixInverse));
  float x = 0.0f, y = 0.0f;
  ProjectToScreen(ViewPos, &x, &y);
  EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
  Vec3 point;
  ScreenToWorldAtHeight(&point, 10, 10, 0.0f);
  EXPECT_TRUE(Finite(point));

  Fixed();
  const float alongTheRay[4] = {1.0f, 0.0f, 0.0f, 5.0f};
  RayPlaneIntersect(&point, 200, 100, alongTheRay);
  EXPECT_TRUE(Finite(point));

  // A scale so small that no column has a usable pivot: the inverse is 0.001 x identity.
  values.cameraScale = 1e-9f;
  values.view = {0.0f, 0.0f, 10.0f};
  ApplyLevelCamera(values);
  SetupLevelCamera();
  EXPECT_FLOAT_EQ(FixedMatrixInverse[0], 0.001f);
  EXPECT_FLOAT_EQ(FixedMatrixInverse[4], 0.001f);
  ScreenToWorldAtHeight(&point, 320, 240, 0.0f);
  EXPECT_TRUE(Finite(point));
}

TEST_F(LevelView, TheFixedFrustumShrinksWithTheZoomAndTheSetUpMarksTheCameraValid) {
  Fixed();
  EXPECT_EQ(LevelCameraValid, 1);
  EXPECT_EQ(TransformStackDepth(), 1);
  const Vec3* corner = Pipeline.corners;
  float unzoomed = corner[1].x - corner[0].x;
  Zoom = 2.0f;
  SetupLevelCamera();
  EXPECT_NEAR(corner[1].x - corner[0].x, unzoomed / 2.0f, 1e-3f);
  EXPECT_NEAR(unzoomed, 640.0f, 1e-3f);
}

}  // namespace

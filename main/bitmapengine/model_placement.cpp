/*
 * Builds the transforms that put models before the scene camera, and measures where a model's box
 * falls on the screen. The Compute functions compose rotation and scale in world axes, multiply
 * the camera's view on the left and add the translation from PlacementTranslation; the Place
 * functions hand the result to SetModelTransform. They read SceneCamera and ModelVerticalScale, so
 * both must be up to date before a model is placed. GetScreenBounds works on the placement already
 * set: it pushes the model's own transform, projects the box's eight corners and pops the
 * transform again.
 */
#include "main/bitmapengine/model_placement.h"

#include <algorithm>
#include <cmath>

#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/bitmapengine/model_template.h"
#include "renderapi/pipeline.h"
#include "renderapi/render_system.h"

constinit SceneCameraRecord SceneCamera;
constinit float ModelVerticalScale = 1.0f;

namespace {

const StateReset placementReset(ResetLayer::kResources, [] {
  SceneCamera = SceneCameraRecord();
  ModelVerticalScale = 1.0f;
});

// Depths at or below this count as at the eye: no corner is divided by them.
constexpr float kEyeDepth = 1e-6f;
// Far beyond any screen, and well inside int32: projected values are limited to it.
constexpr float kScreenLimit = 1e6f;

Mat3 Multiply(const Mat3& a, const Mat3& b) {
  Mat3 r;
  return Mat3Multiply(r, a, b);
}

Vec3 Apply(const Mat3& m, const Vec3& v) {
  return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
          m[6] * v.x + m[7] * v.y + m[8] * v.z};
}

// Limits the value before converting, because a float outside int32's range has no defined
// conversion. The conversion drops the fraction toward zero.
int32_t ScreenCoordinate(float value) {
  if (!(value > -kScreenLimit)) return int32_t(-kScreenLimit);  // NaN too
  if (value > kScreenLimit) return int32_t(kScreenLimit);
  return int32_t(value);
}

}  // namespace

Mat3 RotationZ(float h) {
  float c = std::cos(h), s = std::sin(h);
  return {{c, -s, 0, s, c, 0, 0, 0, 1}};
}
// A positive angle turns x towards z, the opposite sense to the usual right-handed rotation about
// y, so a library matrix cannot simply replace it.
Mat3 RotationY(float b) {
  float c = std::cos(b), s = std::sin(b);
  return {{c, 0, -s, 0, 1, 0, s, 0, c}};
}
Mat3 RotationX(float a) {
  float c = std::cos(a), s = std::sin(a);
  return {{1, 0, 0, 0, c, -s, 0, s, c}};
}
// Maps (x, y, z) to (x, z, g * y): the model's y becomes the world's vertical. For a positive g
// the determinant is -g, so handedness is reversed, and the placements that use it flip the mirror
// flag to match.
Mat3 SwapAxes(float g) { return {{1, 0, 0, 0, 0, 1, 0, g, 0}}; }
// Turns (x, y) into (y, -x), leaving z alone.
Mat3 QuarterTurn() { return {{kQuarterCosine, 1, 0, -1, kQuarterCosine, 0, 0, 0, 1}}; }

// Read from the right: axes swapped, heading turned, scaled, then the quarter turn. With heading
// 0, scale 2 and vertical scale 1, the model point (1, 0, 0) ends at (0, -2, 0).
Mat3 MakeModelRotation(float heading, float scale) {
  Mat3 inner = Multiply(RotationZ(heading), SwapAxes(ModelVerticalScale));
  Mat3Scale(inner, scale);
  return Multiply(QuarterTurn(), inner);
}

Vec3 PlacementTranslation(const Vec3& position) {
  Vec3 p = Apply(SceneCamera.view, position);
  Vec3 t = {p.x + SceneCamera.offset.x, p.y + SceneCamera.offset.y, p.z + SceneCamera.offset.z};
  if (SceneCamera.perspective == 0) {
    // The height map gives the floor under the point as the point's height plus an offset.
    const float at[3] = {position.x, position.y, position.z};
    // Subtracting the point's own height leaves just the offset: a point at height 10 with a
    // reported floor of 12.5 moves by 2.5. The translation is in view space by now, so the move is
    // along the view's z axis, not the world's.
    t.z += TheBitmapEngine.FloorHeightAt(at) - position.z;
  }
  return t;
}

ModelPlacement ComputePlaceModel(const Vec3& position, float heading, float scale) {
  return {Multiply(SceneCamera.view, MakeModelRotation(heading, scale)),
          PlacementTranslation(position), int32_t(SceneCamera.mirror ^ 1)};
}

ModelPlacement ComputePlaceModelTilted(const Vec3& position, const Mat3& rotation, float scale) {
  // The rotation acts after the axis swap and quarter turn, so it is expressed in world axes. An
  // identity rotation gives the same result as ComputePlaceModel with heading 0.
  Mat3 m = Multiply(SceneCamera.view, Multiply(rotation, MakeModelRotation(0.0f, scale)));
  return {m, PlacementTranslation(position), int32_t(SceneCamera.mirror ^ 1)};
}

ModelPlacement ComputePlaceModelEuler(const Vec3& position, const Vec3& angles, float scale) {
  // The z angle is applied first, then y, then x. Angles of (0, 0, h) match ComputePlaceModel with
  // heading h.
  Mat3 inner = Multiply(Multiply(RotationX(angles.x), RotationY(angles.y)),
                        Multiply(RotationZ(angles.z), SwapAxes(ModelVerticalScale)));
  Mat3Scale(inner, scale);
  Mat3 m = Multiply(SceneCamera.view, Multiply(QuarterTurn(), inner));
  return {m, PlacementTranslation(position), int32_t(SceneCamera.mirror ^ 1)};
}

ModelPlacement ComputePlaceModelScaled(const Vec3& position, float heading, float scale) {
  Mat3 s = RotationZ(heading);
  Mat3Scale(s, scale);
  // A turn about z leaves the last row as 0, 0, 1, so this element alone carries the vertical
  // scale. With no axis swap the handedness is kept, and the mirror flag passes through unflipped.
  s[8] *= ModelVerticalScale;
  return {Multiply(SceneCamera.view, s), PlacementTranslation(position),
          int32_t(SceneCamera.mirror)};
}

namespace {
void Place(const ModelPlacement& placement) {
  SetModelTransform(placement.matrix, placement.translation, placement.mirror);
}
}  // namespace

void PlaceModel(const Vec3& position, float heading, float scale) {
  Place(ComputePlaceModel(position, heading, scale));
}
void PlaceModelTilted(const Vec3& position, const Mat3& rotation, float scale) {
  Place(ComputePlaceModelTilted(position, rotation, scale));
}
void PlaceModelEuler(const Vec3& position, const Vec3& angles, float scale) {
  Place(ComputePlaceModelEuler(position, angles, scale));
}
void PlaceModelScaled(const Vec3& position, float heading, float scale) {
  Place(ComputePlaceModelScaled(position, heading, scale));
}

void PushModelLocalTransform(const ModelTemplate& model) {
  Mat3 local;
  Vec3 translation;
  model.GetLocalTransform(&local, &translation);
  PushTransform(local, translation, 0);
}

// Fills rect with left, top, right and bottom in pixels and returns the nearest corner's depth,
// capped at 1. The owner's placement must already be set.
float ModelTemplate::GetScreenBounds(int32_t rect[4], int32_t boxIndex) const {
  // An inverted, empty rectangle, which is what a model without animation boxes leaves to the
  // caller.
  rect[0] = rect[1] = 100000;
  rect[2] = rect[3] = -100000;
  // Only the animation's boxes are measured: a model without one has no bounds on screen.
  if (boxTable == nullptr) return 1.0f;
  PushModelLocalTransform(*this);
  const float* box = GetBox(boxIndex);

  const Mat3 *model = nullptr, *view = nullptr;
  const Vec3 *modelTranslation = nullptr, *viewTranslation = nullptr;
  GetModelTransform(&model, &modelTranslation);
  GetViewMatrix(&view, &viewTranslation);
  Mat3 m = Multiply(*view, *model);
  Vec3 t = Apply(*view, *modelTranslation);
  t = {t.x + viewTranslation->x, t.y + viewTranslation->y, t.z + viewTranslation->z};

  bool perspective = SceneCamera.perspective != 0;
  bool atEye = false;
  float depth = 1.0f;
  float minX = kScreenLimit, minY = kScreenLimit, maxX = -kScreenLimit, maxY = -kScreenLimit;
  for (int32_t corner = 0; corner < 8; ++corner) {
    // Each bit of corner picks the minimum or maximum on one axis: corner 5 takes the maximum x,
    // minimum y and maximum z.
    Vec3 c = {box[(corner & 1) ? 3 : 0], box[(corner & 2) ? 4 : 1], box[(corner & 4) ? 5 : 2]};
    Vec3 q = Apply(m, c);
    q = {q.x + t.x, q.y + t.y, q.z + t.z};
    // The view looks along negative z, so w is positive in front of the eye. The depth takes it
    // before the eye test, so a corner behind the eye makes the result negative.
    float w = -q.z;
    depth = std::min(depth, w);
    if (perspective) {
      if (!(w > kEyeDepth)) {
        atEye = true;  // unbounded on screen: no division by it
        continue;
      }
      q.x /= w, q.y /= w;
    }
    minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
  }
  // Integer halves of the screen size, as the rectangle has always used them.
  const int32_t halfWidthPixels = kScreenWidth / 2, halfHeightPixels = kScreenHeight / 2;
  float halfWidth = float(halfWidthPixels), halfHeight = float(halfHeightPixels);
  // One corner at or behind the eye is enough to claim the whole screen, since the remaining
  // corners no longer bound the projection.
  if (atEye) {
    rect[0] = rect[1] = 0;
    rect[2] = kScreenWidth;
    rect[3] = kScreenHeight;
  } else {
    // Maps -1..1 to pixels: with a half width of 320, x = -0.5 lands at 160. Screen y runs
    // downwards, so the top edge comes from maxY and the bottom from minY.
    rect[0] = ScreenCoordinate((minX + 1.0f) * halfWidth);
    rect[1] = ScreenCoordinate((1.0f - maxY) * halfHeight);
    rect[2] = ScreenCoordinate((maxX + 1.0f) * halfWidth);
    rect[3] = ScreenCoordinate((1.0f - minY) * halfHeight);
  }
  PopTransform();
  return std::isfinite(depth) ? depth : 1.0f;
}

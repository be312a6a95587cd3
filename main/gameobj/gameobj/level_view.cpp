/*
 * Keeps the level's camera values and turns them into the pipeline's camera and into mappings
 * between screen, level picture and world. ApplyLevelCamera takes the values in, and
 * SetupLevelCamera then builds the viewing volume, FixedMatrix and its inverse for the fixed or
 * the perspective projection and publishes them in SceneCamera. The projection and picking
 * functions below work from those shared matrices, so they need that setup first. Scroll and Zoom
 * are read from outside at each call, and a Zoom that is not positive counts as 1.
 */
#include "main/gameobj/gameobj/level_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/angles.h"
#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/bitmapengine/model_placement.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gui/gui_services.h"
#include "main/utility/adjust/adjustable.h"
#include "renderapi/pipeline.h"
#include "renderapi/render_system.h"

// Writing to one of these values does not move the pipeline's camera: the matrices and the viewing
// volume follow only when SetupLevelCamera runs again.
constinit uint8_t PerspectiveMode = 0;
constinit float CameraScale = 0.0057f;
constinit float AspectRatio = 1.0f;
constinit float FrontPlane = 0.0f;
constinit float BackPlane = 0.0f;
constinit float RotXY = 0.0f;
constinit Vec3 ViewPos = ZeroVec3;
constinit Vec3 AimPos = ZeroVec3;
constinit float FieldOfView = 0.0f;
constinit float CameraRoll = 0.0f;
constinit float FloorHeight = 0.0f;
constinit float ActorScale = 0.15f;
constinit float SpeedScale = 1.0f;
constinit Mat3 FixedMatrix = IdentityMat3;
constinit Mat3 FixedMatrixInverse = IdentityMat3;
constinit Mat3 ExtraViewRotation = IdentityMat3;
constinit Vec3 ExtraViewOffset = ZeroVec3;
// Unit floor directions for a step right and a step down in the picture. The second points down,
// which is why SceneCamera.up is published as its negative.
constinit Vec3 ScreenAxes[2] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
// Non-zero while the matrices belong to the current values: ApplyLevelCamera and the reset clear
// it, SetupLevelCamera sets it.
constinit uint8_t LevelCameraValid = 0;
// Zero means no extra factor, not a flat picture: the perspective setup multiplies by it only when
// it differs from zero.
constinit float aspect_multiplier = 0.0f;

namespace {

constexpr float kDefaultCameraScale = 0.0057f;
constexpr float kDefaultActorScale = 0.15f;
// The floor rotation of ScreenToFloor (-30 degrees), whatever the level's RotXY.
constexpr float kFloorCos = 0.8660254f;
constexpr float kFloorSin = -0.5f;
constexpr float kFloorStretch = 1.4121f;
constexpr float kHalfRoot2 = 0.70710677f;
// A perspective depth nearer the camera plane than this is taken as this, in front.
constexpr float kNearestDepth = 1e-6f;
// Below this a ray counts as parallel to the plane.
constexpr float kParallelRay = 1e-12f;

FloatAdjustable aspectMultiplierTunable("aspect_multiplier", &aspect_multiplier);

// Repeats the initial values of the definitions above, so a changed default has to be changed in
// both places. The tunable aspect_multiplier is not among them and survives the reset.
void ResetLevelView() {
  PerspectiveMode = 0;
  CameraScale = kDefaultCameraScale;
  AspectRatio = 1.0f;
  FrontPlane = BackPlane = RotXY = FieldOfView = CameraRoll = FloorHeight = 0.0f;
  ViewPos = AimPos = ZeroVec3;
  ActorScale = kDefaultActorScale;
  SpeedScale = 1.0f;
  FixedMatrix = FixedMatrixInverse = ExtraViewRotation = IdentityMat3;
  ExtraViewOffset = ZeroVec3;
  ScreenAxes[0] = {1.0f, 0.0f, 0.0f};
  ScreenAxes[1] = {0.0f, 1.0f, 0.0f};
  LevelCameraValid = 0;
}
const StateReset levelViewReset(ResetLayer::kGame, ResetLevelView);

// Matrices are row-major and multiply a column vector, so in a product the rightmost matrix acts
// first.
Vec3 Apply(const Mat3& m, const Vec3& v) {
  return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
          m[6] * v.x + m[7] * v.y + m[8] * v.z};
}
Vec3 Add(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 Sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Scaled(const Vec3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Length(const Vec3& a) { return std::sqrt(Dot(a, a)); }
Mat3 Multiply(const Mat3& a, const Mat3& b) {
  Mat3 r;
  return Mat3Multiply(r, a, b);
}

// Column k of a row-major matrix.
Vec3 Column(const Mat3& m, int k) { return {m[k], m[3 + k], m[6 + k]}; }

// The unit vector, or the fallback when the vector has no usable length.
Vec3 Normalised(const Vec3& v, const Vec3& fallback) {
  float length = Length(v);
  // The negated comparison also sends a NaN length to the fallback.
  if (!(length > 1e-20f) || !std::isfinite(length)) return fallback;
  return Scaled(v, 1.0f / length);
}

// The constant stands in until a display size is set, so the divisions by the screen size never
// meet zero.
int32_t ScreenW() { return ScreenWidth > 0 ? ScreenWidth : kScreenWidth; }
int32_t ScreenH() { return ScreenHeight > 0 ? ScreenHeight : kScreenHeight; }

// The GUI's letterbox bars shorten the camera's clip volume.
float VerticalFactor() {
  // A bar height of 60 gives 180 / 240 = 0.75. Heights of 240 and more are held at 1/240, so the
  // factor stays positive.
  if (gui_panorama == 0) return 1.0f;
  float f = (240.0f - float(gui_panorama_height)) / 240.0f;
  if (!(f < 1.0f)) return 1.0f;
  return f > 1.0f / 240.0f ? f : 1.0f / 240.0f;
}

// F, then Rz(RotXY), then D, then S on the left.
Mat3 FixedProjectionMatrix() {
  // With RotXY 0 the product sends (x, y, z) to x across and 0.707 * (z - y) upwards. A point 10
  // higher thus appears about 7.07 further up the picture, and one with y greater by 10 the same
  // distance further down.
  float c = std::cos(RotXY), s = std::sin(RotXY);
  const Mat3 f = {{1, 0, 0, 0, -1, 0, 0, 0, 1}};
  const Mat3 rz = {{c, -s, 0, s, c, 0, 0, 0, 1}};
  const Mat3 d = {{1, 0, 0, 0, kHalfRoot2, 0, 0, 0, kHalfRoot2}};
  const Mat3 shear = {{1, 0, 0, 0, 1, 1, 0, 0, 1}};
  return Multiply(shear, Multiply(d, Multiply(rz, f)));
}

// The window is measured in picture pixels. On a 640 pixel wide screen zoom 2 gives a half width
// of 160, while zoom 0.5 still gives 320, because the subtraction is never negative: zooming out
// does not widen the view. The lower limit of 1 keeps the window from collapsing at a huge zoom.
void SetupFixedCamera(int32_t w, int32_t h) {
  double zoom = Zoom > 0.0f ? double(Zoom) : 1.0;
  int32_t halfW = w / 2, halfH = h / 2;
  int32_t hx = halfW - std::max(0, halfW - SaturateToInt(halfW / zoom));
  int32_t hy = halfH - std::max(0, halfH - SaturateToInt(halfH / zoom));
  if (hx < 1) hx = 1;
  if (hy < 1) hy = 1;
  SetViewportFrustum({0.0f, 0.0f, FrontPlane}, float(-hx), float(hx), float(-hy), float(hy), 0.0f,
                     2.0f * BackPlane);
  // The camera sits over the middle of the visible part of the picture. Picture y grows downwards
  // and camera y upwards, hence the minus: a 640x480 screen scrolled by (100, 50) gives (420,
  // -290).
  Vec3 position = {float(halfW + TheBitmapEngine.scrollX), -float(halfH + TheBitmapEngine.scrollY),
                   0.0f};
  SetCamera(position, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, 1.0f, VerticalFactor());
  FixedMatrix = FixedProjectionMatrix();
  // The extra view rotation and offset act only in perspective, so an offset left by an earlier
  // perspective setup has to go.
  SceneCamera.offset = ZeroVec3;
}

void SetupPerspectiveCamera(int32_t w, int32_t h) {
  // FieldOfView is a full angle in degrees, and dividing by 360 rather than 180 halves it: 90
  // gives a tangent of 1.
  float t = std::tan(FieldOfView * kPiF / 360.0f);
  // Without a background the screen stands in for it.
  int32_t bgW = TheBitmapEngine.backgroundWidth > 0 ? TheBitmapEngine.backgroundWidth : w;
  int32_t bgH = TheBitmapEngine.backgroundHeight > 0 ? TheBitmapEngine.backgroundHeight : h;
  // Scroll is counted from the position where the screen is centred on the background, so a
  // centred view has offset 0.
  int32_t offX = TheBitmapEngine.scrollX - (bgW - w) / 2;
  int32_t offY = TheBitmapEngine.scrollY - (bgH - h) / 2;
  float a = float(bgH) / float(bgW) * AspectRatio;
  if (aspect_multiplier != 0.0f) a *= aspect_multiplier;
  float zoom = Zoom > 0.0f ? Zoom : 1.0f;
  // The whole background spans the field of view and the screen is a window cut from it. With a
  // background 1280 wide, a screen of 640, t = 1 and zoom 1, the half width is 0.5; scrolling to
  // 640 makes offX 320 and cx -0.5, so the window runs from -1 to 0.
  float cx = -2.0f * float(offX) * t / float(bgW);
  float cy = 2.0f * float(offY) * t / float(bgH);
  float hx = t * (float(w) / float(bgW)) / zoom;
  float hy = t * (float(h) / float(bgH)) / zoom;
  SetFrustum({0.0f, 0.0f, 1.0f}, cx - hx, cx + hx, a * (cy - hy), a * (cy + hy), FrontPlane,
             BackPlane);
  // Coinciding view and aim points look along +z.
  Vec3 d = Normalised(Sub(ViewPos, AimPos), {0.0f, 0.0f, 1.0f});
  Vec3 up = {0.0f, 1.0f, 0.0f};
  // The roll is in degrees and tilts the up vector in the xy plane: 90 turns it to (-1, 0, 0).
  if (CameraRoll != 0.0f) {
    float r = CameraRoll * kPiF / 180.0f;
    up = {-std::sin(r), std::cos(r), 0.0f};
  }
  // The direction runs from the aim point to the view point, so the position passed lies one unit
  // from ViewPos towards AimPos.
  SetCamera(Sub(ViewPos, d), d, up, 1.0f, VerticalFactor());
  // World points are rotated first and then scaled to camera units. The offset is added after
  // that, so it needs the same scale.
  Mat3 scale = {{CameraScale, 0, 0, 0, CameraScale, 0, 0, 0, CameraScale}};
  FixedMatrix = Multiply(scale, ExtraViewRotation);
  SceneCamera.offset = Scaled(ExtraViewOffset, CameraScale);
}

// What the model placement and lighting read of the camera.
void PublishSceneCamera(int32_t w, int32_t h) {
  SceneCamera.view = FixedMatrix;
  SceneCamera.inverseView = FixedMatrixInverse;
  SceneCamera.mirror = 1;
  SceneCamera.perspective = PerspectiveMode;
  SceneCamera.viewportWidth = w;
  SceneCamera.viewportHeight = h;
  SceneCamera.cameraScale = CameraScale;
  SceneCamera.actorScale = ActorScale;
  SceneCamera.right = ScreenAxes[0];
  SceneCamera.up = Scaled(ScreenAxes[1], -1.0f);
}

// The fixed projection's floor mapping, which ApplyLevelCamera and ScreenToFloor share.
void FixedFloorPoint(float* x, float* y, float height) {
  // Inverts the fixed projection for a rotation of -30 degrees. Height is added after the stretch
  // because the projection subtracts z before it shortens y. At height 0, (10, 0) becomes about
  // (8.66, -5).
  float yStretched = *y * kFloorStretch + height;
  float x0 = *x;
  *x = x0 * kFloorCos - yStretched * kFloorSin;
  *y = x0 * kFloorSin + yStretched * kFloorCos;
}

}  // namespace

// Converting an out-of-range or NaN double to an integer is undefined in C++, so the limits are
// tested first. Values in range lose their fraction towards zero: -2.7 becomes -2.
int32_t SaturateToInt(double value) {
  if (value != value) return 0;
  if (value >= double(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  if (value <= double(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  return int32_t(value);
}

void ApplyLevelCamera(const LevelCameraValues& values) {
  // Only the low byte decides, so 256 selects the fixed projection.
  PerspectiveMode = uint8_t(values.perspective & 0xFF) != 0 ? 1 : 0;
  CameraScale = values.cameraScale > 0.0f ? values.cameraScale : kDefaultCameraScale;
  AspectRatio = values.aspectRatio > 0.0f ? values.aspectRatio : 1.0f;
  FrontPlane = values.frontPlane;
  BackPlane = values.backPlane;
  RotXY = values.rotxy;
  ViewPos = values.view;
  AimPos = values.aim;
  FieldOfView = values.angle;
  CameraRoll = values.camBan;
  // Turns camera units into world units: 0.57 at a scale of 0.0057 is 100. CameraScale must
  // already have its checked, positive value here.
  FloorHeight = values.zLevel / CameraScale;
  ActorScale = values.actorScale > 0.0f ? values.actorScale : kDefaultActorScale;
  SpeedScale = values.speedScale > 0.0f ? values.speedScale : 1.0f;
  ModelVerticalScale = AspectRatio;
  if (PerspectiveMode == 0) {
    float origin[3] = {0.0f, 0.0f, 0.0f}, right[3] = {10.0f, 0.0f, 0.0f},
          down[3] = {0.0f, 10.0f, 0.0f};
    // Maps the picture's origin and the points 10 right and 10 down of it to the floor. The
    // differences, normalised, are about (0.866, -0.5) and (0.5, 0.866).
    for (float* p : {origin, right, down}) FixedFloorPoint(&p[0], &p[1], 0.0f);
    Vec3 o = {origin[0], origin[1], 0.0f};
    ScreenAxes[0] = Normalised(Sub({right[0], right[1], 0.0f}, o), {1.0f, 0.0f, 0.0f});
    ScreenAxes[1] = Normalised(Sub({down[0], down[1], 0.0f}, o), {0.0f, 1.0f, 0.0f});
  }
  SceneCamera.perspective = PerspectiveMode;
  SceneCamera.cameraScale = CameraScale;
  SceneCamera.actorScale = ActorScale;
  SceneCamera.right = ScreenAxes[0];
  SceneCamera.up = Scaled(ScreenAxes[1], -1.0f);
  // The matrices still describe the previous values until SetupLevelCamera runs.
  LevelCameraValid = 0;
}

// ChangeLevel calls this after loading the background, whose size the perspective window is
// measured against.
void SetupLevelCamera() {
  int32_t w = ScreenW(), h = ScreenH();
  if (PerspectiveMode == 0)
    SetupFixedCamera(w, h);
  else
    SetupPerspectiveCamera(w, h);
  LevelCameraValid = 1;
  // Must follow the camera setup, which writes FixedMatrix, and precede the publishing, which
  // copies the inverse.
  InvertMat3(FixedMatrixInverse, FixedMatrix);
  PublishSceneCamera(w, h);
  ResetTransforms();
}

// Takes effect at the next SetupLevelCamera; until then FixedMatrix and SceneCamera.offset keep
// the old transform.
void ResetExtraViewTransform() {
  ExtraViewRotation = IdentityMat3;
  ExtraViewOffset = ZeroVec3;
}

SoundViewPoint LevelSoundView(const Vec3& point) {
  SoundViewPoint view{};
  ProjectToScreen(point, &view.x, &view.y);
  view.scrollX = float(TheBitmapEngine.scrollX);
  view.scrollY = float(TheBitmapEngine.scrollY);
  return view;
}

// The result is in level picture coordinates, with y downwards and the scroll not taken off;
// LevelToScreen leads on to screen pixels.
void ProjectToScreen(const Vec3& point, float* x, float* y) {
  if (PerspectiveMode == 0) {
    *x = FixedMatrix[0] * point.x + FixedMatrix[1] * point.y + FixedMatrix[2] * point.z;
    *y = -(FixedMatrix[3] * point.x + FixedMatrix[4] * point.y + FixedMatrix[5] * point.z);
    return;
  }
  Vec3 v = Apply(FixedMatrix, point);
  const Mat3* view = nullptr;
  const Vec3* translation = nullptr;
  GetViewMatrix(&view, &translation);
  Vec3 q = Add(Apply(*view, v), *translation);
  float zoom = Zoom > 0.0f ? Zoom : 1.0f;
  // Points in front have negative depth. With zoom 1 and a 640 wide view, q.x = 1 at depth -2
  // gives w = 0.5 and x = 320 * 1.5 = 480 plus the scroll.
  float depth = q.z * zoom;
  if (!(std::fabs(depth) >= kNearestDepth)) depth = -kNearestDepth;
  float w = -1.0f / depth;
  *x = float(TheBitmapEngine.viewWidth) * 0.5f * (w * q.x + 1.0f) + float(TheBitmapEngine.scrollX);
  *y =
      float(TheBitmapEngine.viewHeight) * 0.5f * (-w * q.y + 1.0f) + float(TheBitmapEngine.scrollY);
}

// Zoom acts about the screen's centre. On a 640 wide screen at zoom 2 and scroll 100, x = 480
// becomes 160 / 2 + 320 + 100 = 500, and LevelToScreen takes 500 back to 480. Dropped fractions
// can make a round trip inexact.
void ScreenToLevel(int32_t* x, int32_t* y) {
  double zoom = Zoom > 0.0f ? double(Zoom) : 1.0;
  int32_t halfW = ScreenW() / 2, halfH = ScreenH() / 2;
  *x = SaturateToInt((double(*x) - halfW) / zoom + halfW + TheBitmapEngine.scrollX);
  *y = SaturateToInt((double(*y) - halfH) / zoom + halfH + TheBitmapEngine.scrollY);
}

void LevelToScreen(int32_t* x, int32_t* y) {
  double zoom = Zoom > 0.0f ? double(Zoom) : 1.0;
  int32_t halfW = ScreenW() / 2, halfH = ScreenH() / 2;
  *x = SaturateToInt(halfW + (double(*x) - (double(halfW) + TheBitmapEngine.scrollX)) * zoom);
  *y = SaturateToInt(halfH + (double(*y) - (double(halfH) + TheBitmapEngine.scrollY)) * zoom);
}

// Despite the name, x and y come in as level picture coordinates, the kind ProjectToScreen
// returns.
void ScreenToFloor(float* x, float* y, float* z, float height) {
  if (PerspectiveMode == 0) {
    FixedFloorPoint(x, y, height);
    *z = height;
    return;
  }
  int32_t sx = SaturateToInt(*x), sy = SaturateToInt(*y);
  // The ray below starts from a screen pixel, so scroll and zoom have to be applied first.
  LevelToScreen(&sx, &sy);
  Vec3 point;
  ScreenToWorldAtHeight(&point, sx, sy, height);
  *x = point.x;
  *y = point.y;
  *z = point.z;
}

void ScreenToWorldAtHeight(Vec3* out, int32_t x, int32_t y, float height) {
  // The plane holds the points where n·p + d = 0, so d is the negated height.
  const float plane[4] = {0.0f, 0.0f, 1.0f, -height};
  RayPlaneIntersect(out, x, y, plane);
}

// The ray's ends come from the camera (canonical to the pipeline's world), then through the
// inverse of the level's placement at the origin (FixedMatrix with the view offset) into world
// coordinates. The pipeline's model transform is left alone, so a call between an object's
// placement and its drawing changes nothing.
void RayPlaneIntersect(Vec3* out, int32_t x, int32_t y, const float plane[4]) {
  const Mat3* camera = nullptr;
  const Vec3* eye = nullptr;
  GetCameraMatrix(&camera, &eye);
  Vec3 c0 = Column(*camera, 0), c1 = Column(*camera, 1), c2 = Column(*camera, 2);
  // Pixels map to -1..1 with y turned upwards: on a 640x480 screen (320, 240) gives (0, 0) and the
  // top row gives ny = 1.
  float nx = 2.0f * float(x) / float(ScreenW()) - 1.0f;
  float ny = 1.0f - 2.0f * float(y) / float(ScreenH());
  Vec3 across = Add(Scaled(c0, nx), Scaled(c1, ny));
  Vec3 p0, p1;
  // Fixed projection rays are parallel, each starting at its own pixel's point; perspective rays
  // all start at the eye and spread out.
  if (PerspectiveMode == 0) {
    p0 = Add(*eye, across);
    p1 = Sub(p0, c2);
  } else {
    p0 = *eye;
    p1 = Sub(Add(*eye, across), c2);
  }
  // Placement is M * q + offset, so undoing it gives inverse(M) * p - inverse(M) * offset; t is
  // that second term.
  Vec3 t = Scaled(Apply(FixedMatrixInverse, SceneCamera.offset), -1.0f);
  Vec3 q0 = Add(Apply(FixedMatrixInverse, p0), t);
  Vec3 q1 = Add(Apply(FixedMatrixInverse, p1), t);
  Vec3 n = {plane[0], plane[1], plane[2]};
  // For the plane z = 0 with q0 at height 10 and q1 at 8, the denominator is 2 and s is 10, so the
  // hit lies 5 ray lengths along. The factor is not limited, so a plane behind the start gives a
  // point behind it.
  float denominator = Dot(n, q0) - Dot(n, q1);
  float s = Dot(n, q0) + plane[3];
  // A ray parallel to the plane, or a NaN, yields the ray's start; the caller gets no sign that
  // there was no hit.
  if (!(std::fabs(denominator) > kParallelRay) || !std::isfinite(s / denominator)) {
    *out = q0;
    return;
  }
  *out = Add(q0, Scaled(Sub(q1, q0), s / denominator));
}

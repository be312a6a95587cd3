// Projections, the camera and the clip volume, and the matrix inversion they share with the
// model transforms.
#include <cmath>
#include <utility>

#include "renderapi/block_mesh.h"
#include "renderapi/pipeline.h"
#include "renderapi/pipeline_math.h"

namespace {

float& At(Mat3& m, int32_t row, int32_t column) { return m[3 * row + column]; }

void SwapRows(Mat3& m, int32_t i, int32_t j) {
  for (int32_t c = 0; c < 3; ++c) std::swap(At(m, i, c), At(m, j, c));
}

// The first row from i down whose column-i entry exceeds the threshold, or -1.
int32_t FindPivot(Mat3& a, int32_t i, double threshold) {
  for (int32_t j = i; j < 3; ++j)
    if (std::fabs(double(At(a, j, i))) > threshold) return j;
  return -1;
}

Mat3 Diagonal(float x, float y, float z) { return {{x, 0, 0, 0, y, 0, 0, 0, z}}; }

void StoreProjection(const Mat3& shear, const Vec3& offset, const Mat3& scale) {
  Pipeline.projection = {Product(scale, shear), Apply(scale, offset)};
}

// The view reset both projections end with.
void ResetView() { SetCamera(ZeroVec3, {0, 0, 1}, {0, 1, 0}, 1, 1); }

// The unit forward axis; a zero or non-finite direction looks along +z.
Vec3 ForwardAxis(const Vec3& direction) {
  float length = Length(direction);
  if (!(length > 0.0f) || !std::isfinite(length)) return {0, 0, 1};
  return (1.0f / length) * direction;
}

// The unit right axis up x F; an up (nearly) parallel to F, zero or not finite is replaced by
// the world axis least aligned with F.
Vec3 RightAxis(const Vec3& up, const Vec3& forward) {
  Vec3 right = Cross(up, forward);
  float length = Length(right);
  if (length > 1e-6f * Length(up) && std::isfinite(length)) return (1.0f / length) * right;
  const Vec3 axes[3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
  const Vec3* best = &axes[0];
  for (const Vec3& axis : axes)
    if (std::fabs(Dot(axis, forward)) < std::fabs(Dot(*best, forward))) best = &axis;
  right = Cross(*best, forward);
  return (1.0f / Length(right)) * right;
}

// The near face: a pyramid's for a perspective projection (with the near plane at least
// kNearClipDepth in front of the eye), the box's at z = 0 for a parallel one.
void StoreClipCorners(float a, float b) {
  float z0 = 0.0f;
  float nearA = a, nearB = b;
  if (Pipeline.backFaceReference == BackFaceReference::kEyePoint) {
    z0 = float(Pipeline.perspectiveZMin);
    if (!(z0 < -kNearClipDepth)) z0 = -kNearClipDepth;
    nearA = a * -z0;
    nearB = b * -z0;
  }
  const Vec3 canonical[8] = {{-nearA, nearB, z0},  {nearA, nearB, z0}, {nearA, -nearB, z0},
                             {-nearA, -nearB, z0}, {-a, b, -1},        {a, b, -1},
                             {a, -b, -1},          {-a, -b, -1}};
  for (int32_t k = 0; k < 8; ++k)
    Pipeline.corners[k] =
        Apply(Pipeline.canonicalToWorld, Pipeline.canonicalToWorldTranslation, canonical[k]);
}

}  // namespace

Mat3& InvertMat3(Mat3& out, const Mat3& m) {
  Mat3 a = m;
  Mat3 inverse = IdentityMat3;
  for (int32_t i = 0; i < 3; ++i) {
    int32_t j = FindPivot(a, i, 0.001);
    if (j < 0) j = FindPivot(a, i, 1e-7);
    if (j < 0) {
      out = Diagonal(0.001f, 0.001f, 0.001f);
      return out;
    }
    SwapRows(a, i, j);
    SwapRows(inverse, i, j);
    float r = 1.0f / At(a, i, i);
    for (int32_t c = 0; c < 3; ++c) {
      At(a, i, c) *= r;
      At(inverse, i, c) *= r;
    }
    for (int32_t row = 0; row < 3; ++row) {
      if (row == i) continue;
      float f = At(a, row, i);
      for (int32_t c = 0; c < 3; ++c) {
        At(a, row, c) -= f * At(a, i, c);
        At(inverse, row, c) -= f * At(inverse, i, c);
      }
    }
  }
  out = inverse;
  return out;
}

void SetFrustum(const Vec3& e, float left, float right, float bottom, float top, float front,
                float back) {
  Mat3 shear = IdentityMat3;
  At(shear, 0, 2) = ((left + right) / 2 - e.x) / -e.z;
  At(shear, 1, 2) = ((bottom + top) / 2 - e.y) / -e.z;
  Vec3 offset = Apply(shear, -e);
  float depth = back - e.z;
  Mat3 scale = Diagonal(-2 * e.z / ((right - left) * depth), -2 * e.z / ((top - bottom) * depth),
                        -1 / depth);
  StoreProjection(shear, offset, scale);
  Pipeline.perspectiveZMin = double((e.z - front) / depth);
  Pipeline.backFaceReference = BackFaceReference::kEyePoint;
  Pipeline.backFaceTest = BackFaceTestPerspective;
  ResetView();
}

void SetViewportFrustum(const Vec3& e, float left, float right, float bottom, float top,
                        float front, float back) {
  float centreX = (left + right) / 2, centreY = (bottom + top) / 2;
  Mat3 shear = IdentityMat3;
  At(shear, 0, 2) = (e.x - centreX) / e.z;
  At(shear, 1, 2) = (e.y - centreY) / e.z;
  Vec3 offset = Apply(shear, -e) - Vec3{centreX, centreY, front};
  Mat3 scale = Diagonal(2 / (right - left), 2 / (top - bottom), 1 / (front - back));
  StoreProjection(shear, offset, scale);
  Pipeline.perspectiveZMin = 0.0;
  Pipeline.backFaceReference = BackFaceReference::kViewDirection;
  Pipeline.backFaceTest = BackFaceTestParallel;
  ResetView();
}

void SetCamera(const Vec3& eye, const Vec3& direction, const Vec3& up, float a, float b) {
  PipelineState& s = Pipeline;
  Vec3 forward = ForwardAxis(direction);
  Vec3 right = RightAxis(up, forward);
  Vec3 upAxis = Cross(forward, right);
  s.view = {
      {right.x, right.y, right.z, upAxis.x, upAxis.y, upAxis.z, forward.x, forward.y, forward.z}};
  s.viewTranslation = -Apply(s.view, eye);
  const ProjectionMatrix& c = s.projection;
  s.worldToCanonical = Product(c.matrix, s.view);
  s.worldToCanonicalTranslation = Apply(c.matrix, c.translation, s.viewTranslation);
  InvertMat3(s.canonicalToWorld, s.worldToCanonical);
  s.canonicalToWorldTranslation = -Apply(s.canonicalToWorld, s.worldToCanonicalTranslation);
  s.cameraOrigin = s.canonicalToWorldTranslation;
  s.perspective = float(s.perspectiveZMin) < 0.0f ? 1 : 0;
  StoreClipCorners(a, b);
  s.eye = eye;
  s.lookAt = eye + direction;
  s.dirty = 1;
}

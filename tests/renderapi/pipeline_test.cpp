// The camera, projections, clip volume and transform stack, numerically and without a display.
#include "renderapi/pipeline.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/rdzen/sterta.h"
#include "renderapi/block_mesh.h"
#include "tests/renderapi/pipeline_fixture.h"

namespace {

constexpr float kEps = 1e-5f;

// Computes m * v + t with the matrix stored row by row, so m[0] to m[2] produce x.
Vec3 Apply(const Mat3& m, const Vec3& t, const Vec3& v) {
  return {m[0] * v.x + m[1] * v.y + m[2] * v.z + t.x, m[3] * v.x + m[4] * v.y + m[5] * v.z + t.y,
          m[6] * v.x + m[7] * v.y + m[8] * v.z + t.z};
}

// The view matrix fetched here already includes the projection, which is why the result is in
// canonical space and not merely in camera axes.
Vec3 WorldToCanonical(const Vec3& p) {
  const Mat3* m;
  const Vec3* t;
  GetViewMatrix(&m, &t);
  return Apply(*m, *t, p);
}

Vec3 CanonicalToWorld(const Vec3& p) {
  const Mat3* m;
  const Vec3* t;
  GetCameraMatrix(&m, &t);
  return Apply(*m, *t, p);
}

// An eps of 0 demands equal values, and a NaN in any component fails whatever the eps.
void ExpectVec(const Vec3& actual, const Vec3& expected, float eps, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, eps) << what;
  EXPECT_NEAR(actual.y, expected.y, eps) << what;
  EXPECT_NEAR(actual.z, expected.z, eps) << what;
}

void ExpectMat(const Mat3& actual, const Mat3& expected, float eps, const char* what) {
  for (int32_t i = 0; i < 9; ++i)
    EXPECT_NEAR(actual[i], expected[i], eps) << what << " [" << i << "]";
}

// The clip-volume corners in canonical space.
Vec3 CanonicalCorner(int32_t k) { return WorldToCanonical(Pipeline.corners[k]); }

// The axis may have any length except zero, which would divide by zero and fill the matrix with
// NaN.
Mat3 Rotation(Vec3 axis, float angle) {
  float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
  Mat3 m;
  Mat3FromAxisAngle(m, {axis.x / length, axis.y / length, axis.z / length}, angle);
  return m;
}

// Positive on the inner side of a plane when the mirror count is even.
float Value(const ClipPlane& p, const Vec3& v) { return PlaneValue(p, v.x, v.y, v.z); }

TEST(Pipeline, StartsWithTheIdentityCamera) {
  // The first pass reads the state before this test has initialised anything, so no earlier code
  // may have moved the camera. The second pass requires InitPipeline to arrive at the same state.
  for (bool initialised : {false, true}) {
    if (initialised) InitPipeline(256);
    const Mat3* m;
    const Vec3* t;
    GetViewMatrix(&m, &t);
    ExpectMat(*m, IdentityMat3, 0, "view matrix");
    ExpectVec(*t, ZeroVec3, 0, "view translation");
    EXPECT_EQ(PerspectiveZMin(), 1.0);
    EXPECT_EQ(Pipeline.perspective, 0);
    EXPECT_EQ(TransformStackDepth(), 1);
    // The far face of the box; the near face of a pyramid just in front of the eye, since the
    // back-face reference (the eye) makes the emitters divide by depth.
    const float n = kNearClipDepth;
    const Vec3 expected[8] = {{-n, n, -n}, {n, n, -n}, {n, -n, -n}, {-n, -n, -n},
                              {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}};
    for (int32_t k = 0; k < 8; ++k) ExpectVec(Pipeline.corners[k], expected[k], kEps, "corner");
  }
}

TEST(Pipeline, InitPipelineAllocatesThePools) {
  InitPipeline(256);
  // 256 blocks of four vertices each.
  EXPECT_EQ(PoolFreeVertices(), 1024);
  EXPECT_EQ(Pipeline.planeTree.freeCount, 2048);
  // The pool's list runs through every handle in address order.
  VertexHandle previous = TakePoolVertex();
  // Starts at 1 because one handle is already taken; after the loop all 1024 are gone, which the
  // empty-pool check below relies on.
  for (int32_t i = 1; i < 1024; ++i) {
    VertexHandle h = TakePoolVertex();
    ASSERT_GT(h, previous);
    ASSERT_TRUE(IsPoolVertex(h));
    previous = h;
  }
  EXPECT_EQ(TakePoolVertex(), VertexHandle(0)) << "an empty pool gives nothing";
  // Initialising again replaces the drained pool, here with one of no blocks.
  InitPipeline(0);
  EXPECT_EQ(PoolFreeVertices(), 0);
  EXPECT_EQ(TakePoolVertex(), VertexHandle(0));
  // Read after InitPipeline(0), so that shutdown has no vertex pool to release and the count falls
  // by the clipper's two blocks alone.
  int64_t live = Sterta::aktlb;
  ShutdownPipeline();
  EXPECT_EQ(Sterta::aktlb, live - 2) << "the plane clipper's two blocks (no pool of 0 blocks)";
}

TEST(Pipeline, MenuFrustumIsATruncatedPyramid) {
  UseMenuPerspective();
  // The eye is at z = 800, the front plane 500 away and the back plane 1100 away, so the front
  // depth is -500 / 1100 = -5/11.
  EXPECT_EQ(PerspectiveZMin(), double(-5.0f / 11.0f));
  EXPECT_EQ(Pipeline.perspective, 1);
  ExpectVec(Pipeline.cameraOrigin, {0, 0, 800}, 1e-3f, "the reference point is the origin");
  const float z0 = -5.0f / 11.0f;
  for (int32_t k = 0; k < 4; ++k) {
    Vec3 c = CanonicalCorner(k);
    EXPECT_NEAR(c.z, z0, kEps);
    // The sides of the canonical pyramid have slope 1, so a corner's |x| and |y| equal its depth.
    EXPECT_NEAR(std::fabs(c.x), 5.0f / 11.0f, kEps);
    EXPECT_NEAR(std::fabs(c.y), 5.0f / 11.0f, kEps);
  }
  // The planes of the model: front at z = 300 maps to PerspectiveZMin, back to -1, the eye's
  // plane to 0, and the window's edge at z = 0 projects to the edge of the screen.
  EXPECT_NEAR(WorldToCanonical({0, 0, 300}).z, z0, kEps);
  EXPECT_NEAR(WorldToCanonical({0, 0, -300}).z, -1.0f, kEps);
  EXPECT_NEAR(WorldToCanonical({0, 0, 800}).z, 0.0f, kEps);
  // At z = 0 the depth is 800 / 1100 = 8/11 and x is also 8/11, so dividing by the depth gives 1,
  // the screen's edge.
  Vec3 edge = WorldToCanonical({320, 240, 0});
  EXPECT_NEAR(edge.x / -edge.z, 1.0f, kEps);
  EXPECT_NEAR(edge.y / -edge.z, 1.0f, kEps);
  // The window widens with distance from the eye: at the back plane its half size is 320 * 1100 /
  // 800 = 440 by 240 * 1100 / 800 = 330.
  Vec3 back = WorldToCanonical({440, 330, -300});
  EXPECT_NEAR(back.x, 1.0f, kEps);
  EXPECT_NEAR(back.y, 1.0f, kEps);
}

TEST(Pipeline, LevelFrustumClipsInFrontOfTheEye) {
  UseLevelPerspective();
  // From the eye at z = 1 the back plane is 601 in front and the front plane 599 behind, so the
  // ratio comes out positive.
  EXPECT_EQ(PerspectiveZMin(), double(599.0f / 601.0f));
  EXPECT_EQ(Pipeline.perspective, 0) << "the front plane lies behind the reference point";
  // A box's near face would sit on the eye's plane (depth 0); the near plane is moved in front.
  for (int32_t k = 0; k < 4; ++k) {
    Vec3 c = CanonicalCorner(k);
    EXPECT_NEAR(c.z, -kNearClipDepth, 1e-6f);
    // The near face has shrunk with its depth, as in a pyramid whose tip is the eye; a box would
    // have kept 1 here.
    EXPECT_NEAR(std::fabs(c.x), kNearClipDepth, 1e-6f);
  }
  for (int32_t k = 4; k < 8; ++k) EXPECT_NEAR(CanonicalCorner(k).z, -1.0f, kEps);
}

TEST(Pipeline, CentredWindowsHaveNoShear) {
  struct Case {
    bool perspective;
    float left, right;
    bool sheared;
  };
  // Shear appears when the window's centre is off the axis: -100 to 300 is centred on 100. The
  // vertical range stays -240 to 240, so m[5] must remain 0 in each case.
  const Case cases[] = {
      {true, -320, 320, false},
      {false, -320, 320, false},
      {true, -100, 300, true},
      {false, -100, 300, true},
  };
  for (const Case& c : cases) {
    if (c.perspective)
      SetFrustum({0, 0, 800}, c.left, c.right, -240, 240, 300, -300);
    else
      SetViewportFrustum({0, 0, 600}, c.left, c.right, -240, 240, 0, -1200);
    const Mat3& m = Pipeline.projection.matrix;
    EXPECT_EQ(m[2] != 0, c.sheared) << c.perspective << " " << c.left;
    EXPECT_EQ(m[5], 0) << c.perspective;
  }
}

TEST(Pipeline, ViewportFrustumMapsTheDepthRange) {
  // The level's fixed projection: reference (0, 0, F), front 0, back 2B with F = 600, B = -600.
  SetViewportFrustum({0, 0, 600}, -320, 320, -240, 240, 0, -1200);
  // Front 0 and back -1200 count from the reference at z = 600, so world z = 600 maps to 0 and z =
  // -600 to -1.
  EXPECT_EQ(PerspectiveZMin(), 0.0);
  EXPECT_EQ(Pipeline.perspective, 0);
  EXPECT_EQ(Pipeline.backFaceReference, BackFaceReference::kViewDirection);
  ExpectVec(WorldToCanonical({320, 240, 600}), {1, 1, 0}, kEps, "front corner");
  ExpectVec(WorldToCanonical({-320, -240, -600}), {-1, -1, -1}, kEps, "back corner");
  const Vec3 box[8] = {{-1, 1, 0},  {1, 1, 0},  {1, -1, 0},  {-1, -1, 0},
                       {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}};
  for (int32_t k = 0; k < 8; ++k) ExpectVec(CanonicalCorner(k), box[k], kEps, "box corner");
}

// The canonical planes, all facing inward, with the mirror negation.
TEST(Pipeline, CanonicalPlanesFaceInward) {
  // A plane's value is a*x + b*y + c*z + d, in the order front, +x, -x, +y, -y, back. For {-1, 0,
  // 0, 1} a point at x = 0.5 gives 0.5, inside, and one at x = 1.5 gives -0.5, outside.
  struct Case {
    float a, b;
    ClipPlane expected[kClipPlaneCount];
  };
  const Case cases[] = {
      {1,
       1,
       {{0, 0, -1, 0}, {-1, 0, 0, 1}, {1, 0, 0, 1}, {0, -1, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}}},
      {0.5f,
       0.25f,
       {{0, 0, -1, 0},
        {-1, 0, 0, 0.5f},
        {1, 0, 0, 0.5f},
        {0, -1, 0, 0.25f},
        {0, 1, 0, 0.25f},
        {0, 0, 1, 1}}},
  };
  for (const Case& c : cases)
    for (int32_t mirror : {0, 1}) {
      UseIdentityCanonical(c.a, c.b);
      // With an identity model and camera, model space and canonical space coincide, so the
      // model-space planes can be compared with canonical ones directly.
      SetModelTransform(IdentityMat3, ZeroVec3, mirror);
      // The setters only mark the state dirty; the planes are not current until this call.
      UpdatePipeline();
      float sign = mirror ? -1.0f : 1.0f;
      for (int32_t p = 0; p < kClipPlaneCount; ++p) {
        const ClipPlane& got = Pipeline.planes[p];
        const ClipPlane& want = c.expected[p];
        EXPECT_NEAR(got.a, sign * want.a, kEps) << "plane " << p << " mirror " << mirror;
        EXPECT_NEAR(got.b, sign * want.b, kEps) << "plane " << p << " mirror " << mirror;
        EXPECT_NEAR(got.c, sign * want.c, kEps) << "plane " << p << " mirror " << mirror;
        EXPECT_NEAR(got.d, sign * want.d, kEps) << "plane " << p << " mirror " << mirror;
      }
    }
}

// For any camera and model transform, a point inside the volume is inside all six planes and a
// point beyond one face is outside that plane only; a mirroring model transform with an odd
// mirror count keeps this.
TEST(Pipeline, ModelSpacePlanesBoundTheVolume) {
  struct Case {
    const char* name;
    void (*projection)();
    Mat3 model;
    int32_t mirror;
  };
  Mat3 turned = Rotation({1, 2, 0.5f}, 0.7f);
  Mat3 mirrored = turned;
  // Negates the first column, which flips the handedness. Such a matrix has to be paired with
  // mirror count 1, whose negation turns the planes inward again.
  for (int32_t i = 0; i < 3; ++i) mirrored[3 * i] = -mirrored[3 * i];  // x scaled by -1
  Mat3 scaled = turned;
  Mat3Scale(scaled, 3.0f);
  const Case cases[] = {
      {"menu", UseMenuPerspective, turned, 0},
      {"menu mirrored", UseMenuPerspective, mirrored, 1},
      {"level", UseLevelPerspective, scaled, 0},
      {"parallel",
       [] {
         SetViewportFrustum({0, 0, 600}, -320, 320, -240, 240, 0, -1200);
       },
       turned, 0},
      {"parallel mirrored",
       [] {
         SetViewportFrustum({0, 0, 600}, -320, 320, -240, 240, 0, -1200);
       },
       mirrored, 1},
  };
  for (const Case& c : cases) {
    c.projection();
    // The last two arguments narrow the volume to 0.9 and 0.8 of its half width and height, so the
    // test points below must use the same factors.
    SetCamera({30, -20, 50}, {0.2f, 0.1f, 1}, {0, 1, 0}, 0.9f, 0.8f);
    SetModelTransform(c.model, {10, 20, -30}, c.mirror);
    UpdatePipeline();
    const Mat3* inverse;
    const Vec3* inverseT;
    GetInverseModelTransform(&inverse, &inverseT);
    // Goes backwards through the chain, canonical to world and then world to model, because
    // PointOutcode and the planes take model-space points.
    auto modelPoint = [&](const Vec3& canonical) {
      return Apply(*inverse, *inverseT, CanonicalToWorld(canonical));
    };
    // The menu gives -5/11, but the level's front depth is positive, so the minimum picks the near
    // plane moved in front of the eye. A parallel volume starts at 0.
    float nearZ = float(std::fmin(PerspectiveZMin(), -kNearClipDepth));
    if (Pipeline.backFaceReference == BackFaceReference::kViewDirection) nearZ = 0;
    float midZ = (nearZ - 1) / 2;
    bool pyramid = Pipeline.backFaceReference == BackFaceReference::kEyePoint;
    // A pyramid's cross-section grows with depth: for the menu midZ is -8/11, so halfX is 0.9 *
    // 8/11, about 0.65. A parallel volume keeps 0.9 throughout.
    float halfX = 0.9f * (pyramid ? -midZ : 1), halfY = 0.8f * (pyramid ? -midZ : 1);
    Vec3 centre = modelPoint({0, 0, midZ});
    for (int32_t p = 0; p < kClipPlaneCount; ++p)
      EXPECT_GT(Value(Pipeline.planes[p], centre), 0) << c.name << " plane " << p;
    // Each point leaves through a single face. For the front of a pyramid that is halfway between
    // the eye and the near plane, on the axis, where the side planes still count it as inside.
    const Vec3 beyond[kClipPlaneCount] = {{0, 0, pyramid ? nearZ / 2 : 0.05f},
                                          {1.1f * halfX, 0, midZ},
                                          {-1.1f * halfX, 0, midZ},
                                          {0, 1.1f * halfY, midZ},
                                          {0, -1.1f * halfY, midZ},
                                          {0, 0, -1.05f}};
    for (int32_t face = 0; face < kClipPlaneCount; ++face) {
      Vec3 p = modelPoint(beyond[face]);
      // Comparing the whole code, not just one bit, also proves that the other five planes accept
      // the point.
      EXPECT_EQ(PointOutcode(p.x, p.y, p.z), 1u << face) << c.name << " beyond face " << face;
    }
  }
}

TEST(Pipeline, MirrorCountNegatesThePlanes) {
  UseMenuPerspective();
  Mat3 turned = Rotation({0, 1, 0}, 0.4f);
  SetModelTransform(turned, {5, 0, 0}, 0);
  UpdatePipeline();
  ClipPlane plain[kClipPlaneCount];
  // Copied now because the second UpdatePipeline overwrites the planes in place.
  for (int32_t p = 0; p < kClipPlaneCount; ++p) plain[p] = Pipeline.planes[p];
  SetModelTransform(turned, {5, 0, 0}, 1);
  UpdatePipeline();
  for (int32_t p = 0; p < kClipPlaneCount; ++p) {
    // Exact comparison is right here: the matrix is the same, so only the sign may change.
    EXPECT_EQ(Pipeline.planes[p].a, -plain[p].a);
    EXPECT_EQ(Pipeline.planes[p].b, -plain[p].b);
    EXPECT_EQ(Pipeline.planes[p].c, -plain[p].c);
    EXPECT_EQ(Pipeline.planes[p].d, -plain[p].d);
  }
}

TEST(Pipeline, CameraDirectionLengthOnlyMovesTheLookAtPoint) {
  UseMenuPerspective();
  SetCamera({1, 2, 3}, {0, 0.5f, 2}, {0, 1, 0}, 1, 1);
  Mat3 view = Pipeline.view;
  // The same direction ten times as long. The view matrix must not notice, while the look-at point
  // is eye plus direction: (1, 2 + 5, 3 + 20).
  SetCamera({1, 2, 3}, {0, 5, 20}, {0, 1, 0}, 1, 1);
  ExpectMat(Pipeline.view, view, 1e-6f, "view");
  ExpectVec(Pipeline.lookAt, {1, 7, 23}, 0, "look-at point");
  ExpectVec(Pipeline.eye, {1, 2, 3}, 0, "eye");
}

// A direction parallel to up, or without length, still gives an orthonormal right-handed basis.
TEST(Pipeline, DegenerateCameraKeepsADefinedBasis) {
  struct Case {
    Vec3 direction, up, forward;
  };
  // Covers up parallel and opposite to the direction, up of zero length, a zero direction, which
  // falls back to +z, and a NaN in up.
  const Case cases[] = {
      {{0, 5, 0}, {0, 1, 0}, {0, 1, 0}},   {{0, -1, 0}, {0, 1, 0}, {0, -1, 0}},
      {{1, 0, 0}, {0, 0, 0}, {1, 0, 0}},   {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 0, 2}, {0, 0, -3}, {0, 0, 1}},  {{1, 1, 1}, {2, 2, 2}, {0.57735f, 0.57735f, 0.57735f}},
      {{0, 0, 1}, {NAN, 0, 0}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    UseMenuPerspective();
    SetCamera({0, 0, 0}, c.direction, c.up, 1, 1);
    const Mat3& v = Pipeline.view;
    for (int32_t i = 0; i < 9; ++i) ASSERT_TRUE(std::isfinite(v[i])) << i;
    Mat3 product;
    Mat3 vt = v;
    Mat3Transpose(vt);
    // A matrix times its own transpose is the identity only if its rows have unit length and are
    // perpendicular.
    Mat3Multiply(product, v, vt);
    ExpectMat(product, IdentityMat3, 1e-5f, "orthonormal");
    ExpectVec({v[6], v[7], v[8]}, c.forward, 1e-5f, "forward");
    // The product above would also accept a mirrored basis; a determinant of +1 rules that out.
    float det = v[0] * (v[4] * v[8] - v[5] * v[7]) - v[1] * (v[3] * v[8] - v[5] * v[6]) +
                v[2] * (v[3] * v[7] - v[4] * v[6]);
    EXPECT_NEAR(det, 1.0f, 1e-5f) << "right-handed";
    // One sum is enough, since a NaN or an infinity in any component leaves the total not finite.
    for (const Vec3& corner : Pipeline.corners)
      ASSERT_TRUE(std::isfinite(corner.x + corner.y + corner.z));
  }
}

TEST(Pipeline, InversionFollowsItsPivotRule) {
  struct Case {
    const char* name;
    Mat3 m;
  };
  const Case cases[] = {
      {"rotation and scale", {{0, -2, 0, 2, 0, 0, 0, 0, 0.5f}}},
      {"small first pivot", {{0.0005f, 1, 0, 1, 0, 0, 0, 0, 1}}},
      {"only tiny pivots", {{1e-5f, 0, 0, 0, 1e-5f, 0, 0, 0, 1e-5f}}},
      {"general", {{3, 1, -2, 0.5f, 4, 1, -1, 2, 5}}},
  };
  for (const Case& c : cases) {
    Mat3 inverse, product;
    InvertMat3(inverse, c.m);
    Mat3Multiply(product, c.m, inverse);
    ExpectMat(product, IdentityMat3, 1e-4f, c.name);
  }
  // No pivot above 1e-7 in some column: 0.001 x identity, whatever came before.
  const Mat3 singular[] = {{{1, 0, 0, 2, 0, 0, 3, 0, 1}},
                           {{1, 2, 3, 2, 4, 6, 0, 0, 1}},
                           {{NAN, 0, 0, 0, 1, 0, 0, 0, 1}},
                           {{1e-8f, 0, 0, 0, 1, 0, 0, 0, 1}}};
  // In turn: an empty middle column, a second row twice the first, a NaN pivot and a pivot of
  // 1e-8, below the limit. The zero tolerance shows that the fallback replaces the whole result,
  // with nothing left from steps already done.
  for (const Mat3& m : singular) {
    Mat3 inverse;
    InvertMat3(inverse, m);
    ExpectMat(inverse, {{0.001f, 0, 0, 0, 0.001f, 0, 0, 0, 0.001f}}, 0, "singular");
  }
  // Output and input are the same object, so the inversion must not read elements it has already
  // overwritten. Powers of two make the reciprocals exact.
  Mat3 inPlace = {{2, 0, 0, 0, 4, 0, 0, 0, 8}};
  InvertMat3(inPlace, inPlace);
  ExpectMat(inPlace, {{0.5f, 0, 0, 0, 0.25f, 0, 0, 0, 0.125f}}, 0, "in place");
}

TEST(Pipeline, ModelMatrixWithAZeroColumnGetsTheTinyInverse) {
  // The first column is zero, so the matrix has no inverse and the fallback of 0.001 times the
  // identity applies. The translation still follows the usual rule, minus inverse times t: (1, 2,
  // 3) becomes (-0.001, -0.002, -0.003).
  SetModelTransform({{0, 1, 0, 0, 0, 1, 0, 0, 0}}, {1, 2, 3}, 0);
  const Mat3* inverse;
  const Vec3* t;
  GetInverseModelTransform(&inverse, &t);
  ExpectMat(*inverse, {{0.001f, 0, 0, 0, 0.001f, 0, 0, 0, 0.001f}}, 0, "inverse");
  ExpectVec(*t, {-0.001f, -0.002f, -0.003f}, 1e-9f, "inverse translation");
}

TEST(Pipeline, PushComposesLocalFirstAndPopRestores) {
  Mat3 base = Rotation({0, 0, 1}, 0.5f);
  Mat3 local = Rotation({1, 0, 0}, -0.3f);
  Mat3Scale(local, 2.0f);
  SetModelTransform(base, {1, 2, 3}, 1);
  PushTransform(IdentityMat3, ZeroVec3, 0);
  EXPECT_EQ(TransformStackDepth(), 2);
  ExpectMat(Pipeline.model, base, 0, "identity push");
  PushTransform(local, {4, 5, 6}, 1);
  EXPECT_EQ(TransformStackDepth(), 3);
  // Counts add up through the stack: 1 from the base, 0 and 1 from the two pushes.
  EXPECT_EQ(Pipeline.mirrorCount, 2);
  // p goes to M0 (A p + a) + t0, and the inverse undoes it.
  const Vec3 p = {0.5f, -1, 2};
  const Mat3* m;
  const Vec3* t;
  GetModelTransform(&m, &t);
  // Rotations about different axes and a shift do not commute, so composing in the wrong order
  // would miss this point.
  Vec3 localPoint = Apply(local, {4, 5, 6}, p);
  ExpectVec(Apply(*m, *t, p), Apply(base, {1, 2, 3}, localPoint), 1e-5f, "composed");
  const Mat3* inverse;
  const Vec3* inverseT;
  GetInverseModelTransform(&inverse, &inverseT);
  ExpectVec(Apply(*inverse, *inverseT, Apply(*m, *t, p)), p, 1e-5f, "inverse");
  PopTransform();
  EXPECT_EQ(TransformStackDepth(), 2);
  EXPECT_EQ(Pipeline.mirrorCount, 1) << "the mirror count before the push";
  ExpectMat(Pipeline.model, base, 0, "popped");
  PopTransform();
  EXPECT_EQ(TransformStackDepth(), 1);
  // A pop changes the model transform, so the derived planes and eye are stale until the next
  // update.
  EXPECT_EQ(Pipeline.dirty, 1);
}

TEST(Pipeline, PopAtTheBaseKeepsTheBase) {
  Mat3 base = Rotation({0, 1, 0}, 1.0f);
  SetModelTransform(base, {7, 8, 9}, 1);
  // With only the base on the stack, none of these pops may remove it or alter its transform.
  for (int32_t i = 0; i < 3; ++i) PopTransform();
  EXPECT_EQ(TransformStackDepth(), 1);
  EXPECT_EQ(Pipeline.mirrorCount, 1);
  ExpectMat(Pipeline.model, base, 0, "base");
  ExpectVec(Pipeline.modelTranslation, {7, 8, 9}, 0, "base translation");
}

TEST(Pipeline, PushesBeyondTheStackStayBalanced) {
  SetModelTransform(IdentityMat3, ZeroVec3, 0);
  const Vec3 step = {1, 0, 0};
  // This makes capacity + 2 pushes. The base already fills one level, so capacity - 1 of them fit
  // and the last three overflow.
  for (int32_t i = 1; i < kTransformStackCapacity + 3; ++i) PushTransform(IdentityMat3, step, 0);
  EXPECT_EQ(TransformStackDepth(), kTransformStackCapacity);
  EXPECT_EQ(Pipeline.modelTranslation.x, float(kTransformStackCapacity + 2))
      << "an overflowing push still moves the model";
  // These pops only undo the three overflowing pushes: the depth stays at capacity while the
  // translation drops from capacity + 2 to capacity - 1.
  for (int32_t i = 0; i < 3; ++i) PopTransform();
  EXPECT_EQ(TransformStackDepth(), kTransformStackCapacity);
  EXPECT_EQ(Pipeline.modelTranslation.x, float(kTransformStackCapacity - 1));
  // More pops than there are levels left; the surplus ones reach the base and must do nothing.
  for (int32_t i = 0; i < kTransformStackCapacity + 5; ++i) PopTransform();
  EXPECT_EQ(TransformStackDepth(), 1);
  EXPECT_EQ(Pipeline.modelTranslation.x, 0.0f);
}

TEST(Pipeline, UpdateBringsTheEyeAndTransformIntoModelSpace) {
  UseMenuPerspective();
  Mat3 turned = Rotation({0, 1, 0}, 0.6f);
  SetModelTransform(turned, {0, 0, 100}, 0);
  EXPECT_EQ(Pipeline.dirty, 1);
  UpdatePipeline();
  EXPECT_EQ(Pipeline.dirty, 0);
  // The model-space eye goes back to the reference point.
  ExpectVec(Apply(turned, {0, 0, 100}, Pipeline.modelEye), {0, 0, 800}, 1e-3f, "eye");
  // The emitters' transform equals the getters' composition.
  const Vec3 p = {10, -20, 30};
  Vec3 full = Apply(Pipeline.fullMatrix, Pipeline.fullTranslation, p);
  Vec3 canonical = TransformToCanonical(p);
  // The emitters take depth as a positive number scaled by 0.998, so a z of -0.5 becomes 0.499,
  // while x and y pass through unchanged.
  ExpectVec({full.x, full.y, -0.998f * full.z}, canonical, 1e-5f, "full transform");
  ExpectVec({Batch.transform.t[0], Batch.transform.t[1], Batch.transform.t[2]},
            Pipeline.fullTranslation, 0, "loaded into the render interface");
  EXPECT_EQ(Batch.perspective, 1);

  SetViewportFrustum({0, 0, 600}, -320, 320, -240, 240, 0, -1200);
  SetCamera({0, 0, 0}, {0, 0, 3}, {0, 1, 0}, 1, 1);
  SetModelTransform(turned, {0, 0, 0}, 0);
  UpdatePipeline();
  Mat3 inverse;
  InvertMat3(inverse, turned);
  // A direction is turned by the inverse matrix but never translated, and it keeps the length of 3
  // given to SetCamera.
  ExpectVec(Pipeline.modelViewDirection, Apply(inverse, ZeroVec3, {0, 0, 3}), 1e-5f,
            "view direction, not normalised");
  EXPECT_EQ(Batch.perspective, 0);
}

TEST(Pipeline, EyePlaneValue) {
  UseMenuPerspective();
  ClipPlane plane = {0, 0, 1, -700};
  // The eye is at (0, 0, 800), so the plane gives 800 - 700 = 100. Without a plane the result is
  // exactly 0.
  EXPECT_NEAR(EyePlaneValue(&plane), 100.0f, 1e-2f);
  EXPECT_EQ(EyePlaneValue(nullptr), 0.0f);
}

}  // namespace

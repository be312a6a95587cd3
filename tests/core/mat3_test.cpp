/*
 * Tests the 3x3 matrix functions and the printing of vectors and matrices to the log. A matrix is
 * nine floats stored row by row; the functions write to their first argument and return it, which
 * lets the tests nest calls. Results are compared within 1e-5, mostly with a value reached by
 * another route.
 */
#include "core/mat3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/angles.h"
#include "core/rdzen/log.h"
#include "tests/support/capture.h"

namespace {

// The last element is 10 because 9 would make the matrix singular; the determinant is now -3. It
// is not symmetric either, so a transpose shows.
const Mat3 kSample = {{1, 2, 3, 4, 5, 6, 7, 8, 10}};

void ExpectNear(const Mat3& a, const Mat3& b) {
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(a[i], b[i], 1e-5f) << i;
}

// Row times column vector, written out here so that the rotation test does not lean on the
// functions it checks.
Vec3 Apply(const Mat3& m, const Vec3& v) {
  return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
          m[6] * v.x + m[7] * v.y + m[8] * v.z};
}

}  // namespace

TEST(Mat3, ProductsWithIdentityAndTranspose) {
  Mat3 out;
  ExpectNear(Mat3Multiply(out, kSample, IdentityMat3), kSample);
  Mat3 rotation;
  // The axis has length 1 (0.36 + 0.64), so the result is a pure rotation, and its product with
  // its own transpose is the identity.
  Mat3FromAxisAngle(rotation, Vec3{0.6f, 0.0f, 0.8f}, 1.1f);
  ExpectNear(Mat3MultiplyTransposed(out, rotation, rotation), IdentityMat3);
  Mat3 twice = kSample;
  ExpectNear(Mat3Transpose(Mat3Transpose(twice)), kSample);
}

TEST(Mat3, MultiplyIsSafeWhenOutputAliasesAnInput) {
  Mat3 expected, a = kSample, b = kSample;
  Mat3Multiply(expected, kSample, kSample);
  // If the output were written while the inputs are still being read, later elements would use
  // overwritten values. The expected product is therefore computed into a separate matrix.
  ExpectNear(Mat3Multiply(a, a, kSample), expected);
  ExpectNear(Mat3Multiply(b, kSample, b), expected);
  Mat3 t = kSample, expectedT;
  Mat3MultiplyTransposed(expectedT, kSample, kSample);
  ExpectNear(Mat3MultiplyTransposed(t, t, t), expectedT);
}

TEST(Mat3, ElementWiseOperations) {
  Mat3 out;
  Mat3Add(out, kSample, kSample);
  Mat3 doubled = kSample;
  ExpectNear(out, Mat3Scale(doubled, 2.0f));
  ExpectNear(Mat3SubtractInPlace(out, kSample), kSample);
  Mat3 zero;
  ExpectNear(Mat3Subtract(zero, kSample, kSample), Mat3Scaled(out, kSample, 0.0f));
}

TEST(Mat3, AxisAngleRotatesCounterClockwise) {
  Mat3 r;
  Mat3FromAxisAngle(r, Vec3{0, 0, 1}, kPiF / 2);
  Vec3 v = Apply(r, Vec3{1, 0, 0});
  EXPECT_NEAR(v.x, 0.0f, 1e-6f);
  EXPECT_NEAR(v.y, 1.0f, 1e-6f);
  EXPECT_NEAR(v.z, 0.0f, 1e-6f);
}

// The globals are constant expressions, so they hold their values before any static
// initialiser runs; a dynamically initialised global would not compile here.
constexpr bool IsIdentity(const Mat3& m) {
  // In row order the diagonal is at 0, 4 and 8, the multiples of 4.
  for (int i = 0; i < 9; ++i)
    if (m[i] != (i % 4 == 0 ? 1.0f : 0.0f)) return false;
  return true;
}
static_assert(ZeroVec3.x == 0.0f && ZeroVec3.y == 0.0f && ZeroVec3.z == 0.0f);
static_assert(IsIdentity(IdentityMat3));

TEST(Mat3, IdentityWritesTheConstant) {
  Mat3 identity = kSample;
  ExpectNear(Mat3Identity(identity), IdentityMat3);
}

TEST(PrintVec3, LabelsChooseThePrefixAndTheFormat) {
  TempDir dir;
  std::string path = dir.File("print.log");
  GlobalLog.Open(path.c_str(), 1);
  Vec3 v = {1.5f, -2.0f, 0.25f};
  // Text before the $ is printed on its own line and the rest is the number format. Without a $
  // the whole label is the prefix and the default format applies; with nothing before the $, or a
  // null label, no prefix line appears.
  PrintVec3(v, "pos $%.1f|%.1f|%.1f");
  PrintVec3(v, "plain");
  PrintVec3(v, "$%.2f %.2f %.2f");
  PrintVec3(v, nullptr);
  // The format is used once per row, so it describes three numbers, not nine.
  PrintMat3(IdentityMat3, "m$%.0f%.0f%.0f");
  // Closed before the file is read, so that everything logged has been written out.
  GlobalLog.Close();
  EXPECT_EQ(ReadWholeFile(path),
            "pos \n1.5|-2.0|0.2\n"
            "plain\n      1.500000      -2.000000       0.250000\n"
            "1.50 -2.00 0.25\n"
            "      1.500000      -2.000000       0.250000\n"
            "m\n100\n010\n001\n");
}

/*
 * Does 3x3 matrix arithmetic into storage the caller supplies, and prints vectors and matrices to
 * the global log. The element at a row and column sits at index 3 * row + col. The in-place forms
 * pass one matrix as both output and input to the elementwise functions, which works because each
 * element depends only on the same index. Printing first settles the label, which yields the
 * format, and then writes the values row by row.
 */
#include "core/mat3.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "core/rdzen/log.h"

Mat3& Mat3Identity(Mat3& m) {
  m = IdentityMat3;
  return m;
}

// Swaps the three pairs mirrored across the diagonal; elements 0, 4 and 8 stay.
Mat3& Mat3Transpose(Mat3& m) {
  std::swap(m[1], m[3]);
  std::swap(m[2], m[6]);
  std::swap(m[5], m[7]);
  return m;
}

// The products compute into a temporary, so out may be a or b.
Mat3& Mat3Multiply(Mat3& out, const Mat3& a, const Mat3& b) {
  Mat3 r;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      r[3 * row + col] =
          a[3 * row] * b[col] + a[3 * row + 1] * b[3 + col] + a[3 * row + 2] * b[6 + col];
  out = r;
  return out;
}

// It is a that is transposed: its column is read where Mat3Multiply reads its row. For a pure
// rotation passed as both a and b the result is the identity, up to rounding.
Mat3& Mat3MultiplyTransposed(Mat3& out, const Mat3& a, const Mat3& b) {
  Mat3 r;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      r[3 * row + col] = a[row] * b[col] + a[3 + row] * b[3 + col] + a[6 + row] * b[6 + col];
  out = r;
  return out;
}

Mat3& Mat3Add(Mat3& out, const Mat3& a, const Mat3& b) {
  for (int i = 0; i < 9; ++i) out[i] = a[i] + b[i];
  return out;
}

Mat3& Mat3Subtract(Mat3& out, const Mat3& a, const Mat3& b) {
  for (int i = 0; i < 9; ++i) out[i] = a[i] - b[i];
  return out;
}

Mat3& Mat3Scaled(Mat3& out, const Mat3& a, float s) {
  for (int i = 0; i < 9; ++i) out[i] = s * a[i];
  return out;
}

Mat3& Mat3AddInPlace(Mat3& a, const Mat3& b) { return Mat3Add(a, a, b); }
Mat3& Mat3SubtractInPlace(Mat3& a, const Mat3& b) { return Mat3Subtract(a, a, b); }
Mat3& Mat3Scale(Mat3& a, float s) { return Mat3Scaled(a, a, s); }

// The angle is in radians and the axis must have length 1, as nothing here normalises it. Axis (0,
// 0, 1) with a quarter turn gives rows (0, -1, 0), (1, 0, 0), (0, 0, 1) up to rounding, which
// turns x towards y.
Mat3& Mat3FromAxisAngle(Mat3& out, const Vec3& axis, float angle) {
  float s = sinf(angle), c = cosf(angle), k = 1.0f - c;
  float x = axis.x, y = axis.y, z = axis.z;
  out = {{c * (1 - x * x) + x * x, k * x * y - s * z, k * x * z + s * y,  //
          k * x * y + s * z, c * (1 - y * y) + y * y, k * y * z - s * x,  //
          k * x * z - s * y, k * y * z + s * x, c * (1 - z * z) + z * z}};
  return out;
}

namespace {

// Prints the label's prefix and returns the values' format: "prefix$format" or the default.
const char* PrintLabel(const char* label) {
  // The label "pos $%g %g %g" prints "pos " and returns "%g %g %g". The prefix is printed as an
  // argument, so a percent sign in it is plain text, but the part after the dollar must suit three
  // doubles.
  static const char kDefault[] = "%14.6f %14.6f %14.6f";
  if (label == nullptr) return kDefault;
  const char* dollar = strchr(label, '$');
  if (dollar == nullptr) {
    GlobalLog.Printf("%s", label);
    return kDefault;
  }
  if (dollar > label) GlobalLog.Printf("%.*s", int(dollar - label), label);
  return dollar + 1;
}

// The values' format comes from the caller's label, as the debug printers promise.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
void PrintRow(const char* format, float a, float b, float c) {
  GlobalLog.Printf(format, double(a), double(b), double(c));
}
#pragma GCC diagnostic pop

}  // namespace

const Vec3& PrintVec3(const Vec3& v, const char* label) {
  // The label is handled while the arguments are evaluated, so its prefix comes out before the
  // values.
  PrintRow(PrintLabel(label), v.x, v.y, v.z);
  return v;
}

const Mat3& PrintMat3(const Mat3& m, const char* label) {
  // Called once, so the prefix appears once while its format serves all three rows.
  const char* format = PrintLabel(label);
  for (int row = 0; row < 3; ++row) PrintRow(format, m[3 * row], m[3 * row + 1], m[3 * row + 2]);
  return m;
}

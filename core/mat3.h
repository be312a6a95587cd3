// 3x3 float matrices (row-major, acting on column vectors) and three-float vectors.
#pragma once

struct Vec3 {
  float x, y, z;
};

struct Mat3 {
  float m[9];
  constexpr float& operator[](int i) { return m[i]; }
  constexpr const float& operator[](int i) const { return m[i]; }
};

// Constants, so no static initialiser of another file can read them before they are set.
inline constexpr Vec3 ZeroVec3 = {0.0f, 0.0f, 0.0f};
inline constexpr Mat3 IdentityMat3 = {{1, 0, 0, 0, 1, 0, 0, 0, 1}};

// Each returns its first argument. The products are safe when out aliases an input.
Mat3& Mat3Identity(Mat3& m);
Mat3& Mat3Transpose(Mat3& m);
Mat3& Mat3Multiply(Mat3& out, const Mat3& a, const Mat3& b);
Mat3& Mat3MultiplyTransposed(Mat3& out, const Mat3& a, const Mat3& b);
Mat3& Mat3Add(Mat3& out, const Mat3& a, const Mat3& b);
Mat3& Mat3Subtract(Mat3& out, const Mat3& a, const Mat3& b);
Mat3& Mat3Scaled(Mat3& out, const Mat3& a, float s);
Mat3& Mat3AddInPlace(Mat3& a, const Mat3& b);
Mat3& Mat3SubtractInPlace(Mat3& a, const Mat3& b);
Mat3& Mat3Scale(Mat3& a, float s);
Mat3& Mat3FromAxisAngle(Mat3& out, const Vec3& axis, float angle);

// Writes to the global log; a label "prefix$format" gives the prefix and the values' format.
const Vec3& PrintVec3(const Vec3& v, const char* label);
const Mat3& PrintMat3(const Mat3& m, const char* label);

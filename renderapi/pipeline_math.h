// Vector helpers of the 3D pipeline's files (the matrices themselves live in core/mat3.h).
#pragma once

#include <cmath>

#include "core/mat3.h"

inline Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator-(const Vec3& a) { return {-a.x, -a.y, -a.z}; }
inline Vec3 operator*(float s, const Vec3& v) { return {s * v.x, s * v.y, s * v.z}; }

inline float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Argument order sets the sign: (0,1,0) x (0,0,1) gives (1,0,0), so up x forward is right.
// Swapping the arguments would turn clip plane normals outward.
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Large finite components can overflow the squares to infinity, and tiny ones can vanish to 0, so
// PlaneThrough and ForwardAxis test the result before dividing by it.
inline float Length(const Vec3& v) { return std::sqrt(Dot(v, v)); }
inline bool IsFinite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// M v for a column vector.
inline Vec3 Apply(const Mat3& m, const Vec3& v) {
  return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
          m[6] * v.x + m[7] * v.y + m[8] * v.z};
}
// M v + t.
inline Vec3 Apply(const Mat3& m, const Vec3& t, const Vec3& v) { return Apply(m, v) + t; }

// The right operand acts first: Product(view, model) takes a model-space vector through model,
// then view.
inline Mat3 Product(const Mat3& a, const Mat3& b) {
  Mat3 out;
  Mat3Multiply(out, a, b);
  return out;
}

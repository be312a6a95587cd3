// The engine's one pi and its one angle fold: headings, facings and turns are measured with
// these, in radians.
#pragma once

#include <cmath>
#include <numbers>

inline constexpr double kPi = std::numbers::pi;
inline constexpr float kPiF = std::numbers::pi_v<float>;

// The signed shortest turn from one heading to another, in [-pi, pi]: the difference with its
// whole turns folded away; a half turn keeps the difference's sign.
template <class T>
T ShortestTurn(T from, T to) {
  constexpr T kTurn = T(2) * std::numbers::pi_v<T>;
  T raw = to - from;
  T size = std::fmod(std::fabs(raw), kTurn);
  T sign = raw >= T(0) ? T(1) : T(-1);
  if (kTurn - size < size) return -sign * (kTurn - size);
  return sign * size;
}

// The angle between two headings, in [0, pi].
template <class T>
T AngleBetween(T a, T b) {
  return std::fabs(ShortestTurn(a, b));
}

/*
 * Converts floats and raw payload bits to int32_t, pinning out-of-range values to the limits.
 */
#include "main/script/script_value.h"

#include <cmath>
#include <cstring>

int32_t SaturateFloatToInt(float value) {
  if (std::isnan(value)) return INT32_MIN;
  // 2147483648 is one past INT32_MAX, so casting it would be undefined.
  if (value >= 2147483648.0f) return INT32_MAX;
  if (value <= -2147483648.0f) return INT32_MIN;
  return int32_t(value);
}

int32_t ScriptValueBitsToInt(const ScriptValue& value) {
  if (value.type == SV_INT) return value.i;
  if (value.type == SV_STRING) return 0;
  float bits;
  uint32_t low = uint32_t(value.raw);
  std::memcpy(&bits, &low, sizeof bits);
  return SaturateFloatToInt(bits);
}

// The value every script expression computes: a type tag and a payload.
#pragma once

#include <cstdint>

enum ScriptValueType : int32_t {
  SV_NONE = 0,
  SV_INT = 1,
  SV_FLOAT = 2,
  SV_FUNCTION = 3,  // the declared type of a function; reading its name yields {3, 0}
  SV_STRING = 4,    // a text the value does not own
  SV_NAME = 5,      // a name ID; "null" is {5, 0}
};

// The payload is pointer-sized on this host so that a string value can carry its text; the other
// types use its low 32 bits and keep the rest zero.
struct ScriptValue {
  int32_t type;
  union {
    int32_t i;
    float f;
    int32_t id;
    const char* s;
    uint64_t raw;
  };

  // Left uninitialised on purpose: argument arrays are filled before use.
  ScriptValue() = default;

  static ScriptValue None() { return Make(SV_NONE); }
  static ScriptValue Int(int32_t value) {
    ScriptValue v = Make(SV_INT);
    v.i = value;
    return v;
  }
  static ScriptValue Float(float value) {
    ScriptValue v = Make(SV_FLOAT);
    v.f = value;
    return v;
  }
  static ScriptValue Name(int32_t nameId) {
    ScriptValue v = Make(SV_NAME);
    v.id = nameId;
    return v;
  }
  static ScriptValue String(const char* text) {
    ScriptValue v = Make(SV_STRING);
    v.s = text;
    return v;
  }
  static ScriptValue Make(int32_t valueType) {
    ScriptValue v;
    v.type = valueType;
    v.raw = 0;
    return v;
  }
};

static_assert(sizeof(ScriptValue) == 16, "two words: returned in registers");

// Saturating float-to-int conversion shared by the engine; not-a-number gives INT32_MIN.
int32_t SaturateFloatToInt(float value);
int32_t ScriptValueBitsToInt(const ScriptValue& value);

// Truncates toward zero; non-int payloads are read as a float, so names and null give 0,
// out-of-range floats saturate and not-a-number gives INT32_MIN. Strings give 0.
inline int32_t ScriptValueToInt(const ScriptValue& value) {
  return value.type == SV_INT ? value.i : ScriptValueBitsToInt(value);
}

// Non-float payloads are read as integers: a name gives its ID. Strings give 0.
inline float ScriptValueToFloat(const ScriptValue& value) {
  if (value.type == SV_FLOAT) return value.f;
  if (value.type == SV_STRING) return 0.0f;
  return float(int32_t(uint32_t(value.raw)));
}

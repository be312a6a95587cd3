// The rules of the binary operators, once: float promotion, 32-bit wrap-around, the guarded
// division. The general operator functions and the specialised operator nodes both apply them.
#pragma once

#include <cstdint>

#include "main/script/script_value.h"

// Arithmetic and ordering promote to float when either operand is a float; equality, and and or
// always compare the operands as integers.
constexpr bool PromotesToFloat(int32_t op) {
  return op == '+' || op == '-' || op == '*' || op == '/' || op == '<' || op == '>' || op == 'L' ||
         op == 'G';
}

template <int32_t Op>
[[gnu::always_inline]] inline ScriptValue ApplyFloatRule(float x, float y) {
  if constexpr (Op == '+') return ScriptValue::Float(x + y);
  if constexpr (Op == '-') return ScriptValue::Float(x - y);
  if constexpr (Op == '*') return ScriptValue::Float(x * y);
  if constexpr (Op == '/') return ScriptValue::Float(x / y);  // IEEE: infinite or not-a-number
  if constexpr (Op == '<') return ScriptValue::Int(x < y);
  if constexpr (Op == '>') return ScriptValue::Int(x > y);
  if constexpr (Op == 'L') return ScriptValue::Int(x <= y);
  if constexpr (Op == 'G') return ScriptValue::Int(x >= y);
  return ScriptValue::None();
}

// The original CPU neither trapped nor overflowed: sums and products wrap around, and a zero
// divisor or INT32_MIN / -1 gives 0.
template <int32_t Op>
[[gnu::always_inline]] inline ScriptValue ApplyIntRule(int32_t x, int32_t y) {
  if constexpr (Op == '+') return ScriptValue::Int(int32_t(uint32_t(x) + uint32_t(y)));
  if constexpr (Op == '-') return ScriptValue::Int(int32_t(uint32_t(x) - uint32_t(y)));
  if constexpr (Op == '*') return ScriptValue::Int(int32_t(uint32_t(x) * uint32_t(y)));
  if constexpr (Op == '/')
    return ScriptValue::Int(y == 0 || (x == INT32_MIN && y == -1) ? 0 : x / y);
  if constexpr (Op == '<') return ScriptValue::Int(x < y);
  if constexpr (Op == '>') return ScriptValue::Int(x > y);
  if constexpr (Op == 'L') return ScriptValue::Int(x <= y);
  if constexpr (Op == 'G') return ScriptValue::Int(x >= y);
  if constexpr (Op == '=') return ScriptValue::Int(x == y);  // 2.5 equals 2, every name null
  if constexpr (Op == '!') return ScriptValue::Int(x != y);
  if constexpr (Op == '&') return ScriptValue::Int(x != 0 && y != 0);
  if constexpr (Op == '|') return ScriptValue::Int(x != 0 || y != 0);
  return ScriptValue::None();
}

// Operands of other types (mixed, names, texts, none), out of line. They are passed by value, in
// registers: a reference would make the callers keep the values in memory on the common paths
// too, and the next read of a variable could then wait on those stores.
template <int32_t Op>
[[gnu::noinline]] ScriptValue ApplyMixedOperator(ScriptValue a, ScriptValue b) {
  if constexpr (PromotesToFloat(Op)) {
    if (a.type == SV_FLOAT || b.type == SV_FLOAT)
      return ApplyFloatRule<Op>(ScriptValueToFloat(a), ScriptValueToFloat(b));
  }
  return ApplyIntRule<Op>(ScriptValueToInt(a), ScriptValueToInt(b));
}

// Two ints, or two floats where the operator promotes, in place.
template <int32_t Op>
[[gnu::always_inline]] inline ScriptValue ApplyOperator(const ScriptValue& a,
                                                        const ScriptValue& b) {
  if (a.type == SV_INT && b.type == SV_INT) return ApplyIntRule<Op>(a.i, b.i);
  if constexpr (PromotesToFloat(Op)) {
    if (a.type == SV_FLOAT && b.type == SV_FLOAT) return ApplyFloatRule<Op>(a.f, b.f);
  }
  return ApplyMixedOperator<Op>(a, b);
}

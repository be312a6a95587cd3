// The binary operators: int and float promotion, 32-bit wrap-around, guarded division.
#include <cstdint>

#include "main/script/syntax_tree.h"

namespace {

bool EitherFloat(const ScriptValue& a, const ScriptValue& b) {
  return a.type == SV_FLOAT || b.type == SV_FLOAT;
}

int32_t Wrap(int64_t value) { return int32_t(uint32_t(uint64_t(value))); }

ScriptValue Truth(bool condition) { return ScriptValue::Int(condition ? 1 : 0); }

}  // namespace

ScriptValue ScriptAdd(const ScriptValue& a, const ScriptValue& b) {
  if (EitherFloat(a, b)) return ScriptValue::Float(ScriptValueToFloat(a) + ScriptValueToFloat(b));
  return ScriptValue::Int(Wrap(int64_t(ScriptValueToInt(a)) + ScriptValueToInt(b)));
}

ScriptValue ScriptSub(const ScriptValue& a, const ScriptValue& b) {
  if (EitherFloat(a, b)) return ScriptValue::Float(ScriptValueToFloat(a) - ScriptValueToFloat(b));
  return ScriptValue::Int(Wrap(int64_t(ScriptValueToInt(a)) - ScriptValueToInt(b)));
}

ScriptValue ScriptMul(const ScriptValue& a, const ScriptValue& b) {
  if (EitherFloat(a, b)) return ScriptValue::Float(ScriptValueToFloat(a) * ScriptValueToFloat(b));
  return ScriptValue::Int(Wrap(int64_t(ScriptValueToInt(a)) * ScriptValueToInt(b)));
}

// The original CPU did not trap: a zero divisor and INT32_MIN / -1 give 0 here.
ScriptValue ScriptDiv(const ScriptValue& a, const ScriptValue& b) {
  if (EitherFloat(a, b)) return ScriptValue::Float(ScriptValueToFloat(a) / ScriptValueToFloat(b));
  int32_t x = ScriptValueToInt(a);
  int32_t y = ScriptValueToInt(b);
  if (y == 0 || (x == INT32_MIN && y == -1)) return ScriptValue::Int(0);
  return ScriptValue::Int(x / y);
}

ScriptValue ScriptLess(const ScriptValue& a, const ScriptValue& b) {
  if (EitherFloat(a, b)) return Truth(ScriptValueToFloat(a) < ScriptValueToFloat(b));
  return Truth(ScriptValueToInt(a) < ScriptValueToInt(b));
}

ScriptValue ScriptGreater(const ScriptValue& a, const ScriptValue& b) {
  if (EitherFloat(a, b)) return Truth(ScriptValueToFloat(a) > ScriptValueToFloat(b));
  return Truth(ScriptValueToInt(a) > ScriptValueToInt(b));
}

ScriptValue ScriptLessEqual(const ScriptValue& a, const ScriptValue& b) {
  if (EitherFloat(a, b)) return Truth(ScriptValueToFloat(a) <= ScriptValueToFloat(b));
  return Truth(ScriptValueToInt(a) <= ScriptValueToInt(b));
}

ScriptValue ScriptGreaterEqual(const ScriptValue& a, const ScriptValue& b) {
  if (EitherFloat(a, b)) return Truth(ScriptValueToFloat(a) >= ScriptValueToFloat(b));
  return Truth(ScriptValueToInt(a) >= ScriptValueToInt(b));
}

// Both sides as integers, whatever their types: 2.5 equals 2, and every name equals null.
ScriptValue ScriptEqual(const ScriptValue& a, const ScriptValue& b) {
  return Truth(ScriptValueToInt(a) == ScriptValueToInt(b));
}

ScriptValue ScriptAnd(const ScriptValue& a, const ScriptValue& b) {
  return Truth(ScriptValueToInt(a) != 0 && ScriptValueToInt(b) != 0);
}

ScriptValue ScriptOr(const ScriptValue& a, const ScriptValue& b) {
  return Truth(ScriptValueToInt(a) != 0 || ScriptValueToInt(b) != 0);
}

ScriptValue ApplyScriptOperator(int32_t op, const ScriptValue& a, const ScriptValue& b) {
  switch (op) {
    case '+':
      return ScriptAdd(a, b);
    case '-':
      return ScriptSub(a, b);
    case '*':
      return ScriptMul(a, b);
    case '/':
      return ScriptDiv(a, b);
    case '<':
      return ScriptLess(a, b);
    case '>':
      return ScriptGreater(a, b);
    case 'L':
      return ScriptLessEqual(a, b);
    case 'G':
      return ScriptGreaterEqual(a, b);
    case '=':
      return ScriptEqual(a, b);
    case '!':
      return Truth(ScriptValueToInt(ScriptEqual(a, b)) == 0);
    case '&':
      return ScriptAnd(a, b);
    case '|':
      return ScriptOr(a, b);
    default:
      return ScriptValue::None();
  }
}

// No short-circuit: both operands are evaluated, left first.
ScriptValue BinaryOperator::Evaluate() {
  ScriptValue a = left->Evaluate();
  ScriptValue b = right->Evaluate();
  return ApplyScriptOperator(op, a, b);
}

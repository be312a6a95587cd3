// Operator nodes specialised once after the parse: the operator is a template argument, and an
// operand that is a bound variable or a constant is read in place, without a call of its own.
#pragma once

#include "main/script/syntax_tree.h"

// Arithmetic and ordering with a float operand, both converted to float.
template <int32_t Op>
inline ScriptValue ApplyFloatOperator(float x, float y) {
  if constexpr (Op == '+') return ScriptValue::Float(x + y);
  if constexpr (Op == '-') return ScriptValue::Float(x - y);
  if constexpr (Op == '*') return ScriptValue::Float(x * y);
  if constexpr (Op == '/') return ScriptValue::Float(x / y);
  if constexpr (Op == '<') return ScriptValue::Int(x < y);
  if constexpr (Op == '>') return ScriptValue::Int(x > y);
  if constexpr (Op == 'L') return ScriptValue::Int(x <= y);
  if constexpr (Op == 'G') return ScriptValue::Int(x >= y);
  return ScriptValue::None();
}

constexpr bool PromotesToFloat(int32_t op) {
  return op == '+' || op == '-' || op == '*' || op == '/' || op == '<' || op == '>' || op == 'L' ||
         op == 'G';
}

// Integer operands, and float ones where the operator promotes, take the inline path; every
// other pair the general rules.
template <int32_t Op>
inline ScriptValue ApplyOperator(const ScriptValue& a, const ScriptValue& b) {
  if constexpr (PromotesToFloat(Op)) {
    if (a.type == SV_FLOAT || b.type == SV_FLOAT)
      return ApplyFloatOperator<Op>(ScriptValueToFloat(a), ScriptValueToFloat(b));
  }
  if (a.type != SV_INT || b.type != SV_INT) return ApplyScriptOperator(Op, a, b);
  int32_t x = a.i;
  int32_t y = b.i;
  if constexpr (Op == '+') return ScriptValue::Int(int32_t(uint32_t(x) + uint32_t(y)));
  if constexpr (Op == '-') return ScriptValue::Int(int32_t(uint32_t(x) - uint32_t(y)));
  if constexpr (Op == '*') return ScriptValue::Int(int32_t(uint32_t(x) * uint32_t(y)));
  if constexpr (Op == '/')
    return ScriptValue::Int(y == 0 || (x == INT32_MIN && y == -1) ? 0 : x / y);
  if constexpr (Op == '<') return ScriptValue::Int(x < y);
  if constexpr (Op == '>') return ScriptValue::Int(x > y);
  if constexpr (Op == 'L') return ScriptValue::Int(x <= y);
  if constexpr (Op == 'G') return ScriptValue::Int(x >= y);
  if constexpr (Op == '=') return ScriptValue::Int(x == y);
  if constexpr (Op == '!') return ScriptValue::Int(x != y);
  if constexpr (Op == '&') return ScriptValue::Int(x != 0 && y != 0);
  if constexpr (Op == '|') return ScriptValue::Int(x != 0 || y != 0);
  return ScriptValue::None();
}

// An operand read in place: a bound variable's declaration or a constant.
struct VariableOperand {
  Declaration* declaration;
  ScriptValue Read() const { return declaration->Value(); }
};
struct ConstantOperand {
  ScriptValue value;
  ScriptValue Read() const { return value; }
};
struct ExpressionOperand {
  Expression* expression;
  ScriptValue Read() const { return expression->Evaluate(); }
};

template <int32_t Op, typename Left, typename Right>
class FastBinaryOperator final : public BinaryOperator {
 public:
  FastBinaryOperator(const BinaryOperator& general, Left l, Right r)
      : BinaryOperator(general.left, general.right, Op), leftOperand(l), rightOperand(r) {}
  ScriptValue Evaluate() override {
    ScriptValue a = leftOperand.Read();
    return ApplyOperator<Op>(a, rightOperand.Read());
  }
  Left leftOperand;
  Right rightOperand;
};

// The specialised node of an operator node whose operands are already specialised.
Expression* SpecialiseOperator(BinaryOperator* node, BlockPool& pool);

// Operator nodes specialised once after the parse: the operator is a template argument, and an
// operand that is a bound variable or a constant is read in place, without a call of its own.
#pragma once

#include <type_traits>

#include "main/script/operator_rules.h"
#include "main/script/syntax_tree.h"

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
      : BinaryOperator(general.left, general.right, Op), leftOperand(l), rightOperand(r) {
    origin = general.origin;
  }
  // Only an operand that is an expression of its own nests the evaluation.
  ScriptValue Evaluate() override {
    if constexpr (std::is_same_v<Left, ExpressionOperand> ||
                  std::is_same_v<Right, ExpressionOperand>) {
      NestingScope level;
      if (level.Refused(origin)) return ScriptValue::None();
      return Apply();
    } else {
      return Apply();
    }
  }
  Left leftOperand;
  Right rightOperand;

 private:
  ScriptValue Apply() {
    ScriptValue a = leftOperand.Read();
    return ApplyOperator<Op>(a, rightOperand.Read());
  }
};

// The specialised node of an operator node whose operands are already specialised.
Expression* SpecialiseOperator(BinaryOperator* node, BlockPool& pool);

// Nodes specialised once after the parse: the operator is a template argument, and an operand
// that is a bound variable or a constant is read in place, without a call of its own. An
// assignment to an int or float variable computes its value in place the same way.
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

// An operator applied to two operands read in place. Only an operand that is an expression of
// its own nests the evaluation.
template <int32_t Op, typename Left, typename Right>
struct OperatorOperand {
  static constexpr bool kNests =
      std::is_same_v<Left, ExpressionOperand> || std::is_same_v<Right, ExpressionOperand>;

  ScriptValue Read() const {
    if constexpr (kNests) {
      NestingScope level;
      if (level.Refused(origin)) return ScriptValue::None();
      return Apply();
    } else {
      return Apply();
    }
  }
  ScriptValue Apply() const {
    ScriptValue a = left.Read();
    return ApplyOperator<Op>(a, right.Read());
  }

  Left left;
  Right right;
  uint32_t origin;
};

// An assignment to a bound variable declared int (Type SV_INT) or float (SV_FLOAT).
template <int32_t Type, typename Value>
class FastAssignStat final : public AssignStat {
 public:
  FastAssignStat(const AssignStat& general, Value v)
      : AssignStat(general.nameId, general.value), valueOperand(v) {
    origin = general.origin;
    next = general.next;
    bound = general.bound;
  }
  ScriptValue Execute() override {
    ScriptValue v = valueOperand.Read();
    if constexpr (Type == SV_INT)
      bound->StoreInt(ScriptValueToInt(v));
    else
      bound->StoreFloat(ScriptValueToFloat(v));
    return ScriptValue::None();
  }
  Value valueOperand;
};

template <typename Value>
Statement* MakeFastAssignment(const AssignStat& general, BlockPool& pool, Value v) {
  if (general.bound->declaredType == SV_INT)
    return new (pool) FastAssignStat<SV_INT, Value>(general, v);
  return new (pool) FastAssignStat<SV_FLOAT, Value>(general, v);
}

template <int32_t Op, typename Left, typename Right>
class FastBinaryOperator final : public BinaryOperator {
 public:
  using Operand = OperatorOperand<Op, Left, Right>;
  FastBinaryOperator(const BinaryOperator& general, Operand o)
      : BinaryOperator(general.left, general.right, Op), operand(o) {
    origin = general.origin;
  }
  ScriptValue Evaluate() override { return operand.Read(); }
  // Arithmetic only: the assignments that loops repeat.
  Statement* FuseIntoAssignment(const AssignStat& general, BlockPool& pool) const override {
    if constexpr (Op == '+' || Op == '-' || Op == '*' || Op == '/')
      return MakeFastAssignment(general, pool, operand);
    return nullptr;
  }
  Operand operand;
};

// The specialised node of an operator node whose operands are already specialised.
Expression* SpecialiseOperator(BinaryOperator* node, BlockPool& pool);
// The specialised node of an assignment whose value is already specialised, or the node itself.
Statement* SpecialiseAssignment(AssignStat* node, BlockPool& pool);

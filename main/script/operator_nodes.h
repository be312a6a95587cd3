// Nodes specialised once after the parse: the operator is a template argument, and an operand
// that is a bound variable or a constant is read in place, without a call of its own. A
// statement whose value is an operator node (an assignment to an int or float variable, a
// return, the condition of if and while) applies the operator in place the same way.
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

  [[gnu::always_inline]] ScriptValue Read() const {
    if constexpr (kNests) {
      NestingScope level;
      if (level.Refused(origin)) return ScriptValue::None();
      return Apply();
    } else {
      return Apply();
    }
  }
  [[gnu::always_inline]] ScriptValue Apply() const {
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
class FastReturnStat final : public ReturnStat {
 public:
  FastReturnStat(const ReturnStat& general, Value v) : ReturnStat(general.value), valueOperand(v) {
    origin = general.origin;
    next = general.next;
  }
  ScriptValue Execute() override { return valueOperand.Read(); }
  Value valueOperand;
};

template <typename Condition>
class FastIfStat final : public IfStat {
 public:
  FastIfStat(const IfStat& general, Condition c)
      : IfStat(general.condition, general.thenBranch, general.elseBranch), conditionOperand(c) {
    origin = general.origin;
    next = general.next;
  }
  ScriptValue Execute() override {
    NestingScope level;
    if (level.Refused(origin)) return ScriptValue::None();
    return ExecuteChain(ScriptValueToInt(conditionOperand.Read()) != 0 ? thenBranch : elseBranch);
  }
  Condition conditionOperand;
};

template <typename Condition>
class FastWhileStat final : public WhileStat {
 public:
  FastWhileStat(const WhileStat& general, Condition c)
      : WhileStat(general.condition, general.body), conditionOperand(c) {
    origin = general.origin;
    next = general.next;
  }
  ScriptValue Execute() override {
    NestingScope level;
    if (level.Refused(origin)) return ScriptValue::None();
    while (ScriptValueToInt(conditionOperand.Read()) != 0 && !ScriptRun.abandoned) {
      ScriptValue result = ExecuteChain(body);
      if (result.type != SV_NONE) return result;
    }
    return ScriptValue::None();
  }
  Condition conditionOperand;
};

// The statement node that computes value in place for general, whose value (or condition) it
// is, or null. Only the kinds that loops and recursions repeat are made: arithmetic assigned or
// returned, and comparisons of variables and constants tested.
template <typename Value>
Statement* FuseStatement(const Statement& general, BlockPool& pool, Value v, bool arithmetic,
                         bool comparison) {
  if (auto* assign = dynamic_cast<const AssignStat*>(&general); assign != nullptr && arithmetic) {
    int32_t type = assign->bound != nullptr ? assign->bound->declaredType : SV_NONE;
    if (type == SV_INT) return new (pool) FastAssignStat<SV_INT, Value>(*assign, v);
    if (type == SV_FLOAT) return new (pool) FastAssignStat<SV_FLOAT, Value>(*assign, v);
    return nullptr;
  }
  if (auto* result = dynamic_cast<const ReturnStat*>(&general); result != nullptr && arithmetic)
    return new (pool) FastReturnStat<Value>(*result, v);
  if (auto* test = dynamic_cast<const IfStat*>(&general); test != nullptr && comparison)
    return new (pool) FastIfStat<Value>(*test, v);
  if (auto* loop = dynamic_cast<const WhileStat*>(&general); loop != nullptr && comparison)
    return new (pool) FastWhileStat<Value>(*loop, v);
  return nullptr;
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
  Statement* FuseInto(const Statement& general, BlockPool& pool) const override {
    constexpr bool kArithmetic = Op == '+' || Op == '-' || Op == '*' || Op == '/';
    constexpr bool kComparison = !kArithmetic && Op != '&' && Op != '|' && !Operand::kNests;
    if constexpr (kArithmetic || kComparison)
      return FuseStatement(general, pool, operand, kArithmetic, kComparison);
    return nullptr;
  }
  Operand operand;
};

// The specialised node of an operator node whose operands are already specialised.
Expression* SpecialiseOperator(BinaryOperator* node, BlockPool& pool);
// The specialised node of a statement whose value or condition is already specialised, or the
// node itself.
Statement* SpecialiseStatement(Statement* node, BlockPool& pool);

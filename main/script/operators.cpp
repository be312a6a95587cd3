// The binary operators by their code, for the general operator node and for callers outside the
// tree (the for loop's bound test).
#include "main/script/operator_rules.h"
#include "main/script/syntax_tree.h"

// Both ways in, the named functions and the switch on a run-time code, end in the same
// ApplyOperator template, so they give the same results. The named functions fix the operator at
// compile time; ApplyScriptOperator picks it from a value, which is how BinaryOperator::Evaluate
// applies its op once both children have given their operands.
ScriptValue ScriptAdd(const ScriptValue& a, const ScriptValue& b) {
  return ApplyOperator<'+'>(a, b);
}
ScriptValue ScriptSub(const ScriptValue& a, const ScriptValue& b) {
  return ApplyOperator<'-'>(a, b);
}
ScriptValue ScriptMul(const ScriptValue& a, const ScriptValue& b) {
  return ApplyOperator<'*'>(a, b);
}
ScriptValue ScriptDiv(const ScriptValue& a, const ScriptValue& b) {
  return ApplyOperator<'/'>(a, b);
}
ScriptValue ScriptLess(const ScriptValue& a, const ScriptValue& b) {
  return ApplyOperator<'<'>(a, b);
}
ScriptValue ScriptGreater(const ScriptValue& a, const ScriptValue& b) {
  return ApplyOperator<'>'>(a, b);
}
ScriptValue ScriptLessEqual(const ScriptValue& a, const ScriptValue& b) {
  return ApplyOperator<'L'>(a, b);
}
ScriptValue ScriptGreaterEqual(const ScriptValue& a, const ScriptValue& b) {
  return ApplyOperator<'G'>(a, b);
}
ScriptValue ScriptEqual(const ScriptValue& a, const ScriptValue& b) {
  return ApplyOperator<'='>(a, b);
}
ScriptValue ScriptAnd(const ScriptValue& a, const ScriptValue& b) {
  return ApplyOperator<'&'>(a, b);
}
ScriptValue ScriptOr(const ScriptValue& a, const ScriptValue& b) {
  return ApplyOperator<'|'>(a, b);
}

// The codes are those of operator_rules.h, not lexer tokens: 'L' is <= and 'G' is >=, while a
// token number such as LE would reach the default and give None without a message.
ScriptValue ApplyScriptOperator(int32_t op, const ScriptValue& a, const ScriptValue& b) {
  switch (op) {
    case '+':
      return ApplyOperator<'+'>(a, b);
    case '-':
      return ApplyOperator<'-'>(a, b);
    case '*':
      return ApplyOperator<'*'>(a, b);
    case '/':
      return ApplyOperator<'/'>(a, b);
    case '<':
      return ApplyOperator<'<'>(a, b);
    case '>':
      return ApplyOperator<'>'>(a, b);
    case 'L':
      return ApplyOperator<'L'>(a, b);
    case 'G':
      return ApplyOperator<'G'>(a, b);
    case '=':
      return ApplyOperator<'='>(a, b);
    case '!':
      return ApplyOperator<'!'>(a, b);
    case '&':
      return ApplyOperator<'&'>(a, b);
    case '|':
      return ApplyOperator<'|'>(a, b);
    default:
      return ScriptValue::None();
  }
}

// No short-circuit: both operands are evaluated, left first.
ScriptValue BinaryOperator::Evaluate() {
  // The refusal comes before either operand runs, so a refused node evaluates neither of them.
  NestingScope level;
  if (level.Refused(origin)) return ScriptValue::None();
  // Separate statements fix the order; as arguments of one call the operands could run in either
  // order.
  ScriptValue a = left->Evaluate();
  ScriptValue b = right->Evaluate();
  return ApplyScriptOperator(op, a, b);
}

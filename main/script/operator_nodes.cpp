/*
 * Replaces general nodes of a parsed script tree with versions built for their exact operator and
 * operand kinds. An operator's operands are sorted into bound variables, constants and other
 * expressions, left side first, and the matching template is then created in the block pool.
 * Statements are handled separately: the value they compute is found and, where a combined form
 * exists, fused with the statement into one node. Both entry points return the node to use, which
 * may be the one passed in, so callers must store the result.
 */
#include "main/script/operator_nodes.h"

namespace {

// Op is a template argument, so the operator is settled at compile time. The node's origin travels
// with the operands.
template <int32_t Op, typename Left, typename Right>
Expression* MakeNode(BinaryOperator* node, BlockPool& pool, Left l, Right r) {
  return new (pool) FastBinaryOperator<Op, Left, Right>(
      *node, OperatorOperand<Op, Left, Right>{l, r, node->origin});
}

template <typename Left, typename Right>
Expression* Make(BinaryOperator* node, BlockPool& pool, Left l, Right r) {
  // Turns the run-time operator into a template argument. Twelve operators with three kinds of
  // operand on each side make 108 node types, so a new operand kind is costly.
  switch (node->op) {
    case '+':
      return MakeNode<'+'>(node, pool, l, r);
    case '-':
      return MakeNode<'-'>(node, pool, l, r);
    case '*':
      return MakeNode<'*'>(node, pool, l, r);
    case '/':
      return MakeNode<'/'>(node, pool, l, r);
    case '<':
      return MakeNode<'<'>(node, pool, l, r);
    case '>':
      return MakeNode<'>'>(node, pool, l, r);
    case 'L':
      return MakeNode<'L'>(node, pool, l, r);
    case 'G':
      return MakeNode<'G'>(node, pool, l, r);
    case '=':
      return MakeNode<'='>(node, pool, l, r);
    case '!':
      return MakeNode<'!'>(node, pool, l, r);
    case '&':
      return MakeNode<'&'>(node, pool, l, r);
    case '|':
      return MakeNode<'|'>(node, pool, l, r);
    default:
      // An operator without a case keeps its general node, so it still works.
      return node;
  }
}

// A variable with no bound storage is treated as an ordinary expression. The static_casts to
// Variable elsewhere rely on this test having passed.
bool IsBoundVariable(Expression* e) {
  auto* v = dynamic_cast<Variable*>(e);
  return v != nullptr && v->bound != nullptr;
}

bool IsConstant(Expression* e) {
  return dynamic_cast<IntValue*>(e) != nullptr || dynamic_cast<FloatValue*>(e) != nullptr;
}

template <typename Left>
Expression* WithRight(BinaryOperator* node, BlockPool& pool, Left l) {
  if (IsBoundVariable(node->right))
    return Make(node, pool, l, VariableOperand{static_cast<Variable*>(node->right)->bound});
  // A constant is evaluated once, here, and its value is stored in the new node.
  if (IsConstant(node->right)) return Make(node, pool, l, ConstantOperand{node->right->Evaluate()});
  return Make(node, pool, l, ExpressionOperand{node->right});
}

}  // namespace

Expression* SpecialiseOperator(BinaryOperator* node, BlockPool& pool) {
  Expression* result;
  if (IsBoundVariable(node->left))
    result = WithRight(node, pool, VariableOperand{static_cast<Variable*>(node->left)->bound});
  else if (IsConstant(node->left))
    result = WithRight(node, pool, ConstantOperand{node->left->Evaluate()});
  else
    result = WithRight(node, pool, ExpressionOperand{node->left});
  // The new node must take over the list link, or the entries after the old one would be lost.
  // When Make returned the node itself this changes nothing.
  result->next = node->next;
  return result;
}

namespace {

// The value or condition that a statement computes, or null.
Expression* StatementValue(Statement* node) {
  if (auto* assign = dynamic_cast<AssignStat*>(node)) return assign->value;
  if (auto* result = dynamic_cast<ReturnStat*>(node)) return result->value;
  if (auto* test = dynamic_cast<IfStat*>(node)) return test->condition;
  if (auto* loop = dynamic_cast<WhileStat*>(node)) return loop->condition;
  // Other statement kinds have no value to fuse. Null also results when a statement's own value is
  // null.
  return nullptr;
}

// An int or float variable assigned a variable or a constant, or a variable returned.
Statement* SpecialiseSimple(Statement* node, BlockPool& pool, Expression* value) {
  // Null means no combined form, and the caller then keeps the statement.
  if (!IsBoundVariable(value) && !IsConstant(value)) return nullptr;
  auto* assign = dynamic_cast<AssignStat*>(node);
  auto* result = dynamic_cast<ReturnStat*>(node);
  if (IsBoundVariable(value)) {
    VariableOperand read{static_cast<Variable*>(value)->bound};
    if (result != nullptr) return new (pool) FastReturnStat<VariableOperand>(*result, read);
    return assign != nullptr ? FuseStatement(*assign, pool, read, true, false) : nullptr;
  }
  ConstantOperand constant{value->Evaluate()};
  // Constants are fused only into assignments: x = 5 may be, return 5 gives null here.
  return assign != nullptr ? FuseStatement(*assign, pool, constant, true, false) : nullptr;
}

}  // namespace

Statement* SpecialiseStatement(Statement* node, BlockPool& pool) {
  Expression* value = StatementValue(node);
  if (value == nullptr) return node;
  Statement* fused = nullptr;
  if (auto* op = dynamic_cast<BinaryOperator*>(value))
    fused = op->FuseInto(*node, pool);
  else
    fused = SpecialiseSimple(node, pool, value);
  // Whichever path was tried, a null result leaves the original statement in use.
  return fused != nullptr ? fused : node;
}

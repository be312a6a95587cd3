#include "main/script/operator_nodes.h"

namespace {

template <int32_t Op, typename Left, typename Right>
Expression* MakeNode(BinaryOperator* node, BlockPool& pool, Left l, Right r) {
  return new (pool) FastBinaryOperator<Op, Left, Right>(
      *node, OperatorOperand<Op, Left, Right>{l, r, node->origin});
}

template <typename Left, typename Right>
Expression* Make(BinaryOperator* node, BlockPool& pool, Left l, Right r) {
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
      return node;
  }
}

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
  result->next = node->next;
  return result;
}

Statement* SpecialiseAssignment(AssignStat* node, BlockPool& pool) {
  Declaration* target = node->bound;
  if (target == nullptr || (target->declaredType != SV_INT && target->declaredType != SV_FLOAT))
    return node;
  Expression* value = node->value;
  if (auto* op = dynamic_cast<BinaryOperator*>(value)) {
    if (Statement* fused = op->FuseIntoAssignment(*node, pool)) return fused;
  }
  if (IsBoundVariable(value))
    return MakeFastAssignment(*node, pool, VariableOperand{static_cast<Variable*>(value)->bound});
  if (IsConstant(value)) return MakeFastAssignment(*node, pool, ConstantOperand{value->Evaluate()});
  return MakeFastAssignment(*node, pool, ExpressionOperand{value});
}

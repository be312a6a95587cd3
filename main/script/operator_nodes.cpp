#include "main/script/operator_nodes.h"

namespace {

template <typename Left, typename Right>
Expression* Make(BinaryOperator* node, BlockPool& pool, Left l, Right r) {
  switch (node->op) {
    case '+':
      return new (pool) FastBinaryOperator<'+', Left, Right>(*node, l, r);
    case '-':
      return new (pool) FastBinaryOperator<'-', Left, Right>(*node, l, r);
    case '*':
      return new (pool) FastBinaryOperator<'*', Left, Right>(*node, l, r);
    case '/':
      return new (pool) FastBinaryOperator<'/', Left, Right>(*node, l, r);
    case '<':
      return new (pool) FastBinaryOperator<'<', Left, Right>(*node, l, r);
    case '>':
      return new (pool) FastBinaryOperator<'>', Left, Right>(*node, l, r);
    case 'L':
      return new (pool) FastBinaryOperator<'L', Left, Right>(*node, l, r);
    case 'G':
      return new (pool) FastBinaryOperator<'G', Left, Right>(*node, l, r);
    case '=':
      return new (pool) FastBinaryOperator<'=', Left, Right>(*node, l, r);
    case '!':
      return new (pool) FastBinaryOperator<'!', Left, Right>(*node, l, r);
    case '&':
      return new (pool) FastBinaryOperator<'&', Left, Right>(*node, l, r);
    case '|':
      return new (pool) FastBinaryOperator<'|', Left, Right>(*node, l, r);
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

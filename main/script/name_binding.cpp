// Resolves the names of each function body once after the parse, and specialises the operator
// nodes on what their operands turned out to be. The lookup rules depend only
// on the function's frame list and the script's declarations, which never change, so a node of a
// function of instance C always finds the same declaration while C runs that function.
#include "main/script/operator_nodes.h"
#include "main/script/syntax_tree.h"

namespace {

struct Scope {
  Declaration* frame;
  Declaration* declarations;
  BlockPool* pool;
};

Declaration* ReadTarget(const Scope& scope, int32_t id) {
  Declaration* d = FindNamed(scope.frame, id);
  return d != nullptr ? d : FindNamed(scope.declarations, id);
}

Declaration* WriteTarget(const Scope& scope, int32_t id) {
  Declaration* d = FindAssignable(scope.frame, id);
  return d != nullptr ? d : FindAssignable(scope.declarations, id);
}

DFunction* FunctionTarget(const Scope& scope, int32_t id) {
  for (Declaration* d = scope.declarations; d != nullptr; d = d->next)
    if (d->nameId == id && d->declaredType == SV_FUNCTION) return static_cast<DFunction*>(d);
  return nullptr;
}

void BindExpressions(const Scope& scope, Expression*& first);

// Binds the names below an expression and returns the node that takes its place.
Expression* BindExpression(const Scope& scope, Expression* e) {
  if (auto* v = dynamic_cast<Variable*>(e)) {
    v->bound = ReadTarget(scope, v->nameId);
  } else if (auto* b = dynamic_cast<BinaryOperator*>(e)) {
    b->left = BindExpression(scope, b->left);
    b->right = BindExpression(scope, b->right);
    return SpecialiseOperator(b, *scope.pool);
  } else if (auto* call = dynamic_cast<LocalFunctionCall*>(e)) {
    call->bound = FunctionTarget(scope, call->nameId);
    BindExpressions(scope, call->arguments);
  } else if (auto* other = dynamic_cast<OtherFunctionCall*>(e)) {
    BindExpressions(scope, other->arguments);
  }
  return e;
}

void BindExpressions(const Scope& scope, Expression*& first) {
  for (Expression** link = &first; *link != nullptr; link = &(*link)->next)
    *link = BindExpression(scope, *link);
}

void BindStatements(const Scope& scope, Statement* first) {
  for (Statement* s = first; s != nullptr; s = s->next) {
    if (auto* e = dynamic_cast<ExprStat*>(s)) {
      e->expression = BindExpression(scope, e->expression);
    } else if (auto* r = dynamic_cast<ReturnStat*>(s)) {
      if (r->value != nullptr) r->value = BindExpression(scope, r->value);
    } else if (auto* a = dynamic_cast<AssignStat*>(s)) {
      a->bound = WriteTarget(scope, a->nameId);
      a->value = BindExpression(scope, a->value);
    } else if (auto* f = dynamic_cast<ForeignAssignStat*>(s)) {
      f->value = BindExpression(scope, f->value);
    } else if (auto* i = dynamic_cast<IfStat*>(s)) {
      i->condition = BindExpression(scope, i->condition);
      BindStatements(scope, i->thenBranch);
      BindStatements(scope, i->elseBranch);
    } else if (auto* w = dynamic_cast<WhileStat*>(s)) {
      w->condition = BindExpression(scope, w->condition);
      BindStatements(scope, w->body);
    } else if (auto* loop = dynamic_cast<ForStat*>(s)) {
      loop->readTarget = ReadTarget(scope, loop->variableId);
      loop->writeTarget = WriteTarget(scope, loop->variableId);
      loop->start = BindExpression(scope, loop->start);
      loop->bound = BindExpression(scope, loop->bound);
      BindStatements(scope, loop->body);
    }
  }
}

}  // namespace

// Only top-level functions run: a function declared among another's locals is never called.
void BindScriptNames(Declaration* declarations, BlockPool& pool) {
  for (Declaration* d = declarations; d != nullptr; d = d->next) {
    if (d->declaredType != SV_FUNCTION) continue;
    auto* function = static_cast<DFunction*>(d);
    BindStatements({function->frameList, declarations, &pool}, function->statements);
  }
}

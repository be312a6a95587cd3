// Resolves the names of each function body once after the parse, and specialises the operator
// nodes on what their operands turned out to be. The lookup rules depend only
// on the function's frame list and the script's declarations, which never change, so a node of a
// function of instance C always finds the same declaration while C runs that function.
#include "main/script/operator_nodes.h"
#include "main/script/script_errors.h"
#include "main/script/scripter.h"
#include "main/script/syntax_tree.h"

namespace {

// The names one function body sees, and how deep the binding is in that body: it nests as the
// evaluation will, and stops descending past kMaxScriptNesting.
struct Scope {
  Declaration* frame;
  Declaration* declarations;
  BlockPool* pool;
  int32_t depth = 0;
  uint32_t tooDeepAt = 0;  // the first node past the bound
  bool tooDeep = false;
};

// One level of a nesting node; false past the bound, which is then remembered.
class BindLevel {
 public:
  BindLevel(Scope& scope, uint32_t origin) : scope_(scope) {
    if (++scope.depth > kMaxScriptNesting && !scope.tooDeep) {
      scope.tooDeep = true;
      scope.tooDeepAt = origin;
    }
  }
  ~BindLevel() { --scope_.depth; }
  BindLevel(const BindLevel&) = delete;
  BindLevel& operator=(const BindLevel&) = delete;
  bool Refused() const { return scope_.tooDeep; }

 private:
  Scope& scope_;
};

Declaration* ReadTarget(Scope& scope, int32_t id) {
  Declaration* d = FindNamed(scope.frame, id);
  return d != nullptr ? d : FindNamed(scope.declarations, id);
}

Declaration* WriteTarget(Scope& scope, int32_t id) {
  Declaration* d = FindAssignable(scope.frame, id);
  return d != nullptr ? d : FindAssignable(scope.declarations, id);
}

DFunction* FunctionTarget(Scope& scope, int32_t id) {
  for (Declaration* d = scope.declarations; d != nullptr; d = d->next)
    if (d->nameId == id && d->declaredType == SV_FUNCTION) return static_cast<DFunction*>(d);
  return nullptr;
}

void BindExpressions(Scope& scope, Expression*& first);

// Binds the names below an expression and returns the node that takes its place.
Expression* BindExpression(Scope& scope, Expression* e) {
  if (auto* v = dynamic_cast<Variable*>(e)) {
    v->bound = ReadTarget(scope, v->nameId);
    if (v->bound != nullptr) return new (*scope.pool) ResolvedVariable(*v);
  } else if (auto* b = dynamic_cast<BinaryOperator*>(e)) {
    BindLevel level(scope, b->origin);
    if (level.Refused()) return e;
    b->left = BindExpression(scope, b->left);
    b->right = BindExpression(scope, b->right);
    return SpecialiseOperator(b, *scope.pool);
  } else if (auto* call = dynamic_cast<LocalFunctionCall*>(e)) {
    BindLevel level(scope, call->origin);
    if (level.Refused()) return e;
    call->bound = FunctionTarget(scope, call->nameId);
    BindExpressions(scope, call->arguments);
    call->argumentCount = 0;
    for (Expression* a = call->arguments; a != nullptr; a = a->next) ++call->argumentCount;
  } else if (auto* other = dynamic_cast<OtherFunctionCall*>(e)) {
    BindLevel level(scope, other->origin);
    if (level.Refused()) return e;
    other->objectBound = ReadTarget(scope, other->objectId);
    BindExpressions(scope, other->arguments);
  } else if (auto* read = dynamic_cast<OtherVariable*>(e)) {
    read->objectBound = ReadTarget(scope, read->objectId);
  }
  return e;
}

void BindExpressions(Scope& scope, Expression*& first) {
  for (Expression** link = &first; *link != nullptr; link = &(*link)->next)
    *link = BindExpression(scope, *link);
}

// Binds the names below each statement of a chain and links in the nodes that take their place.
void BindStatements(Scope& scope, Statement*& first) {
  for (Statement** link = &first; *link != nullptr; link = &(*link)->next) {
    Statement* s = *link;
    if (auto* e = dynamic_cast<ExprStat*>(s)) {
      e->expression = BindExpression(scope, e->expression);
    } else if (auto* r = dynamic_cast<ReturnStat*>(s)) {
      if (r->value != nullptr) r->value = BindExpression(scope, r->value);
    } else if (auto* a = dynamic_cast<AssignStat*>(s)) {
      a->bound = WriteTarget(scope, a->nameId);
      a->value = BindExpression(scope, a->value);
    } else if (auto* f = dynamic_cast<ForeignAssignStat*>(s)) {
      f->objectBound = ReadTarget(scope, f->objectId);
      f->value = BindExpression(scope, f->value);
    } else if (auto* i = dynamic_cast<IfStat*>(s)) {
      BindLevel level(scope, i->origin);
      if (level.Refused()) return;
      i->condition = BindExpression(scope, i->condition);
      BindStatements(scope, i->thenBranch);
      BindStatements(scope, i->elseBranch);
    } else if (auto* w = dynamic_cast<WhileStat*>(s)) {
      BindLevel level(scope, w->origin);
      if (level.Refused()) return;
      w->condition = BindExpression(scope, w->condition);
      BindStatements(scope, w->body);
    } else if (auto* loop = dynamic_cast<ForStat*>(s)) {
      BindLevel level(scope, loop->origin);
      if (level.Refused()) return;
      loop->readTarget = ReadTarget(scope, loop->variableId);
      loop->writeTarget = WriteTarget(scope, loop->variableId);
      loop->start = BindExpression(scope, loop->start);
      loop->bound = BindExpression(scope, loop->bound);
      BindStatements(scope, loop->body);
    }
    *link = SpecialiseStatement(s, *scope.pool);
  }
}

}  // namespace

// Only top-level functions run: a function declared among another's locals is never called.
void BindScriptNames(Declaration* declarations, BlockPool& pool) {
  for (Declaration* d = declarations; d != nullptr; d = d->next) {
    if (d->declaredType != SV_FUNCTION) continue;
    auto* function = static_cast<DFunction*>(d);
    Scope scope{function->frameList, declarations, &pool};
    BindStatements(scope, function->statements);
    if (scope.tooDeep) {
      ReportScriptErrorAt(scope.tooDeepAt, "Script nesting deeper than %d in '%s'.\n",
                          kMaxScriptNesting, NameText(function->nameId));
      function->statements = nullptr;
    }
  }
}

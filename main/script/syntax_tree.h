// The syntax tree: expressions evaluate, statements execute, declarations hold the values.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "core/block_pool.h"
#include "main/script/native_functions.h"
#include "main/script/script_lexer.h"
#include "main/script/script_run_state.h"
#include "main/script/script_value.h"

constexpr int kMaxCallArguments = 32;

// Every node lives in the node pool of its script instance and goes with the pool as a whole.
class ScriptNode {
 public:
  static void* operator new(size_t size, BlockPool& pool);
  static void operator delete(void*, BlockPool&) {}
  static void operator delete(void*) {}
};

// The storage of one variable (or the record of one function): its value lives in the node.
class Declaration : public ScriptNode {
 public:
  Declaration(int32_t type, int32_t name) : declaredType(type), nameId(name), currentType(type) {
    payload.raw = 0;
  }
  virtual ~Declaration() = default;
  // Debugging aid: "int %s;\n" or "float %s;\n".
  virtual void Print() const;

  ScriptValue Value() const {
    ScriptValue v;
    v.type = currentType;
    v.raw = payload.raw;
    return v;
  }
  bool IsVariable() const { return declaredType != SV_FUNCTION && declaredType != SV_NONE; }
  // One store of the whole payload: a narrower store followed by the next read of the whole
  // payload would stall the read until the store retires.
  void StoreBits(int32_t type, uint32_t bits) {
    payload.raw = bits;
    currentType = type;
  }
  void StoreInt(int32_t value) { StoreBits(SV_INT, uint32_t(value)); }
  void StoreFloat(float value) { StoreBits(SV_FLOAT, std::bit_cast<uint32_t>(value)); }

  Declaration* next = nullptr;
  int32_t declaredType;
  int32_t nameId;
  int32_t currentType;
  union {
    int32_t i;
    float f;
    int32_t id;
    const char* s;
    uint64_t raw;
  } payload;
  // A text that an assignment copied for this variable, and the bytes it holds.
  char* ownText = nullptr;
  int32_t ownCapacity = 0;
};

class Statement;

class DFunction : public Declaration {
 public:
  explicit DFunction(int32_t name) : Declaration(SV_FUNCTION, name) {}
  void Print() const override;

  Declaration* frameList = nullptr;  // parameters, then locals
  Statement* statements = nullptr;
  Declaration* parameters = nullptr;
  int32_t parameterCount = 0;
};

class Expression : public ScriptNode {
 public:
  virtual ~Expression() = default;
  virtual ScriptValue Evaluate();
  Expression* next = nullptr;
  // File and line, for messages: of the token just read, or of the first part of a composite
  // node, which the parser builds only once its end is read.
  uint32_t origin = ScriptParseOrigin();
};

class IntValue : public Expression {
 public:
  explicit IntValue(int32_t v) : value(v) {}
  ScriptValue Evaluate() override { return ScriptValue::Int(value); }
  int32_t value;
};

class FloatValue : public Expression {
 public:
  explicit FloatValue(float v) : value(v) {}
  ScriptValue Evaluate() override { return ScriptValue::Float(value); }
  float value;
};

class StringValue : public Expression {
 public:
  explicit StringValue(const char* copy) : text(copy) {}
  ScriptValue Evaluate() override { return ScriptValue::String(text); }
  const char* text;
};

class ThisValue : public Expression {
 public:
  ScriptValue Evaluate() override;
};

class NullValue : public Expression {
 public:
  ScriptValue Evaluate() override { return ScriptValue::Name(0); }
};

// A name read in the running function: bound once, after the parse, to the declaration that the
// lookup rules find (the function's frame list, then the script's declarations); otherwise it is
// looked up at each read, since an object of that name may come and go.
class Variable : public Expression {
 public:
  explicit Variable(int32_t name) : nameId(name) {}
  ScriptValue Evaluate() override;
  int32_t nameId;
  Declaration* bound = nullptr;
};

// A variable the binder found a declaration for, read without a test.
class ResolvedVariable final : public Variable {
 public:
  explicit ResolvedVariable(const Variable& general) : Variable(general.nameId) {
    origin = general.origin;
    next = general.next;
    bound = general.bound;
  }
  ScriptValue Evaluate() override { return bound->Value(); }
};

class Statement;

class BinaryOperator : public Expression {
 public:
  BinaryOperator(Expression* l, Expression* r, int32_t o) : left(l), right(r), op(o) {
    origin = l->origin;
  }
  ScriptValue Evaluate() override;
  // The node of the statement whose value or condition this is, applying the operator in place,
  // or null.
  virtual Statement* FuseInto(const Statement&, BlockPool&) const { return nullptr; }
  Expression* left;
  Expression* right;
  int32_t op;  // '+' '-' '*' '/' '=' '!' '<' '>' 'L' 'G' '&' '|'
};

class LocalFunctionCall : public Expression {
 public:
  LocalFunctionCall(int32_t name, Expression* args, int32_t native)
      : nameId(name), arguments(args), nativeOnly(native) {}
  ScriptValue Evaluate() override;
  int32_t nameId;
  Expression* arguments;
  int32_t nativeOnly;
  DFunction* bound = nullptr;                     // the script's own function of that name
  int32_t argumentCount = kMaxCallArguments + 1;  // counted after the parse
  NativeFunction native = nullptr;
  uint32_t nativeGeneration = 0;

 private:
  [[gnu::noinline]] ScriptValue CallWithArguments();
};

class OtherVariable : public Expression {
 public:
  OtherVariable(int32_t object, int32_t variable) : objectId(object), variableId(variable) {}
  ScriptValue Evaluate() override;
  int32_t objectId;
  int32_t variableId;
  Declaration* objectBound = nullptr;  // the left identifier, bound after the parse, as Variable
};

class OtherFunctionCall : public Expression {
 public:
  OtherFunctionCall(int32_t object, int32_t function, Expression* args)
      : objectId(object), functionId(function), arguments(args) {}
  ScriptValue Evaluate() override;
  int32_t objectId;
  int32_t functionId;
  Expression* arguments;
  Declaration* objectBound = nullptr;  // the left identifier, bound after the parse, as Variable
};

// Execute returns none to go on with the next statement, any other value to end the function.
class Statement : public ScriptNode {
 public:
  virtual ~Statement() = default;
  virtual ScriptValue Execute();
  // Debugging aid: a kind word and a newline on standard output.
  virtual void PrintKind() const;
  Statement* next = nullptr;
  // File and line, for messages: of the token just read, or of the first part of a composite
  // node, which the parser builds only once its end is read.
  uint32_t origin = ScriptParseOrigin();
};

class ExprStat : public Statement {
 public:
  explicit ExprStat(Expression* e) : expression(e) { origin = e->origin; }
  ScriptValue Execute() override;
  Expression* expression;
};

class ReturnStat : public Statement {
 public:
  explicit ReturnStat(Expression* v) : value(v) {
    if (v != nullptr) origin = v->origin;
  }
  ScriptValue Execute() override;
  Expression* value;
};

class AssignStat : public Statement {
 public:
  AssignStat(int32_t name, Expression* v) : nameId(name), value(v) { origin = v->origin; }
  ScriptValue Execute() override;
  void PrintKind() const override;
  int32_t nameId;
  Expression* value;
  Declaration* bound = nullptr;  // the variable the assignment rules find, bound after the parse
};

class ForeignAssignStat : public Statement {
 public:
  ForeignAssignStat(int32_t object, int32_t variable, Expression* v)
      : objectId(object), variableId(variable), value(v) {
    origin = v->origin;
  }
  ScriptValue Execute() override;
  int32_t objectId;
  int32_t variableId;
  Expression* value;
  Declaration* objectBound = nullptr;  // the left identifier, bound after the parse, as Variable
};

class IfStat : public Statement {
 public:
  IfStat(Expression* c, Statement* t, Statement* e) : condition(c), thenBranch(t), elseBranch(e) {
    origin = c->origin;
  }
  ScriptValue Execute() override;
  void PrintKind() const override;
  Expression* condition;
  Statement* thenBranch;
  Statement* elseBranch;
};

class WhileStat : public Statement {
 public:
  WhileStat(Expression* c, Statement* b) : condition(c), body(b) { origin = c->origin; }
  ScriptValue Execute() override;
  Expression* condition;
  Statement* body;
};

class ForStat : public Statement {
 public:
  ForStat(int32_t variable, Expression* s, Expression* b, Statement* bodyChain)
      : variableId(variable), start(s), bound(b), body(bodyChain) {
    origin = s->origin;
  }
  ScriptValue Execute() override;
  int32_t variableId;
  Expression* start;
  Expression* bound;
  Statement* body;
  Declaration* readTarget = nullptr;   // bound after the parse, as Variable
  Declaration* writeTarget = nullptr;  // bound after the parse, as AssignStat
};

// The first declaration of a list with that name, of any kind or only a variable.
Declaration* FindNamed(Declaration* list, int32_t id);
Declaration* FindAssignable(Declaration* list, int32_t id);

// Runs a statement chain; the first value other than none ends it and is returned. Abandoned
// calls stop at once.
[[gnu::always_inline]] inline ScriptValue ExecuteChain(Statement* first) {
  for (Statement* s = first; s != nullptr; s = s->next) {
    ScriptValue result = s->Execute();
    if (result.type != SV_NONE) return result;
    if (ScriptRun.abandoned) break;
  }
  return ScriptValue::None();
}

// The operators; both operands are always evaluated before.
ScriptValue ScriptAdd(const ScriptValue& a, const ScriptValue& b);
ScriptValue ScriptSub(const ScriptValue& a, const ScriptValue& b);
ScriptValue ScriptMul(const ScriptValue& a, const ScriptValue& b);
ScriptValue ScriptDiv(const ScriptValue& a, const ScriptValue& b);
ScriptValue ScriptLess(const ScriptValue& a, const ScriptValue& b);
ScriptValue ScriptGreater(const ScriptValue& a, const ScriptValue& b);
ScriptValue ScriptLessEqual(const ScriptValue& a, const ScriptValue& b);
ScriptValue ScriptGreaterEqual(const ScriptValue& a, const ScriptValue& b);
ScriptValue ScriptEqual(const ScriptValue& a, const ScriptValue& b);
ScriptValue ScriptAnd(const ScriptValue& a, const ScriptValue& b);
ScriptValue ScriptOr(const ScriptValue& a, const ScriptValue& b);
ScriptValue ApplyScriptOperator(int32_t op, const ScriptValue& a, const ScriptValue& b);

// Binds the names of every function body of a parsed script to their declarations; replacement
// nodes come from the pool. A function whose body nests deeper than kMaxScriptNesting is reported
// and loses its statements: its calls yield none.
void BindScriptNames(Declaration* declarations, BlockPool& pool);

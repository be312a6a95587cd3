// Evaluation of the expression nodes on behalf of CurrentScripter.
#include <cstdio>
#include <cstring>

#include "main/script/name_table.h"
#include "main/script/script_errors.h"
#include "main/script/script_parser.h"
#include "main/script/scripter.h"
#include "main/script/scripter_registry.h"
#include "main/script/string_space.h"

namespace {

// Fills args with the first kMaxCallArguments values and the none terminator; every argument is
// evaluated.
[[gnu::always_inline]] inline void EvaluateArguments(Expression* first, ScriptValue* args) {
  int count = 0;
  for (Expression* e = first; e != nullptr; e = e->next) {
    ScriptValue v = e->Evaluate();
    if (count < kMaxCallArguments) args[count++] = v;
  }
  args[count] = ScriptValue::None();
}

// A call of the script's own function with at most this many arguments keeps them in an array
// of that size: a deep recursion then needs a fraction of the stack (and of the cache).
constexpr int32_t kFewArguments = 4;

// The object a "." form names: the value of the left identifier when it holds a name, else the
// identifier itself (also when no declaration is bound: then the value is the name or none).
int32_t TargetName(const Declaration* objectBound, int32_t objectId) {
  if (objectBound == nullptr) return objectId;
  ScriptValue v = objectBound->Value();
  return v.type == SV_NAME ? v.id : objectId;
}

}  // namespace

void* ScriptNode::operator new(size_t size, BlockPool& pool) {
  void* piece = pool.Alloc(int32_t(size));
  if (piece == nullptr) RaiseError("Out of memory for script nodes");
  return piece;
}

ScriptValue Expression::Evaluate() { return ScriptValue::None(); }

ScriptValue ThisValue::Evaluate() { return ScriptValue::Name(CurrentScripter->nameId); }

ScriptValue Variable::Evaluate() {
  if (bound != nullptr) return bound->Value();
  return CurrentScripter->GetVariable(nameId);
}

// The script's own function hides a native of the same name; "@" reaches the native past it.
ScriptValue LocalFunctionCall::Evaluate() {
  NestingScope level;
  if (level.Refused(origin)) return ScriptValue::None();
  if (nativeOnly == 0 && bound != nullptr && argumentCount <= kFewArguments) {
    ScriptValue args[kFewArguments + 1];
    EvaluateArguments(arguments, args);
    return CurrentScripter->Invoke(bound, args, origin);
  }
  return CallWithArguments();
}

// Natives may read past the arguments given: they get the whole array.
ScriptValue LocalFunctionCall::CallWithArguments() {
  ScriptValue args[kMaxCallArguments + 1];
  EvaluateArguments(arguments, args);
  if (nativeOnly == 0 && bound != nullptr) return CurrentScripter->Invoke(bound, args, origin);
  if (ScriptRun.abandoned) return ScriptValue::None();
  if (nativeGeneration != NativeTableGeneration()) {
    native = FindNativeFunction(nameId);
    nativeGeneration = NativeTableGeneration();
  }
  if (native == nullptr) return ScriptValue::None();
  CurrentScripterGuard guard;
  return native(args);
}

ScriptValue OtherVariable::Evaluate() {
  Scripter* target = FindScripter(TargetName(objectBound, objectId));
  if (target == nullptr) {
    ReportScriptError("Variable not found %s.%s\n", NameText(objectId), NameText(variableId));
    return ScriptValue::None();
  }
  return target->GetVariable(variableId);
}

ScriptValue OtherFunctionCall::Evaluate() {
  NestingScope level;
  if (level.Refused(origin)) return ScriptValue::None();
  int32_t targetName = TargetName(objectBound, objectId);
  ScriptValue args[kMaxCallArguments + 1];
  EvaluateArguments(arguments, args);
  Scripter* target = FindScripter(targetName);
  if (target == nullptr) {
    ReportScriptError("Function not found %s.%s\n", NameText(objectId), NameText(functionId));
    return ScriptValue::None();
  }
  return target->CallFunction(functionId, args, origin);
}

void Declaration::Print() const {
  if (declaredType == SV_INT) std::printf("int %s;\n", NameText(nameId));
  if (declaredType == SV_FLOAT) std::printf("float %s;\n", NameText(nameId));
}

void DFunction::Print() const { std::printf("function %s()\n{\n}\n", NameText(nameId)); }

const char* CopyLiteral(int32_t stringSpaceOffset) {
  const char* text = StringLiteralText(stringSpaceOffset);
  size_t length = std::strlen(text);
  void* copy = CurrentNodePool->Alloc(int32_t(length + 1));
  if (copy == nullptr) RaiseError("Out of memory for script nodes");
  std::memcpy(copy, text, length + 1);
  return static_cast<const char*>(copy);
}

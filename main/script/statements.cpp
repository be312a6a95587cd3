// Execution of the statement nodes on behalf of CurrentScripter.
#include <cstdio>

#include "main/script/script_errors.h"
#include "main/script/scripter.h"
#include "main/script/scripter_registry.h"

namespace {

void Assign(Declaration* target, int32_t nameId, const ScriptValue& value) {
  if (target == nullptr) {
    CurrentScripter->SetVariable(nameId, value);
    return;
  }
  if (target->declaredType == SV_INT) {
    target->StoreInt(ScriptValueToInt(value));
    return;
  }
  if (target->declaredType == SV_FLOAT) {
    target->StoreFloat(ScriptValueToFloat(value));
    return;
  }
  CurrentScripter->StoreValue(*target, value);
}

ScriptValue Read(Declaration* target, int32_t nameId) {
  return target != nullptr ? target->Value() : CurrentScripter->GetVariable(nameId);
}

bool IsTrue(const ScriptValue& value) { return ScriptValueToInt(value) != 0; }

// The common loop of an int variable to an int bound, with the general loop's steps in place.
ScriptValue CountInt(Declaration& counter, int32_t limit, Statement* body) {
  while (counter.payload.i <= limit && !ScriptRun.abandoned) {
    ScriptValue result = ExecuteChain(body);
    if (result.type != SV_NONE) return result;
    counter.StoreBits(SV_INT, uint32_t(counter.payload.i) + 1u);
  }
  return ScriptValue::None();
}

}  // namespace

ScriptValue Statement::Execute() { return ScriptValue::None(); }

void Statement::PrintKind() const { std::printf("stat\n"); }

ScriptValue ExprStat::Execute() {
  expression->Evaluate();
  return ScriptValue::None();
}

// A return without a value, or with none, does not end the function: scripts rely on going on.
ScriptValue ReturnStat::Execute() {
  return value != nullptr ? value->Evaluate() : ScriptValue::None();
}

ScriptValue AssignStat::Execute() {
  Assign(bound, nameId, value->Evaluate());
  return ScriptValue::None();
}

void AssignStat::PrintKind() const { std::printf("astat\n"); }

ScriptValue ForeignAssignStat::Execute() {
  ScriptValue v = CurrentScripter->GetBoundVariable(objectBound, objectId);
  // Whatever the value's type its payload names the object; a text names none.
  Scripter* target = v.type == SV_STRING ? nullptr : FindScripter(int32_t(uint32_t(v.raw)));
  if (target == nullptr) {
    ReportScriptError("Cannot find object '%s'\n", NameText(objectId));
    return ScriptValue::None();
  }
  target->SetVariable(variableId, value->Evaluate());
  return ScriptValue::None();
}

ScriptValue IfStat::Execute() {
  NestingScope level;
  if (level.Refused(origin)) return ScriptValue::None();
  return ExecuteChain(IsTrue(condition->Evaluate()) ? thenBranch : elseBranch);
}

void IfStat::PrintKind() const { std::printf("istat\n"); }

ScriptValue WhileStat::Execute() {
  NestingScope level;
  if (level.Refused(origin)) return ScriptValue::None();
  while (IsTrue(condition->Evaluate()) && !ScriptRun.abandoned) {
    ScriptValue result = ExecuteChain(body);
    if (result.type != SV_NONE) return result;
  }
  return ScriptValue::None();
}

// The bound is evaluated once, before the start; the step is always +1 and counts changes the
// body makes. A variable that cannot be assigned ends the loop instead of running it forever.
ScriptValue ForStat::Execute() {
  NestingScope level;
  if (level.Refused(origin)) return ScriptValue::None();
  ScriptValue limit = bound->Evaluate();
  ScriptValue first = start->Evaluate();
  if (writeTarget == nullptr) {
    CurrentScripter->SetVariable(variableId, first);
    return ScriptValue::None();
  }
  Assign(writeTarget, variableId, first);
  if (readTarget == writeTarget && writeTarget->declaredType == SV_INT && limit.type == SV_INT)
    return CountInt(*writeTarget, limit.i, body);
  while (!ScriptRun.abandoned) {
    if (!IsTrue(ScriptLessEqual(Read(readTarget, variableId), limit))) return ScriptValue::None();
    ScriptValue result = ExecuteChain(body);
    if (result.type != SV_NONE) return result;
    int32_t counter = ScriptValueToInt(Read(readTarget, variableId));
    Assign(writeTarget, variableId, ScriptValue::Int(int32_t(uint32_t(counter) + 1u)));
  }
  return ScriptValue::None();
}

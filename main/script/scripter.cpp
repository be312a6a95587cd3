#include "main/script/scripter.h"

#include <algorithm>
#include <cstring>

#include "core/rdzen/state_reset.h"
#include "main/script/name_table.h"
#include "main/script/script_errors.h"
#include "main/script/script_lexer.h"
#include "main/script/script_parser.h"
#include "main/script/scripter_registry.h"

Scripter* CurrentScripter = nullptr;
BlockPool* CurrentNodePool = nullptr;
constinit ScriptRunState ScriptRun;

namespace {

void FreeAllRetiredTexts() {
  std::vector<Scripter*> pending;
  pending.swap(ScriptRun.withRetiredTexts);
  for (Scripter* scripter : pending) scripter->FreeRetiredTexts();
}

void EndOfScriptCalls() {
  ScriptRun.abandoned = false;
  std::vector<Scripter*> doomed;
  doomed.swap(ScriptRun.doomedScripters);
  for (Scripter* scripter : doomed) delete scripter;
  if (!ScriptRun.withRetiredTexts.empty()) FreeAllRetiredTexts();
}

// Instances deleted during calls go now; the registry deletes the registered ones in its own
// reset.
void ResetScriptRun() {
  ScriptRun.callDepth = 0;
  ScriptRun.nesting = 0;
  EndOfScriptCalls();
  CurrentScripter = nullptr;
  CurrentNodePool = nullptr;
}

StateReset scriptRunReset(ResetLayer::kScript, ResetScriptRun);

// Ends one call of an instance: frame, current instance and, after the outermost call, the
// deferred deletions, also when a native raised an exception through the call.
class CallScope {
 public:
  CallScope(Scripter& scripter, Declaration* frame)
      : scripter_(scripter), savedScripter_(CurrentScripter), savedFrame_(scripter.frame) {
    CurrentScripter = &scripter;
    scripter.frame = frame;
    ++ScriptRun.callDepth;
  }
  ~CallScope() {
    scripter_.frame = savedFrame_;
    CurrentScripter = savedScripter_;
    if (--ScriptRun.callDepth == 0) EndOfScriptCalls();
  }
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;

  // True when a call must not start: the calls running are as deep as allowed (then reported
  // at site, or at the function's first statement for a call from the engine), or abandoned.
  static bool Refused(const DFunction& function, uint32_t site) {
    if (ScriptRun.callDepth < kMaxScriptCallDepth) return ScriptRun.abandoned;
    if (site == 0 && function.statements != nullptr) site = function.statements->origin;
    AbandonScriptCalls(site, "Script calls nested deeper than", kMaxScriptCallDepth);
    return true;
  }

 private:
  Scripter& scripter_;
  Scripter* savedScripter_;
  Declaration* savedFrame_;
};

Declaration* FindTyped(Declaration* list, int32_t id, int32_t type) {
  for (Declaration* d = list; d != nullptr; d = d->next)
    if (d->nameId == id && d->declaredType == type) return d;
  return nullptr;
}

// The text a value carries for a string variable: its own, or a name's.
const char* TextOf(const ScriptValue& value) {
  if (value.type == SV_STRING) return value.s;
  if (value.type == SV_NAME) return NameOfId(value.id);
  return nullptr;
}

int32_t NameIdOf(const ScriptValue& value) {
  if (value.type == SV_NAME) return value.id;
  if (value.type == SV_STRING) return value.s != nullptr ? InternName(value.s) : 0;
  return 0;
}

}  // namespace

// Outside every call there is nothing to abandon; the flag would outlive the calls it stops.
void AbandonScriptCalls(uint32_t origin, const char* what, int32_t limit) {
  if (ScriptRun.abandoned) return;
  ScriptRun.abandoned = ScriptRun.callDepth > 0;
  ReportScriptErrorAt(origin, "%s %d.\n", what, limit);
}

void DeleteScripterWhenIdle(Scripter* scripter) {
  if (ScriptRun.callDepth > 0)
    ScriptRun.doomedScripters.push_back(scripter);
  else
    delete scripter;
}

const char* NameText(int32_t id) {
  const char* text = NameOfId(id);
  return text != nullptr ? text : "";
}

// The parse runs with this instance and its pool current; both are restored afterwards, so a
// native that creates an object leaves its caller's instance current.
Scripter::Scripter(int32_t id, const char* name) : nameId(id) {
  nodePool.Init(kNodeBlockSize, 8);
  std::strncpy(fileName, name != nullptr ? name : "", kScriptFileNameLength - 1);
  CurrentScripterGuard guard;
  struct PoolScope {
    BlockPool* saved = CurrentNodePool;
    ~PoolScope() { CurrentNodePool = saved; }
  } poolScope;
  CurrentNodePool = &nodePool;
  CurrentScripter = this;
  ResetScriptLexer();
  ParseScript();
  BindScriptNames(declarations, nodePool);
}

Scripter::~Scripter() {
  FreeOwnedTexts(declarations);
  FreeRetiredTexts();
  std::vector<Scripter*>& pending = ScriptRun.withRetiredTexts;
  auto self = std::find(pending.begin(), pending.end(), this);
  if (self != pending.end()) pending.erase(self);
  nodePool.FreeAll();
}

void Scripter::FreeOwnedTexts(Declaration* list) {
  for (Declaration* d = list; d != nullptr; d = d->next) {
    if (d->ownText != nullptr && d->ownCapacity > kNodeBlockSize) delete[] d->ownText;
    if (d->declaredType == SV_FUNCTION) FreeOwnedTexts(static_cast<DFunction*>(d)->frameList);
  }
}

DFunction* Scripter::FindFunction(int32_t id) const {
  return static_cast<DFunction*>(FindTyped(declarations, id, SV_FUNCTION));
}

ScriptValue Scripter::CallFunction(int32_t functionId, const ScriptValue* args, uint32_t site) {
  DFunction* function = FindFunction(functionId);
  if (function == nullptr) {
    ReportScriptError("Cannot find function '%s' in '%s'.\n", NameText(functionId),
                      NameText(nameId));
    return ScriptValue::None();
  }
  return Invoke(function, args, site);
}

// Every activation of a function shares its parameters and locals: they live in its nodes.
ScriptValue Scripter::Invoke(DFunction* function, const ScriptValue* args, uint32_t site) {
  if (CallScope::Refused(*function, site)) return ScriptValue::None();
  CallScope scope(*this, function->frameList);
  if (args != nullptr) {
    const ScriptValue* arg = args;
    Declaration* parameter = function->frameList;
    for (int32_t i = 0; i < function->parameterCount && parameter != nullptr; ++i) {
      // Parameters without an argument receive none, converted.
      StoreArgument(*parameter, *arg);
      if (arg->type != SV_NONE) ++arg;
      parameter = parameter->next;
    }
  }
  ScriptValue result = ExecuteChain(function->statements);
  return ScriptRun.abandoned ? ScriptValue::None() : result;
}

ScriptValue Scripter::GetVariable(int32_t id) const {
  Declaration* found = FindNamed(frame, id);
  return GetBoundVariable(found != nullptr ? found : FindNamed(declarations, id), id);
}

ScriptValue Scripter::GetBoundVariable(const Declaration* bound, int32_t id) const {
  if (bound != nullptr) return bound->Value();
  if (FindScripter(id) != nullptr) return ScriptValue::Name(id);
  return ScriptValue::None();
}

void Scripter::SetVariable(int32_t id, const ScriptValue& value) {
  Declaration* target = FindAssignable(frame, id);
  if (target == nullptr) target = FindAssignable(declarations, id);
  if (target == nullptr) {
    ReportScriptError("Cannot find variable '%s'.\n", NameText(id));
    return;
  }
  StoreValue(*target, value);
}

// Ints and floats, the common parameters, without a call of their own.
inline void Scripter::StoreArgument(Declaration& parameter, const ScriptValue& value) {
  if (parameter.declaredType == SV_INT)
    parameter.StoreInt(ScriptValueToInt(value));
  else if (parameter.declaredType == SV_FLOAT)
    parameter.StoreFloat(ScriptValueToFloat(value));
  else
    StoreValue(parameter, value);
}

void Scripter::StoreValue(Declaration& target, const ScriptValue& value) {
  target.currentType = target.declaredType;
  switch (target.declaredType) {
    case SV_INT:
      target.StoreInt(ScriptValueToInt(value));
      break;
    case SV_FLOAT:
      target.StoreFloat(ScriptValueToFloat(value));
      break;
    case SV_NAME:
      target.StoreBits(SV_NAME, uint32_t(NameIdOf(value)));
      break;
    case SV_STRING:
      StoreText(target, TextOf(value));
      break;
    default:
      break;
  }
}

// A string variable keeps its own copy. A new text gets a new copy, never the old one's bytes:
// values already evaluated (arguments of a pending call) may still refer to the old copy, which
// is retired until no call can refer to it.
void Scripter::StoreText(Declaration& target, const char* text) {
  if (text == nullptr) {
    target.payload.s = nullptr;
    return;
  }
  // The same text again (an update that sets it every tick) keeps the copy it has.
  if (text == target.ownText ||
      (target.ownText != nullptr && std::strcmp(text, target.ownText) == 0)) {
    target.payload.s = target.ownText;
    return;
  }
  size_t length = std::strlen(text);
  int32_t capacity = int32_t(std::min<size_t>(length + 1, INT32_MAX));
  char* copy = AllocateText(capacity);
  std::memcpy(copy, text, size_t(capacity) - 1);
  copy[capacity - 1] = 0;
  if (target.ownText != nullptr) {
    if (retiredTexts_.empty()) ScriptRun.withRetiredTexts.push_back(this);
    retiredTexts_.push_back({target.ownText, target.ownCapacity});
  }
  target.ownText = copy;
  target.ownCapacity = capacity;
  target.payload.s = target.ownText;
  if (ScriptRun.callDepth == 0 && !ScriptRun.withRetiredTexts.empty()) FreeAllRetiredTexts();
}

// Texts that fit go into the node pool; a longer one is allocated on its own.
char* Scripter::AllocateText(int32_t bytes) {
  if (bytes <= kNodeBlockSize) {
    void* piece = nodePool.Alloc(bytes);
    if (piece == nullptr) RaiseError("Out of memory for script text of %d bytes", bytes);
    return static_cast<char*>(piece);
  }
  return new char[size_t(bytes)];
}

void Scripter::ReleaseText(char* text, int32_t capacity) {
  if (capacity > kNodeBlockSize)
    delete[] text;
  else
    nodePool.Release(text);
}

void Scripter::FreeRetiredTexts() {
  for (auto& [text, capacity] : retiredTexts_) ReleaseText(text, capacity);
  retiredTexts_.clear();
}

int32_t* Scripter::FindIntVariable(int32_t id) {
  Declaration* d = FindTyped(declarations, id, SV_INT);
  return d != nullptr ? &d->payload.i : nullptr;
}

float* Scripter::FindFloatVariable(int32_t id) {
  Declaration* d = FindTyped(declarations, id, SV_FLOAT);
  return d != nullptr ? &d->payload.f : nullptr;
}

void Scripter::ForEachVariable(VariableCallback callback, void* user) const {
  for (Declaration* d = declarations; d != nullptr; d = d->next)
    callback(d->declaredType, d->nameId, user);
}

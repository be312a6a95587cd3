/*
 * Turns positional script arguments into calls on the actor whose script is running. Each native
 * reads its arguments in order through Arguments, which remembers the first mismatch, then fetches
 * the actor from CurrentScriptObject and acts when both succeeded. A failed read yields null or
 * zero, so Ok() has to be tested before the values are used. The script gets None back whether the
 * call was carried out or refused.
 */
#include "main/gameobj/actor/actor_natives.h"

#include <cstdint>

#include "main/gameobj/actor/actor.h"
#include "main/gameobj/gameobj/object_script.h"

namespace {

// Positional arguments tested by their raw type; the first mismatch (or the end of the list)
// fails every later read, so nothing behind the terminating none is read.
class Arguments {
 public:
  explicit Arguments(const ScriptValue* args) : args_(args) {}
  const char* String() { return Take(SV_STRING) ? args_[index_++].s : nullptr; }
  int32_t Int() { return Take(SV_INT) ? args_[index_++].i : 0; }
  float Float() { return Take(SV_FLOAT) ? args_[index_++].f : 0.0f; }
  bool Ok() const { return ok_; }

 private:
  // The index moves on after a successful test, so a failed read stays where it is. A string value
  // holding null fails too, which spares the natives a null test on names.
  bool Take(int32_t type) {
    if (ok_ && (args_ == nullptr || args_[index_].type != type ||
                (type == SV_STRING && args_[index_].s == nullptr)))
      ok_ = false;
    return ok_;
  }
  const ScriptValue* args_;
  int32_t index_ = 0;
  bool ok_ = true;
};

// The cast is valid because IsActor has been checked first.
Actor* ScriptActor() {
  GameObject* object = CurrentScriptObject;
  return object != nullptr && object->IsActor() != 0 ? static_cast<Actor*>(object) : nullptr;
}

}  // namespace

ScriptValue NativeRegisterIdleAnimation(const ScriptValue* args) {
  Arguments in(args);
  // The reads are separate statements because C++ leaves the evaluation order of call arguments
  // open, and the reader depends on order.
  int32_t state = in.Int();
  const char* name = in.String();
  int32_t weight = in.Int();
  Actor* actor = ScriptActor();
  if (in.Ok() && actor != nullptr) actor->AddIdleAnimation(state, name, weight);
  return ScriptValue::None();
}

ScriptValue NativeRegisterAnimation(const ScriptValue* args) {
  Arguments in(args);
  int32_t state = in.Int();
  const char* kind = in.String();
  const char* name = in.String();
  Actor* actor = ScriptActor();
  if (in.Ok() && actor != nullptr) actor->SetStateAnimation(state, kind, name);
  return ScriptValue::None();
}

ScriptValue NativeRegisterExtraBody(const ScriptValue* args) {
  Arguments in(args);
  int32_t slot = in.Int();
  int32_t keepPose = in.Int();
  const char* model = in.String();
  Actor* actor = ScriptActor();
  if (in.Ok() && actor != nullptr) actor->AddExtraBody(slot, model, keepPose);
  return ScriptValue::None();
}

ScriptValue NativeActorSetWalkSpeed(const ScriptValue* args) {
  Arguments in(args);
  const char* kind = in.String();
  float speed = in.Float();
  Actor* actor = ScriptActor();
  if (in.Ok() && actor != nullptr) actor->SetWalkSpeed(kind, speed);
  return ScriptValue::None();
}

ScriptValue NativeReferenceAnimation(const ScriptValue* args) {
  Arguments in(args);
  const char* name = in.String();
  Actor* actor = ScriptActor();
  if (in.Ok() && actor != nullptr) actor->SetReferenceAnimation(name);
  return ScriptValue::None();
}

ScriptValue NativeNotInPlaceAnimation(const ScriptValue* args) {
  Arguments in(args);
  const char* name = in.String();
  Actor* actor = ScriptActor();
  if (in.Ok() && actor != nullptr) actor->SetNotInPlaceAnimation(name);
  return ScriptValue::None();
}

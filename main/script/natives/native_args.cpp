/*
 * Walks a list of script values with a single cursor and turns names into objects for the natives.
 * Required reads go through TakeRequired, which fails the whole list on a mismatch; optional ones
 * go through TakeOptional, which steps over a mistyped value. Both depend on Current, so once ok_
 * is cleared or ended_ is set, no further value is read.
 */
#include "main/script/natives/native_args.h"

#include "main/gameobj/actor/actor.h"
#include "main/gameobj/gameobj/object_script.h"
#include "main/gameobj/gameobj/world_list.h"

// The flags and the null test come before the element is touched; a null list therefore reads as
// an empty one.
const ScriptValue* NativeArgs::Current() const {
  if (!ok_ || ended_ || args_ == nullptr || args_[index_].type == SV_NONE) return nullptr;
  return &args_[index_];
}

bool NativeArgs::NextIs(int32_t type) const {
  const ScriptValue* value = Current();
  if (value == nullptr || value->type != type) return false;
  return type != SV_STRING || value->s != nullptr;
}

const ScriptValue* NativeArgs::TakeRequired(int32_t type) {
  // On a mismatch the index stays where it is.
  if (!NextIs(type)) {
    ok_ = false;
    return nullptr;
  }
  return &args_[index_++];
}

const ScriptValue* NativeArgs::TakeOptional(int32_t type) {
  const ScriptValue* value = Current();
  if (value == nullptr) {
    // The terminator: no later value is present.
    ended_ = true;
    return nullptr;
  }
  // The step comes before the type test: an int 5 met by OptionalFloat yields the fallback, and
  // the next read starts behind it.
  ++index_;
  if (value->type != type || (type == SV_STRING && value->s == nullptr)) return nullptr;
  return value;
}

const char* NativeArgs::String() {
  const ScriptValue* value = TakeRequired(SV_STRING);
  return value != nullptr ? value->s : "";
}

int32_t NativeArgs::Int() {
  const ScriptValue* value = TakeRequired(SV_INT);
  return value != nullptr ? ScriptValueToInt(*value) : 0;
}

float NativeArgs::Float() {
  const ScriptValue* value = TakeRequired(SV_FLOAT);
  return value != nullptr ? ScriptValueToFloat(*value) : 0.0f;
}

int32_t NativeArgs::Number() {
  // NextIs has already confirmed a float, so TakeRequired cannot return null here. 2.9 gives 2;
  // anything but a float is left to Int, which fails the list unless it is an int.
  if (NextIs(SV_FLOAT)) return ScriptValueToInt(*TakeRequired(SV_FLOAT));
  return Int();
}

const char* NativeArgs::OptionalString(const char* fallback) {
  const ScriptValue* value = TakeOptional(SV_STRING);
  return value != nullptr ? value->s : fallback;
}

int32_t NativeArgs::OptionalInt(int32_t fallback) {
  const ScriptValue* value = TakeOptional(SV_INT);
  return value != nullptr ? ScriptValueToInt(*value) : fallback;
}

float NativeArgs::OptionalFloat(float fallback) {
  const ScriptValue* value = TakeOptional(SV_FLOAT);
  return value != nullptr ? ScriptValueToFloat(*value) : fallback;
}

GameObject* NamedObject(const char* name) {
  return name != nullptr ? FindObjectByName(name) : nullptr;
}

Actor* NamedActor(const char* name) { return name != nullptr ? FindActor(name) : nullptr; }

Actor* AsActor(GameObject* object) {
  return object != nullptr && object->IsActor() != 0 ? static_cast<Actor*>(object) : nullptr;
}

Actor* ScriptActor() { return AsActor(CurrentScriptObject); }

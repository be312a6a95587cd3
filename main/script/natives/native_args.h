// The one argument reader of the natives, and the lookups they share.
//
// Arguments are the values from the first up to the terminating none; no count is passed. A
// value counts as present only while every value before it is present, so nothing behind the
// terminator is read. Types are tested on the raw type code before any conversion: a string
// must be an SV_STRING (a name value such as `this` is refused), an int an SV_INT, a float an
// SV_FLOAT. A native reads its arguments first to last and gives its default result, without a
// message, when Ok() is false; only then does it resolve names.
#pragma once

#include <cstdint>

#include "main/script/script_value.h"

class Actor;
class GameObject;

class NativeArgs {
 public:
  explicit NativeArgs(const ScriptValue* args) : args_(args) {}

  // Required arguments: a missing or mistyped one fails the list, and every later read fails
  // too (with an empty text, 0 or 0.0).
  const char* String();
  int32_t Int();
  float Float();
  // An int, or a float truncated toward zero (saturating).
  int32_t Number();

  // Optional arguments: used only when present and of their type. A present value of another
  // type leaves the default and is passed over, so the next position is read next; the end of
  // the list ends every later optional read. A failed list reads nothing more.
  const char* OptionalString(const char* fallback = nullptr);
  int32_t OptionalInt(int32_t fallback = 0);
  float OptionalFloat(float fallback = 0.0f);
  // Whether the next optional value would be taken as that type (present and of it).
  bool NextIs(int32_t type) const;

  bool Ok() const { return ok_; }

 private:
  // The value at the reading position, or null at the end or after a failure.
  const ScriptValue* Current() const;
  const ScriptValue* TakeRequired(int32_t type);
  const ScriptValue* TakeOptional(int32_t type);

  const ScriptValue* args_;
  int32_t index_ = 0;
  bool ok_ = true;
  bool ended_ = false;
};

// The default results.
inline ScriptValue NativeNone() { return ScriptValue::None(); }
inline ScriptValue NativeInt(int32_t value) { return ScriptValue::Int(value); }

// The first world object of that name (letter case ignored); null for none or a null name.
GameObject* NamedObject(const char* name);
// The same when it is an actor.
Actor* NamedActor(const char* name);
// The object as an actor, or null.
Actor* AsActor(GameObject* object);
// CurrentScriptObject when it is an actor.
Actor* ScriptActor();

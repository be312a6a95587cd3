// World objects and calls into other objects' scripts.
#include <strings.h>

#include "main/gameobj/gameobj/active_area.h"
#include "main/gameobj/gameobj/active_bitmap_animation.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/object_script.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/script/global_strings.h"
#include "main/script/natives/native_args.h"
#include "main/script/natives/natives.h"
#include "main/script/natives/object_calls.h"
#include "main/script/scripter.h"

// Both casts are unchecked, so the IsItem and IsActiveArea answers are what makes them valid; keep
// each test in front of its cast.
void ReadBackObjectVariables(GameObject& object) {
  object.ReadNameID();
  if (object.IsItem() != 0) static_cast<Item&>(object).ReadOwner();
  if (object.IsActiveArea() != 0) static_cast<ActiveArea&>(object).ReadAreaName();
}

void CallObjectFunctionAndReadBack(GameObject& object, const char* function,
                                   const ScriptValue* args) {
  // An undeclared function also skips the read-back, so the object's fields stay exactly as they
  // were.
  if (DeclaresScriptFunction(object, function) == 0) return;
  // Held over the read-back as well: a level change inside the call destroys the object only
  // when the outermost deferral ends.
  DeferDestruction keepObjects;
  // Both guards stay in force through the read-back and end in reverse order: this one first, then
  // the deferral that keeps the object's memory alive.
  CurrentScripterGuard keepScripter;
  CallDeclaredFunction(object, function, args);
  ReadBackObjectVariables(object);
}

void RunObjectFunction(const char* objectName, const char* function) {
  GameObject* object = NamedObject(objectName);
  // The world's objects win over the last level manager. The null tests must come before
  // strcasecmp, which cannot take a null string.
  if (object == nullptr && PreviousLevel != nullptr && objectName != nullptr &&
      strcasecmp(PreviousLevel->GetName(), objectName) == 0)
    object = PreviousLevel;
  if (object == nullptr) return;
  // The argument list is a local, so its address is good only until this function returns.
  ScriptValue none = ScriptValue::None();
  CallObjectFunctionAndReadBack(*object, function, &none);
}

ScriptValue NativeIsObject(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  // Ok() is tested first, so a name that could not be read is never looked up; the script gets 0
  // for that as well as for an unknown name.
  return NativeInt(in.Ok() && NamedObject(name) != nullptr ? 1 : 0);
}

// The name text lives as long as the program (the name table) or is a literal.
ScriptValue NativeGetName(const ScriptValue*) {
  if (CurrentScriptObject == nullptr) return NativeNone();
  return ScriptValue::String(CurrentScriptObject->GetName());
}

ScriptValue NativeGetNameID(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  GameObject* object = in.Ok() ? NamedObject(name) : nullptr;
  // -1 answers both an unreadable argument and a name that matches no object.
  return NativeInt(object != nullptr ? object->nameID : -1);
}

namespace {

// Shared body of the enable and disable commands, which differ only in the value stored. An
// unknown name is ignored without telling the script.
ScriptValue SetEnabled(const ScriptValue* args, int32_t enabled) {
  NativeArgs in(args);
  const char* name = in.String();
  if (!in.Ok()) return NativeNone();
  if (GameObject* object = NamedObject(name)) object->enabled = enabled;
  return NativeNone();
}

}  // namespace

ScriptValue NativeEnableObject(const ScriptValue* args) { return SetEnabled(args, 1); }
ScriptValue NativeDisableObject(const ScriptValue* args) { return SetEnabled(args, 0); }

// Takes no name: it acts on the object whose script is running, and does nothing when there is
// none.
ScriptValue NativeDisable(const ScriptValue*) {
  if (CurrentScriptObject != nullptr) CurrentScriptObject->enabled = 0;
  return NativeNone();
}

ScriptValue NativeDeleteObject(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  if (!in.Ok()) return NativeNone();
  // Only marks the object; nothing is destroyed here, so a script may name its own object and
  // still run on after this call.
  if (GameObject* object = NamedObject(name)) object->to_kill = 1;
  return NativeNone();
}

ScriptValue NativeGO_RunFun(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  const char* function = in.String();
  // Whatever the called function returns is dropped; the script gets none in every case.
  if (in.Ok()) RunObjectFunction(name, function);
  return NativeNone();
}

ScriptValue NativeS_stricmp(const ScriptValue* args) {
  NativeArgs in(args);
  const char* a = in.String();
  const char* b = in.String();
  // Only 0 means equal, so "Door" and "door" give 0. The -1 for unreadable arguments looks the
  // same as a first string that sorts lower.
  return NativeInt(in.Ok() ? strcasecmp(a, b) : -1);
}

ScriptValue NativeSetGlobalStringVariable(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  const char* value = in.String();
  if (in.Ok()) PutGlobalString(name, value);
  return NativeNone();
}

ScriptValue NativeABA_Impulse(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  if (!in.Ok()) return NativeNone();
  GameObject* object = NamedObject(name);
  // The type code must be checked before the static_cast, which does no check itself; objects of
  // other types are ignored.
  if (object != nullptr && object->GetTypeCode() == kTypeActiveBitmapAnimation)
    static_cast<ActiveBitmapAnimation*>(object)->Impulse(0);
  return NativeNone();
}

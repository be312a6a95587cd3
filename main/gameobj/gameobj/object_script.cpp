/*
 * Looks up functions in a game object's script and runs them. Both call forms end in the one
 * taking an id, which returns None for an undeclared function before it changes anything.
 */
#include "main/gameobj/gameobj/object_script.h"

#include "core/rdzen/state_reset.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/game_object.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"

constinit GameObject* CurrentScriptObject = nullptr;

namespace {

const StateReset scriptObjectReset(ResetLayer::kGame, [] { CurrentScriptObject = nullptr; });

// Keeps the previous object and puts it back on destruction, so when a script of A calls into B,
// CurrentScriptObject is A again once B's function ends.
struct ScriptObjectScope {
  explicit ScriptObjectScope(GameObject& object) : saved(CurrentScriptObject) {
    CurrentScriptObject = &object;
  }
  ~ScriptObjectScope() { CurrentScriptObject = saved; }
  GameObject* saved;
};

// A negative id, such as the -1 passed for a null name, counts as undeclared and never reaches
// FindFunction.
DFunction* DeclaredFunction(GameObject& object, int32_t functionId) {
  if (object.scripter == nullptr || functionId < 0) return nullptr;
  return object.scripter->FindFunction(functionId);
}

}  // namespace

int32_t DeclaresScriptFunction(GameObject& object, const char* function) {
  if (function == nullptr) return 0;
  return DeclaredFunction(object, FindNameId(function)) != nullptr ? 1 : 0;
}

ScriptValue CallDeclaredFunction(GameObject& object, const char* function,
                                 const ScriptValue* args) {
  return CallDeclaredFunction(object, function != nullptr ? FindNameId(function) : -1, args);
}

ScriptValue CallDeclaredFunction(GameObject& object, int32_t functionId, const ScriptValue* args) {
  DFunction* declared = DeclaredFunction(object, functionId);
  if (declared == nullptr) return ScriptValue::None();
  Scripter* scripter = object.scripter;
  // Declared before the scope, so it is destroyed after it: CurrentScriptObject is already
  // restored when held deletions can run.
  DeferDestruction keepObjects;
  ScriptObjectScope scope(object);
  ++GameClock.ScriptCallsThisTick;
  return scripter->Invoke(declared, args);
}

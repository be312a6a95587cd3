// The engine's calls into an object's script: a function runs only when the script declares
// it, with the object as CurrentScriptObject for the call.
#pragma once

#include <cstdint>

#include "main/script/script_value.h"

class GameObject;

// The game object whose script function is running; null outside such calls.
extern GameObject* CurrentScriptObject;

// 1 when the object's script declares the function.
int32_t DeclaresScriptFunction(GameObject& object, const char* function);
// Runs the function when declared, raising the tick's script-call count; none otherwise.
// CurrentScriptObject is restored on every path, also when the call raises. Objects destroyed
// during the call (the caller itself, by a level change) are deleted when it returns.
ScriptValue CallDeclaredFunction(GameObject& object, const char* function,
                                 const ScriptValue* args = nullptr);
ScriptValue CallDeclaredFunction(GameObject& object, int32_t functionId,
                                 const ScriptValue* args = nullptr);

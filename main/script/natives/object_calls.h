// Running an object's script function on behalf of a script or a scriptlet, and reading back
// what the call may have changed. GO_RunFun, Actor_GORunFun and the scriptlet command GO_RUNFUN
// share it.
#pragma once

#include "main/script/script_value.h"

class GameObject;

// The object's "nameID" again; an item also its "Owner" and "useAnim", an active area its
// "areaName".
void ReadBackObjectVariables(GameObject& object);
// Calls the function when the object's script declares it (args may be null: no arguments),
// then reads the object back. The object stays valid memory throughout, also when the call
// replaced the world.
void CallObjectFunctionAndReadBack(GameObject& object, const char* function,
                                   const ScriptValue* args);
// The object of that name, or else the last level manager when its name matches (letter case
// ignored); nothing when there is neither.
void RunObjectFunction(const char* objectName, const char* function);

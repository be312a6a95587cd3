// The table of engine operations that scripts call by name.
#pragma once

#include <cstdint>

#include "main/script/script_value.h"

// Arguments are consecutive values ending with one of type SV_NONE; no count is passed, each
// native checks its own.
using NativeFunction = ScriptValue (*)(const ScriptValue* args);

// Appends {InternName(name), function} and returns the ID; a later duplicate is never reached.
int32_t RegisterScriptFunction(const char* name, NativeFunction function);
// The first entry's result, or none without a message when no native has that name.
ScriptValue CallNativeFunction(int32_t nameId, const ScriptValue* args);
// The first entry's function or null.
NativeFunction FindNativeFunction(int32_t nameId);
// Raised by every registration, so that call sites may cache their lookup.
uint32_t NativeTableGeneration();

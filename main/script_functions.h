// The engine's natives: every name scripts call besides "print", bound in the order of the
// catalogue. RegisterBuiltinFunctions runs it after "print" (the game installs it before main).
#pragma once

#include <span>

#include "main/script/native_functions.h"

struct ScriptFunctionRow {
  const char* name;
  NativeFunction function;
};

// The 116 natives in their order of binding.
std::span<const ScriptFunctionRow> ScriptFunctionTable();
void RegisterScriptFunctions();

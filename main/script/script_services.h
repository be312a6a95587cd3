// What the program's start-up and shutdown call of the script language.
#pragma once

#include "main/script/global_strings.h"
#include "main/script/script_paths.h"
#include "main/script/scripter_registry.h"
#include "main/script/string_space.h"

// Binds the natives of the language itself ("print"); other subsystems register their own.
void RegisterBuiltinFunctions();
// The engine's natives, bound by RegisterBuiltinFunctions after "print": the game installs
// the binder before main (the language alone has none).
using ScriptFunctionsBinder = void (*)();
void SetScriptFunctionsBinder(ScriptFunctionsBinder binder);

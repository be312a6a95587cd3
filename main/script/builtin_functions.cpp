// The natives that the language itself defines; other subsystems register theirs.
#include "main/script/native_functions.h"
#include "main/script/script_services.h"

namespace {

ScriptValue Print(const ScriptValue*) { return ScriptValue::None(); }

}  // namespace

void RegisterBuiltinFunctions() { RegisterScriptFunction("print", Print); }

void InitScriptlets() {}

// The natives that the language itself defines; the engine's own follow through the binder the
// game installs.
#include "main/script/native_functions.h"
#include "main/script/script_services.h"

namespace {

ScriptValue Print(const ScriptValue*) { return ScriptValue::None(); }

// Set by a static initialiser of the game and never changed afterwards, so no reset touches it.
constinit ScriptFunctionsBinder engineBinder = nullptr;

}  // namespace

void SetScriptFunctionsBinder(ScriptFunctionsBinder binder) { engineBinder = binder; }

void RegisterBuiltinFunctions() {
  RegisterScriptFunction("print", Print);
  if (engineBinder != nullptr) engineBinder();
}

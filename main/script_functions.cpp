// The one table of the engine's natives, in the catalogue's order of binding. Rows are added as
// the natives' operations are built.
#include "main/script_functions.h"

#include "main/gameobj/actor/actor_natives.h"
#include "main/script/native_functions.h"
#include "main/script/script_services.h"

namespace {

struct NativeRow {
  const char* name;
  NativeFunction function;
};

constexpr NativeRow kScriptFunctions[] = {
    {"RegisterIdleAnimation", NativeRegisterIdleAnimation},
    {"RegisterAnimation", NativeRegisterAnimation},
    {"RegisterExtraBody", NativeRegisterExtraBody},
    {"ActorSetWalkSpeed", NativeActorSetWalkSpeed},
    {"ReferenceAnimation", NativeReferenceAnimation},
    {"NotInPlaceAnimation", NativeNotInPlaceAnimation},
};

struct InstallBinder {
  InstallBinder() { SetScriptFunctionsBinder(RegisterScriptFunctions); }
};
const InstallBinder installBinder;

}  // namespace

void RegisterScriptFunctions() {
  for (const NativeRow& row : kScriptFunctions) RegisterScriptFunction(row.name, row.function);
}

/*
 * Resolves a name to its id and then to the script's own variable; a null script, a negative id
 * and a failed lookup all end in the same raise, so callers get no null.
 */
#include "main/gameobj/gameobj/required_variable.h"

#include "core/rdzen/log.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"

int32_t* RequireIntVariable(Scripter* script, const char* name) {
  int32_t id = FindNameId(name);
  int32_t* bound = script != nullptr && id >= 0 ? script->FindIntVariable(id) : nullptr;
  if (bound == nullptr) RaiseError("Variable %s not found", name);
  return bound;
}

float* RequireFloatVariable(Scripter* script, const char* name) {
  int32_t id = FindNameId(name);
  float* bound = script != nullptr && id >= 0 ? script->FindFloatVariable(id) : nullptr;
  if (bound == nullptr) RaiseError("Variable %s not found", name);
  return bound;
}

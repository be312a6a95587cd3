#include "main/script/native_functions.h"

#include <vector>

#include "core/rdzen/state_reset.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"

namespace {

struct NativeEntry {
  int32_t nameId;
  NativeFunction handler;
};

// Filled at start-up; the capacity of the original (1,000) is no limit here.
std::vector<NativeEntry>& Table() {
  static std::vector<NativeEntry> table;
  return table;
}

uint32_t generation = 1;

// The natives that static initialisers registered before the first reset stay through every
// later one; call sites see a new generation.
bool countTaken = false;
size_t countAtStart = 0;

void ResetNativeTable() {
  if (!countTaken) {
    countAtStart = Table().size();
    countTaken = true;
  }
  Table().resize(countAtStart);
  ++generation;
}

StateReset nativeTableReset(ResetLayer::kScript, ResetNativeTable);

}  // namespace

int32_t RegisterScriptFunction(const char* name, NativeFunction function) {
  int32_t id = InternName(name);
  Table().push_back({id, function});
  ++generation;
  return id;
}

NativeFunction FindNativeFunction(int32_t nameId) {
  for (const NativeEntry& entry : Table())
    if (entry.nameId == nameId) return entry.handler;
  return nullptr;
}

ScriptValue CallNativeFunction(int32_t nameId, const ScriptValue* args) {
  NativeFunction function = FindNativeFunction(nameId);
  if (function == nullptr) return ScriptValue::None();
  CurrentScripterGuard guard;
  return function(args);
}

uint32_t NativeTableGeneration() { return generation; }

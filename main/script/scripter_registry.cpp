#include "main/script/scripter_registry.h"

#include <cstring>
#include <vector>

#include "core/rdzen/state_reset.h"
#include "main/script/name_table.h"
#include "main/script/script_errors.h"
#include "main/script/script_loader.h"
#include "main/script/script_reuse.h"
#include "main/script/string_space.h"

namespace {

// Every instance in registration order; deletion moves the last entry into the freed place. The
// original's 1,000 is no limit here. Instances are also indexed by their name ID (below
// kNameTableSlots), so that the "." forms find theirs without a scan: firstPlusOne holds the
// registry index plus one of the first instance of each name (0: none).
struct ScripterRegistry {
  std::vector<Scripter*> instances;
  int32_t firstPlusOne[kNameTableSlots] = {};
  int32_t count[kNameTableSlots] = {};
};

constinit ScripterRegistry registry;

void Destroy(Scripter* scripter) { DeleteScripterWhenIdle(scripter); }

bool IsNameId(int32_t id) { return id >= 0 && id < kNameTableSlots; }

// A name held by two or more instances is found by a scan from the front: only duplicates,
// which registration reports, need it.
void FindFirstAgain(int32_t id) {
  registry.firstPlusOne[id] = 0;
  for (size_t i = 0; i < registry.instances.size(); ++i) {
    if (registry.instances[i]->nameId == id) {
      registry.firstPlusOne[id] = int32_t(i) + 1;
      return;
    }
  }
}

void Append(Scripter* scripter) {
  registry.instances.push_back(scripter);
  int32_t id = scripter->nameId;
  if (registry.count[id]++ == 0) registry.firstPlusOne[id] = int32_t(registry.instances.size());
}

void RemoveAt(size_t index) {
  std::vector<Scripter*>& instances = registry.instances;
  Scripter* scripter = instances[index];
  Scripter* moved = instances.back();
  instances[index] = moved;
  instances.pop_back();
  int32_t id = scripter->nameId;
  if (--registry.count[id] == 0)
    registry.firstPlusOne[id] = 0;
  else
    FindFirstAgain(id);
  if (moved != scripter && moved->nameId != id) {
    if (registry.count[moved->nameId] == 1)
      registry.firstPlusOne[moved->nameId] = int32_t(index) + 1;
    else
      FindFirstAgain(moved->nameId);
  }
  Destroy(scripter);
}

// Registry index of the instance, or -1.
int32_t IndexOf(const Scripter* scripter) {
  int32_t first = IsNameId(scripter->nameId) ? registry.firstPlusOne[scripter->nameId] - 1 : -1;
  if (first >= 0 && registry.instances[size_t(first)] == scripter) return first;
  for (size_t i = 0; i < registry.instances.size(); ++i)
    if (registry.instances[i] == scripter) return int32_t(i);
  return -1;
}

void ResetRegistry() { DeleteScripter(-1); }

StateReset registryReset(ResetLayer::kScript, ResetRegistry);

}  // namespace

Scripter* RegisterScripterFromSource(const char* name, const char* fileName) {
  int32_t id = InternName(name);
  for (int32_t i = 0; i < registry.count[id]; ++i)
    ReportScriptError("Scripter %s already registered\n", name);
  ScriptSourceText& source = CurrentScriptSource();
  source.Clear();
  ClearStringSpace();  // the literals of the last script are in its nodes already
  Scripter* scripter = ParseScriptFile(id, fileName);
  source.Clear();
  Append(scripter);
  return scripter;
}

Scripter* FindScripter(int32_t nameId) {
  if (!IsNameId(nameId) || registry.firstPlusOne[nameId] == 0) return nullptr;
  return registry.instances[size_t(registry.firstPlusOne[nameId] - 1)];
}

Scripter* FindScripterByName(const char* name) { return FindScripter(FindNameId(name)); }

int32_t ScripterCount() { return int32_t(registry.instances.size()); }

Scripter* ScripterAt(int32_t index) {
  if (index < 0 || size_t(index) >= registry.instances.size()) return nullptr;
  return registry.instances[size_t(index)];
}

ScriptValue CallObjectFunction(int32_t objectId, int32_t functionId, const ScriptValue* args) {
  Scripter* scripter = FindScripter(objectId);
  if (scripter == nullptr) {
    ReportScriptError("Script function not found %s.%s\n", NameText(objectId),
                      NameText(functionId));
    return ScriptValue::None();
  }
  return scripter->CallFunction(functionId, args);
}

void DeleteScripter(int32_t nameId) {
  if (nameId < 0) {
    std::vector<Scripter*> all;
    all.swap(registry.instances);
    for (Scripter* scripter : all) {
      registry.firstPlusOne[scripter->nameId] = 0;
      registry.count[scripter->nameId] = 0;
    }
    for (Scripter* scripter : all) Destroy(scripter);
    return;
  }
  if (IsNameId(nameId) && registry.firstPlusOne[nameId] != 0)
    return RemoveAt(size_t(registry.firstPlusOne[nameId] - 1));
  ReportScriptError("Scripter not found in delete '%s'\n", NameText(nameId));
}

void DeleteScripterInstance(Scripter* scripter) {
  int32_t index = scripter != nullptr ? IndexOf(scripter) : -1;
  if (index >= 0) return RemoveAt(size_t(index));
  if (scripter != nullptr)
    ReportScriptError("Scripter not found in delete '%s'\n", NameText(scripter->nameId));
}

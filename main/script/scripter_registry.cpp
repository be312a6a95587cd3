#include "main/script/scripter_registry.h"

#include <cstring>
#include <vector>

#include "main/script/name_table.h"
#include "main/script/script_errors.h"
#include "main/script/script_loader.h"
#include "main/script/string_space.h"

namespace {

// Deletion moves the last entry into the freed place. The original's 1,000 is no limit here.
std::vector<Scripter*>& Registry() {
  static std::vector<Scripter*> registry;
  return registry;
}

void Destroy(Scripter* scripter) { DeleteScripterWhenIdle(scripter); }

void RemoveAt(size_t index) {
  std::vector<Scripter*>& registry = Registry();
  Scripter* scripter = registry[index];
  registry[index] = registry.back();
  registry.pop_back();
  Destroy(scripter);
}

}  // namespace

Scripter* RegisterScripterFromSource(const char* name, const char* fileName) {
  int32_t id = InternName(name);
  for (Scripter* scripter : Registry())
    if (scripter->nameId == id) ReportScriptError("Scripter %s already registered\n", name);
  ScriptSourceText& source = CurrentScriptSource();
  source.Clear();
  ClearStringSpace();  // the literals of the last script are in its nodes already
  char loadedName[kScriptFileNameLength] = {};
  LoadScriptFile(fileName, loadedName);
  Scripter* scripter = new Scripter(id, loadedName);
  source.Clear();
  Registry().push_back(scripter);
  return scripter;
}

Scripter* FindScripter(int32_t nameId) {
  for (Scripter* scripter : Registry())
    if (scripter->nameId == nameId) return scripter;
  return nullptr;
}

Scripter* FindScripterByName(const char* name) {
  if (name == nullptr) return nullptr;
  for (Scripter* scripter : Registry()) {
    const char* text = NameOfId(scripter->nameId);
    if (text != nullptr && std::strcmp(text, name) == 0) return scripter;
  }
  return nullptr;
}

int32_t ScripterCount() { return int32_t(Registry().size()); }

Scripter* ScripterAt(int32_t index) {
  if (index < 0 || size_t(index) >= Registry().size()) return nullptr;
  return Registry()[size_t(index)];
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
  std::vector<Scripter*>& registry = Registry();
  if (nameId < 0) {
    std::vector<Scripter*> all;
    all.swap(registry);
    for (Scripter* scripter : all) Destroy(scripter);
    return;
  }
  for (size_t i = 0; i < registry.size(); ++i)
    if (registry[i]->nameId == nameId) return RemoveAt(i);
  ReportScriptError("Scripter not found in delete '%s'\n", NameText(nameId));
}

void DeleteScripterInstance(Scripter* scripter) {
  std::vector<Scripter*>& registry = Registry();
  for (size_t i = 0; i < registry.size(); ++i)
    if (registry[i] == scripter) return RemoveAt(i);
  if (scripter != nullptr)
    ReportScriptError("Scripter not found in delete '%s'\n", NameText(scripter->nameId));
}

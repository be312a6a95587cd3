// The class list and creation by class name.
#include "main/gameobj/gameobj/class_registry.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "core/ut/game_log.h"
#include "main/gameobj/gameobj/attributes.h"

namespace {

struct ClassRegistryState {
  ClassRecord* head = nullptr;
};
ClassRegistryState Registry;

void ResetClassRegistry() {
  while (ClassRecord* record = Registry.head) {
    Registry.head = record->next;
    delete record;
  }
  Registry = {};
}

const StateReset classRegistryReset(ResetLayer::kGame, ResetClassRegistry);

}  // namespace

void RegisterClass(const char* name, ClassCreator creator) {
  GameLogPrintf("Registering class: %s\n", name);
  for (ClassRecord* record = Registry.head; record != nullptr; record = record->next) {
    if (strncasecmp(record->name, name, kClassNameSize) == 0) {
      record->creator = creator;
      return;
    }
  }
  auto* record = new ClassRecord{};
  snprintf(record->name, sizeof record->name, "%s", name);
  record->creator = creator;
  record->next = Registry.head;
  record->previous = nullptr;
  if (Registry.head != nullptr) Registry.head->previous = record;
  Registry.head = record;
}

const ClassRecord* FindClassRecord(const char* name) {
  for (ClassRecord* record = Registry.head; record != nullptr; record = record->next)
    if (strcmp(record->name, name) == 0) return record;
  return nullptr;
}

GameObject* CreateObjectByClass(const char* name, Scripter* script) {
  const ClassRecord* record = FindClassRecord(name);
  if (record == nullptr) RaiseError("Unable to create class: %s\n", name);
  return record->creator(script);
}

const ClassRecord* ClassListHead() { return Registry.head; }

void InitClassRegistry() {
  GameObjectVariables();
  RegisterAllClasses();
}

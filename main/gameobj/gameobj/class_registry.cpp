// The class list and creation by class name.
#include "main/gameobj/gameobj/class_registry.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "core/ut/game_log.h"
#include "main/class_table.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/gameobj/gameobj/bitmap_animation.h"

namespace {

struct ClassRegistryState {
  ClassRecord* head = nullptr;
};
ClassRegistryState Registry;

// The list owns its records, so pointers got from FindClassRecord or ClassListHead do not outlive
// this.
void ResetClassRegistry() {
  while (ClassRecord* record = Registry.head) {
    Registry.head = record->next;
    delete record;
  }
  Registry = {};
}

const StateReset classRegistryReset(ResetLayer::kGame, ResetClassRegistry);

// Even an empty list is chained to its base, so a load finds the inherited attributes through it.
VariableManager& EmptyListOf(VariableManager& manager, VariableManager& base) {
  return DeclaredList(manager, &base, [](AttributeList&) {});
}

}  // namespace

void RegisterClass(const char* name, ClassCreator creator) {
  GameLogPrintf("Registering class: %s\n", name);
  for (ClassRecord* record = Registry.head; record != nullptr; record = record->next) {
    // Case is ignored here but not in FindClassRecord: the record keeps its first spelling, and
    // only that spelling finds it.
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
  // The creator call below relies on RaiseError not returning.
  if (record == nullptr) RaiseError("Unable to create class: %s\n", name);
  return record->creator(script);
}

const ClassRecord* ClassListHead() { return Registry.head; }

VariableManager& LevelVariables() {
  static VariableManager manager;
  // Goes through DeclaredList on every call, so the list is declared again after a reset.
  return EmptyListOf(manager, GameObjectVariables());
}

VariableManager& ActiveAreaVariables() {
  static VariableManager manager;
  return EmptyListOf(manager, GameObjectVariables());
}

VariableManager& ActiveBitmapAnimationVariables() {
  static VariableManager manager;
  return EmptyListOf(manager, BitmapAnimationVariables());
}

const ClassTableRow* FindClassTableRow(const char* name) {
  if (name == nullptr) return nullptr;
  int32_t count = 0;
  const ClassTableRow* table = RegisteredClassTable(&count);
  for (int32_t i = 0; i < count; ++i)
    if (strcmp(table[i].name, name) == 0) return &table[i];
  return nullptr;
}

bool ClassDescendsFrom(const char* name, const char* ancestor) {
  // The bases form a tree rooted at GameObject; the bound only guards a broken table.
  int32_t count = 0;
  RegisteredClassTable(&count);
  const ClassTableRow* row = FindClassTableRow(name);
  // A path without a loop visits each row at most once, so count steps are enough to reach the
  // root.
  for (int32_t depth = 0; row != nullptr && depth < count; ++depth) {
    // Tested before the step up, so a class counts as its own ancestor. The walk ends when a base
    // name, such as GameObject's empty one, has no row.
    if (strcmp(row->name, ancestor) == 0) return true;
    row = FindClassTableRow(row->base);
  }
  return false;
}

void RegisterAllClasses() {
  int32_t count = 0;
  const ClassTableRow* table = RegisteredClassTable(&count);
  for (int32_t i = 0; i < count; ++i) {
    RegisterClass(table[i].name, table[i].creator);
    // Called for its effect, the declaration of the class's list; the returned manager is not
    // needed here.
    table[i].list();
  }
}

void InitClassRegistry() {
  // Comes first because a function such as LevelVariables constructs its own static manager before
  // it asks for its base's. This way the root manager is constructed ahead of those chained to it,
  // and FreeAttributeLists, which goes in reverse, clears it after them.
  GameObjectVariables();
  RegisterAllClasses();
}

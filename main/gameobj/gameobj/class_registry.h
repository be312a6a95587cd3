// The class registry: the class name a save game records, mapped to a creator that builds an
// empty object of that class. Every concrete game-object class is registered, so a reloaded
// object keeps its class; the table of registrations is kept as data for the tests.
#pragma once

#include <cstdint>

class GameObject;
class Scripter;
class VariableManager;

constexpr int32_t kClassNameSize = 64;

// Builds the object with the script (which may be null); a throwing constructor leaves no
// object and the exception goes on.
using ClassCreator = GameObject* (*)(Scripter* script);

struct ClassRecord {
  char name[kClassNameSize];
  ClassCreator creator;
  ClassRecord* next;      // registered before it
  ClassRecord* previous;  // registered after it
};

// One row of the registration table: the class, its base's name ("" for GameObject), the list
// it owns and its creator.
struct ClassTableRow {
  const char* name;
  const char* base;
  ClassCreator creator;
  VariableManager& (*list)();
  int32_t typeCode;
  int32_t ownAttributes;
};

// Registers the game-object classes and declares their attribute lists.
void InitClassRegistry();
// Logs "Registering class: %s"; a name already held (first 64 characters, any case) only gets
// the new creator.
void RegisterClass(const char* name, ClassCreator creator);
// The newest record of exactly that name, or null.
const ClassRecord* FindClassRecord(const char* name);
// Builds an object of the class (exact name), not yet in the world list. An unknown name is
// the error "Unable to create class: %s\n".
GameObject* CreateObjectByClass(const char* name, Scripter* script);
// The newest record; the walk follows next.
const ClassRecord* ClassListHead();

// The registration table's row of exactly that name (main/class_table.h), or null.
const ClassTableRow* FindClassTableRow(const char* name);
// True when the table's class of that name is the ancestor or derives from it.
bool ClassDescendsFrom(const char* name, const char* ancestor);
// Registers every class of the table in its order and declares its list.
void RegisterAllClasses();

// The empty lists of the registered classes without attributes of their own whose code was
// built before the registry (their objects write through the base's list, the same lines).
VariableManager& LevelVariables();
VariableManager& ActiveAreaVariables();
VariableManager& ActiveBitmapAnimationVariables();

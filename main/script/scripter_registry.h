// Every live script instance, in registration order.
#pragma once

#include <cstdint>

#include "main/script/scripter.h"

// Interns the name, assembles the file from the active script source, parses and registers.
// A name already registered is reported ("Scripter %s already registered\n") and registered again.
Scripter* RegisterScripterFromSource(const char* name, const char* fileName);
// As above with the script files read through the engine's streams (the game's entry point).
Scripter* RegisterScripter(const char* name, const char* fileName);

Scripter* FindScripter(int32_t nameId);
Scripter* FindScripterByName(const char* name);
int32_t ScripterCount();
Scripter* ScripterAt(int32_t index);

// Script function of the first instance of that name, or none with
// "Script function not found %s.%s\n".
ScriptValue CallObjectFunction(int32_t objectId, int32_t functionId, const ScriptValue* args);
// The first instance of that name; a negative ID deletes them all.
void DeleteScripter(int32_t nameId);
// Deletes exactly this instance (an object's own), whatever other instances share its name.
void DeleteScripterInstance(Scripter* scripter);

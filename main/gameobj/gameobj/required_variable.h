// The script variables a game object binds at its creation: a missing one is fatal
// ("Variable %s not found").
#pragma once

#include <cstdint>

class Scripter;

int32_t* RequireIntVariable(Scripter* script, const char* name);
float* RequireFloatVariable(Scripter* script, const char* name);

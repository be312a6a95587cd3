// What the game calls of the scriptlets: the sequences that scripts play line by line.
#pragma once

#include <cstdint>

// Ends every running scriptlet and restores what they changed.
void ResetScriptlets();
// Advances the running scriptlets by one tick.
void UpdateScriptlets();
// 1 while any scriptlet runs.
int32_t ScriptletRunning();

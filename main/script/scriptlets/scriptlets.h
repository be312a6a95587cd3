// What the rest of the game calls of the scriptlets: the sequences that scripts play line by
// line (scriptlet.h).
#pragma once

#include <cstdint>

// Start-up hook of the scriptlets: nothing to do.
void InitScriptlets();
// Stops the running scriptlets and starts the named one (actor command 48, StartScriptlet).
void BeginScriptlet(const char* name);
// Starts the named scriptlet now when none runs, else after the running ones.
void QueueScriptlet(const char* name);

// Ends every running scriptlet and restores what they changed.
void ResetScriptlets();
// Advances the running scriptlets by one tick.
void UpdateScriptlets();
// 1 while any scriptlet runs.
int32_t ScriptletRunning();
// The player's skip request (the interface's input handling).
void SkipScriptlet();

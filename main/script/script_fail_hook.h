// The single exit of every message of the script language.
#pragma once

#include <cstdint>

// Receives each message; the game never shows them to the player. Returns 0.
int ScriptFailHook(const char* text);
// How many messages the hook has received: a step that must have passed without one compares
// the counts before and after.
int64_t ScriptMessageCount();

// Where the hook's messages go besides game.log (a tool's standard error, a test's list).
using ScriptMessageSink = void (*)(const char* text);
void SetScriptMessageSink(ScriptMessageSink sink);

// The single exit of every message of the script language.
#pragma once

// Receives each message; the game never shows them to the player. Returns 0.
int ScriptFailHook(const char* text);

// Where the hook's messages go besides game.log (a tool's standard error, a test's list).
using ScriptMessageSink = void (*)(const char* text);
void SetScriptMessageSink(ScriptMessageSink sink);

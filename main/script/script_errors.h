// Run-time messages of the script language.
#pragma once

#include "core/rdzen/log.h"

constexpr int kScriptErrorTextSize = 200;

// The last formatted message; at most 199 characters are kept.
extern char ScriptErrorText[kScriptErrorTextSize];

// Formats into ScriptErrorText and hands it to ScriptFailHook; execution goes on.
void ReportScriptError(const char* format, ...) QUARNEL_PRINTF(1, 2);

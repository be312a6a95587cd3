// Run-time messages of the script language.
#pragma once

#include <cstdint>
#include <string>

#include "core/rdzen/log.h"

constexpr int kScriptErrorTextSize = 200;

// The last formatted message; at most 199 characters are kept.
extern char ScriptErrorText[kScriptErrorTextSize];

// Formats into ScriptErrorText and hands it to ScriptFailHook; execution goes on.
void ReportScriptError(const char* format, ...) QUARNEL_PRINTF(1, 2);

// Where a syntax-tree node came from: the name ID of its file and a line, packed into one word
// so that nodes stay small; 0 when unknown. Lines past kMaxOriginLine read as that line.
constexpr int32_t kMaxOriginLine = (1 << 17) - 1;
uint32_t PackScriptOrigin(int32_t fileNameId, int32_t line);
// "file(line)", or "?" when unknown.
std::string ScriptOriginText(uint32_t origin);
// As ReportScriptError, with "file(line): " before the message.
void ReportScriptErrorAt(uint32_t origin, const char* format, ...) QUARNEL_PRINTF(2, 3);

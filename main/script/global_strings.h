// Named texts that the interface sets and scripts and scriptlets read ("HERO_SELECTED", ...).
#pragma once

constexpr int kGlobalStringNameLength = 32;   // compared and kept over at most this many
constexpr int kGlobalStringValueLength = 63;  // characters kept of a value

void PutGlobalString(const char* name, const char* value);
// "N/A" for a name never set; never null.
const char* GetGlobalString(const char* name);
void ClearGlobalStrings();

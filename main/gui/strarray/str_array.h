// The language's text table ("string.tab" of the language data file): numbered texts, one
// "id=text" line each.
#pragma once

#include <cstdint>

// Replaces the table by the file of the language data file.
void LoadStrArray(const char* fileName);
void FreeStrArray();
// The text of an id, as StrArrayGet.
const char* GetText(int id);

// The text of an id, or "Not Defined" when the table has none (or no table is loaded); with
// the two below for callers that must tell a missing text from a present one.
const char* StrArrayGet(int32_t id);
// Whether the loaded table holds a text of that id.
bool StrArrayHas(int32_t id);
// The largest id of the loaded file (at least 1), 0 while no table is loaded.
int32_t StrArrayHighestId();

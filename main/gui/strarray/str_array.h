// The language's text table ("string.tab" of the language data file): numbered texts, one
// "id=text" line each. LoadStrArray, FreeStrArray and GetText (main/gui/gui_services.h) are the
// interface's calls; these are for callers that must tell a missing text from a present one.
#pragma once

#include <cstdint>

// The text of an id, or "Not Defined" when the table has none (or no table is loaded).
const char* StrArrayGet(int32_t id);
// Whether the loaded table holds a text of that id.
bool StrArrayHas(int32_t id);
// The largest id of the loaded file (at least 1), 0 while no table is loaded.
int32_t StrArrayHighestId();

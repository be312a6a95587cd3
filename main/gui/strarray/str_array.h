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

// The language of the loaded table: text 950's number, or the console's; 0-9, the default
// language 0 (a number outside 0-9 is taken as 0: no font variant exists for it).
extern int32_t LanguageNumber;
// The language number a text gives (its leading decimal integer as atoi reads it), held to 0-9.
int32_t LanguageNumberOf(const char* text);
// The console command GUI_Lang: the language number of the argument, and the same table
// loaded again once the frame is over (ApplyPendingTextReload), so no text drawn in this frame
// goes away under its caller. The fonts keep the variant they were loaded with.
void GuiLangCommand(const char* argument);
// The main loop, between frames: the reload GUI_Lang asked for.
void ApplyPendingTextReload();

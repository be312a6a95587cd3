// Script files read through the engine's streams.
#pragma once

#include "main/script/script_source.h"

class DStream;

// Opens a named script resource (packed data files, or loose files in development mode); kodw is
// 0 when it opened.
void OpenScriptStream(DStream& stream, const char* name);

ScriptSource& StreamScriptSource();

// A value as one line of text for tools and tests: "none", "int 42", "float 2.5",
// "string text", "name door", "function".
#pragma once

#include <string>

#include "main/script/script_value.h"

std::string FormatScriptValue(const ScriptValue& value);

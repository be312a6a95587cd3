// The named points of a scriptlet: the ".pts" file beside it, one point a line, "name,x,y,angle".
// LoadScriptletPoints and FindScriptletPoint are declared with the scriptlet (scriptlet.h).
#pragma once

#include "main/script/scriptlets/scriptlet.h"

// Lines of a points file keep at most 127 characters.
constexpr int32_t kScriptletPointLineSize = 128;

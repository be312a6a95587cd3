// The table-driven LALR(1) parser of the script grammar.
#pragma once

#include <cstdint>

// Parses CurrentScriptSource() into nodes of CurrentNodePool; on acceptance the declarations go
// to CurrentScripter. 0 accepted, 1 syntax error, 2 stack overflow ("parser stack overflow").
int ParseScript();

// A copy of a string literal's text in the current node pool.
const char* CopyLiteral(int32_t stringSpaceOffset);

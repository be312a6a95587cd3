// The ordered list of directories searched for script files.
#pragma once

#include <string>
#include <vector>

void AddScriptPath(const char* directory);
void ClearScriptPaths();
const std::vector<std::string>& ScriptSearchPaths();

/*
 * Keeps the script search directories in the order they were added, repeats included; a null
 * directory is ignored, and the kScript reset empties the list.
 */
#include "main/script/script_paths.h"

#include "core/rdzen/state_reset.h"

namespace {

// The original held 64; the list grows as needed.
std::vector<std::string>& Paths() {
  static std::vector<std::string> paths;
  return paths;
}

StateReset scriptPathsReset(ResetLayer::kScript, ClearScriptPaths);

}  // namespace

void AddScriptPath(const char* directory) {
  if (directory != nullptr) Paths().emplace_back(directory);
}

void ClearScriptPaths() { Paths().clear(); }

const std::vector<std::string>& ScriptSearchPaths() { return Paths(); }

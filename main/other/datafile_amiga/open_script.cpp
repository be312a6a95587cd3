// OpenScript and OpenDataStream: streams over script and text entries, with the data
// file chosen by the form of the name.
#include "main/other/datafile_amiga/open_script.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/debug_flags.h"
#include "core/rdzen/stream.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/other/datafile_amiga/parked_game_state.h"

namespace {

// The cut is made before the split, so it counts the location too; at 259 characters any location
// still fits a kLocationNameSize field with its terminator.
constexpr size_t kScriptTextLimit = 259;

struct ScriptName {
  std::string name;
  std::string location;  // after the last "?"; empty when none
};

// Cuts at the last "?" and then trims blanks and tabs from the end of the name: "door.act ?Town"
// gives "door.act" and "Town". A null or blank text gives an empty name, for which OpenScript just
// closes the stream.
ScriptName SplitScriptName(const char* text) {
  std::string copy(text != nullptr ? text : "", 0, kScriptTextLimit);
  ScriptName result;
  size_t question = copy.rfind('?');
  if (question != std::string::npos) {
    result.location = copy.substr(question + 1);
    copy.resize(question);
  }
  size_t end = copy.find_last_not_of(" \t");
  copy.resize(end == std::string::npos ? 0 : end + 1);
  result.name = copy;
  return result;
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  return strncasecmp(text.c_str(), prefix, strlen(prefix)) == 0;
}

// A location name from a save game names a folder of the data tree, nothing outside it.
bool IsPlainLocationName(const std::string& location) {
  return location.find("..") == std::string::npos &&
         location.find_first_of("/\\:") == std::string::npos;
}

// The current location, compared without letter case, is not another one, so its scripts come from
// CommonDataFile. Names under the two folders below go there as well, whatever location follows
// them.
bool NamesOtherLocation(const ScriptName& script) {
  return ScriptNameHasLocation && !script.location.empty() &&
         strcasecmp(script.location.c_str(), CurrentLocationName) != 0 &&
         !StartsWithNoCase(script.name, "classes\\") &&
         !StartsWithNoCase(script.name, "GameStart\\");
}

void OpenLooseScript(DStream& stream, const ScriptName& script) {
  std::string file = script.name;
  // With a location, "door.act?Town" becomes "dat\Town\scripts\door.act"; a name that already
  // starts with "dat\Comm" is opened as it stands.
  if (ScriptNameHasLocation && !script.location.empty() &&
      !StartsWithNoCase(script.name, "dat\\Comm"))
    file = "dat\\" + script.location + "\\scripts\\" + script.name;
  stream.Open(file.c_str(), 'r', 0);
}

void OpenFromLocation(DStream& stream, const ScriptName& script) {
  if (!IsPlainLocationName(script.location)) return;
  std::string dataPath = "dat\\" + script.location + "\\other.dat";
  if (dataPath.size() >= size_t(kDataFilePathSize)) return;  // no such file can be held open
  // One location's file is kept open between calls, so a run of scripts from the same place opens
  // it once; another location's path replaces it.
  if (strcasecmp(LocationDataFile.path, dataPath.c_str()) != 0 || !LocationDataFile.IsOpen()) {
    std::string source = "dat\\" + script.location + "\\other";
    if (!LocationDataFile.Open(dataPath.c_str(), source.c_str(), 0)) return;
  }
  LocationDataFile.OpenStream(stream, script.name.c_str());
}

}  // namespace

void OpenScript(DStream& stream, const char* resourceName) {
  ScriptName script = SplitScriptName(resourceName);
  if (script.name.empty()) return stream.Close();
  // Tested before the "*" form, so with trybBD set even marked names are opened as loose files.
  if (trybBD) return OpenLooseScript(stream, script);
  if (script.name[0] == '*') {
    // The entry name follows a two-character marker.
    const char* entry = script.name.size() >= 2 ? script.name.c_str() + 2 : "";
    return LevelDataFile.OpenStream(stream, entry);
  }
  if (NamesOtherLocation(script)) return OpenFromLocation(stream, script);
  CommonDataFile.OpenStream(stream, script.name.c_str());
}

// The name is passed on unsplit: "?" and "*" have no special meaning here.
void OpenDataStream(DStream& stream, const char* entryName) {
  CommonDataFile.OpenStream(stream, entryName);
}

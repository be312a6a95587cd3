// Scriptlets (".scr"), their points (".pts") and cutscene texts for tests: the texts with CR LF
// line ends, written into the common data file (rebuilt with its old entries and the new ones,
// then opened again) or into a loose data tree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ScriptletPointSource {
  std::string name;
  int32_t x = 0, y = 0;
  float angle = 0.0f;
};

// Lines joined with CR LF, the last one ended too.
std::string CrLfLines(const std::vector<std::string>& lines);
// "name,x,y,angle" lines.
std::string ScriptletPointsText(const std::vector<ScriptletPointSource>& points);

// Adds (or replaces) entries of the common data file at `path`: the entries it holds are kept,
// the file is written again and CommonDataFile opened on it.
void AddCommonDataEntries(const std::vector<std::pair<std::string, std::string>>& entries,
                          const std::string& path = "common.dat");
// "scriptlets\<name>.scr" with the lines and, when points are given, "scriptlets\<name>.pts".
void AddScriptlet(const std::string& name, const std::vector<std::string>& lines,
                  const std::vector<ScriptletPointSource>& points = {},
                  const std::string& path = "common.dat");
// The same as loose files under root: "<root>/dat/common/scripts/scriptlets/<name>.scr".
void WriteLooseScriptlet(const std::string& root, const std::string& name,
                         const std::vector<std::string>& lines,
                         const std::vector<ScriptletPointSource>& points = {});

struct CutsceneDeviceSource {
  std::string name;
  float x = 0, y = 0, z = 0, angle = 0;
};
struct CutsceneEventSource {
  int32_t device = 0;
  std::string action = "anim";
  int32_t delay = 0;
  std::string param;  // "model,sequence,blend"
};
// A cutscene file's text: header, devices, events (CR LF).
std::string CutsceneFileText(int32_t length, const std::vector<CutsceneDeviceSource>& devices,
                             const std::vector<CutsceneEventSource>& events);

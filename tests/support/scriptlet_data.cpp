/*
 * Writes scriptlets, their points and cutscenes as CR LF text and puts scriptlets where a test
 * needs them. WriteLooseScriptlet makes plain files under a root folder, while AddScriptlet goes
 * through AddCommonDataEntries, which reads the common data file, merges the new entries and
 * writes it anew. That path works on the global CommonDataFile and reopens it at the end, so data
 * pointers taken from it earlier must not be used afterwards.
 */
#include "tests/support/scriptlet_data.h"

#include <cstdio>
#include <filesystem>
#include <map>

#include "main/other/datafile_amiga/data_file.h"
#include "tests/support/data_file_writer.h"

std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string ScriptletPointsText(const std::vector<ScriptletPointSource>& points) {
  std::vector<std::string> lines;
  for (const ScriptletPointSource& point : points) {
    char angle[32];
    // %g drops trailing zeros and keeps six significant digits: a point "a" at 10, 20 with angle
    // 1.5 becomes "a,10,20,1.5".
    snprintf(angle, sizeof angle, "%g", double(point.angle));
    lines.push_back(point.name + "," + std::to_string(point.x) + "," + std::to_string(point.y) +
                    "," + angle);
  }
  return CrLfLines(lines);
}

void AddCommonDataEntries(const std::vector<std::pair<std::string, std::string>>& entries,
                          const std::string& path) {
  // Keyed by exact name, so each name is written once and the new file's entries come out sorted.
  std::map<std::string, std::string> all;
  DataFile& file = CommonDataFile;
  // Opens an existing file so its entries survive the rewrite. If one is already open, its entries
  // are taken instead, wherever it came from; with neither, only the new entries are written.
  if (!file.IsOpen() && std::filesystem::exists(path)) file.Open(path.c_str(), "", 0);
  for (int32_t i = 0; file.IsOpen() && i < file.entryCount; ++i) {
    const char* name = file.entries[i].name;
    if (name[0] == '\0') continue;
    uint8_t* data = nullptr;
    int32_t size = 0;
    // Cached: the block stays the file's and goes with its closing.
    if (file.Find(name, &data, &size, 1) != 0)
      all[name] = std::string(reinterpret_cast<const char*>(data), size_t(size));
  }
  // Everything has been copied into `all` by now, so closing loses nothing, and the file is shut
  // before it is overwritten.
  file.Close();
  // Runs after the old entries are read, so a new entry replaces an old one of the same name.
  for (const auto& [name, data] : entries) all[name] = data;
  std::vector<DataFileFixtureEntry> list;
  for (const auto& [name, data] : all) list.push_back({name, data});
  WriteFixtureFile(path, DataFileImage(list));
  file.Open(path.c_str(), "", 0);
}

void AddScriptlet(const std::string& name, const std::vector<std::string>& lines,
                  const std::vector<ScriptletPointSource>& points, const std::string& path) {
  std::vector<std::pair<std::string, std::string>> entries = {
      {"scriptlets\\" + name + ".scr", CrLfLines(lines)}};
  // Without points no ".pts" entry is added, but one stored earlier under the same name stays.
  if (!points.empty())
    entries.push_back({"scriptlets\\" + name + ".pts", ScriptletPointsText(points)});
  AddCommonDataEntries(entries, path);
}

void WriteLooseScriptlet(const std::string& root, const std::string& name,
                         const std::vector<std::string>& lines,
                         const std::vector<ScriptletPointSource>& points) {
  std::string folder = root + "/dat/common/scripts/scriptlets";
  std::filesystem::create_directories(folder);
  WriteFixtureFile(folder + "/" + name + ".scr", CrLfLines(lines));
  if (!points.empty()) WriteFixtureFile(folder + "/" + name + ".pts", ScriptletPointsText(points));
}

std::string CutsceneFileText(int32_t length, const std::vector<CutsceneDeviceSource>& devices,
                             const std::vector<CutsceneEventSource>& events) {
  // The object count is taken from the list, so it always matches the lines between the braces.
  std::vector<std::string> lines = {"len=" + std::to_string(length),
                                    "objectNo=" + std::to_string(devices.size()), "{"};
  for (const CutsceneDeviceSource& d : devices) {
    char text[256];
    // Numbers get six decimals, 1.5 as "1.500000"; a line over 255 characters is cut, so device
    // names must stay short.
    snprintf(text, sizeof text, "actor:%s,%f,%f,%f,%f", d.name.c_str(), double(d.x), double(d.y),
             double(d.z), double(d.angle));
    lines.push_back(text);
  }
  lines.push_back("}");
  // The device number is written as given, without a check against the device list.
  for (const CutsceneEventSource& e : events)
    lines.push_back("obj:" + std::to_string(e.device) + " action:" + e.action +
                    " delay:" + std::to_string(e.delay) + " param:" + e.param);
  return CrLfLines(lines);
}

#include "main/script/script_loader.h"

#include <cstring>
#include <memory>

#include "main/script/script_errors.h"
#include "main/script/script_paths.h"
#include "main/script/script_source.h"

namespace {

ScriptSourceText currentSource;

// Tries the forms of the name in order; a "?pack" suffix stays at the end of every form.
std::unique_ptr<ScriptReader> OpenByName(ScriptSource& source, const char* name) {
  std::string base(name);
  std::string pack;
  size_t mark = base.find('?');
  if (mark != std::string::npos) {
    pack = base.substr(mark);
    base.resize(mark);
  }
  std::vector<std::string> forms{base, base + ".s"};
  for (const std::string& directory : ScriptSearchPaths()) {
    forms.push_back(directory + "\\" + base);
    forms.push_back(directory + "\\" + base + ".s");
  }
  for (const std::string& form : forms)
    if (auto reader = source.Open((form + pack).c_str())) return reader;
  return nullptr;
}

bool IsDirective(const char* line) {
  return std::strncmp(line, "#include", 8) == 0 || std::strncmp(line, "#inherit", 8) == 0;
}

// The included name runs from the tenth character to the first CR or LF.
std::string DirectiveName(const char* line) {
  if (std::strlen(line) < 9) return std::string();
  const char* start = line + 9;
  return std::string(start, std::strcspn(start, "\r\n"));
}

void AppendLine(ScriptSourceText& out, const char* line, int32_t file, int32_t lineNumber) {
  if (out.text.empty() || out.text.back() == '\n') out.lines.push_back({file, lineNumber});
  out.text += line;
}

bool LoadAtDepth(const char* name, char* destination, int depth);

void ReadLines(ScriptReader& reader, int32_t file, int depth) {
  char line[kScriptLineBuffer];
  int32_t lineNumber = 0;
  while (reader.ReadLine(line, kScriptLineBuffer) != nullptr) {
    ++lineNumber;
    size_t length = std::strlen(line);
    if (length == size_t(kScriptLineBuffer - 1) && line[length - 1] != '\n')
      ReportScriptError("%s(%d): line longer than %d characters is cut\n",
                        currentSource.files[size_t(file)].c_str(), lineNumber,
                        kScriptLineBuffer - 1);
    if (IsDirective(line))
      LoadAtDepth(DirectiveName(line).c_str(), nullptr, depth + 1);
    else
      AppendLine(currentSource, line, file, lineNumber);
  }
}

bool LoadAtDepth(const char* name, char* destination, int depth) {
  if (destination != nullptr) destination[0] = 0;
  if (depth > kMaxIncludeDepth) {
    ReportScriptError("Script includes nested too deep at %s.\n", name);
    return false;
  }
  ScriptSource* source = ActiveScriptSource();
  std::unique_ptr<ScriptReader> reader = source != nullptr ? OpenByName(*source, name) : nullptr;
  if (reader == nullptr) {
    ReportScriptError("Unable to load script file %s.\n", name);
    return false;
  }
  if (destination != nullptr) {
    std::strncpy(destination, name, kScriptFileNameLength - 1);
    destination[kScriptFileNameLength - 1] = 0;
  }
  currentSource.files.emplace_back(name);
  ReadLines(*reader, int32_t(currentSource.files.size()) - 1, depth);
  return true;
}

}  // namespace

void ScriptSourceText::Clear() {
  text.clear();
  files.clear();
  lines.clear();
}

std::string ScriptSourceText::Where(int32_t assembledLine) const {
  if (lines.empty()) return "?";
  size_t index = assembledLine < 0 ? 0 : size_t(assembledLine);
  if (index >= lines.size()) index = lines.size() - 1;
  const ScriptLineOrigin& origin = lines[index];
  return files[size_t(origin.file)] + "(" + std::to_string(origin.line) + ")";
}

ScriptSourceText& CurrentScriptSource() { return currentSource; }

bool LoadScriptFile(const char* name, char* destination) {
  return LoadAtDepth(name != nullptr ? name : "", destination, 0);
}

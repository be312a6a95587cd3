/*
 * Assembles one text from a script file and the files it includes, and records which file and line
 * each assembled line came from. LoadAtDepth opens a file and ReadLines copies its lines, calling
 * LoadAtDepth again at a directive, so included text lands where the directive stood. Both work on
 * the one shared loader state, so a second load must not start before the first ends. Where and
 * Origin later turn an assembled line back into its place.
 */
#include "main/script/script_loader.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/rdzen/state_reset.h"
#include "main/script/name_table.h"
#include "main/script/script_errors.h"
#include "main/script/script_paths.h"
#include "main/script/script_source.h"

namespace {

struct LoaderState {
  ScriptSourceText source;
  // The files of the load being included now, outermost first, as NormaliseScriptName gives
  // them with their "?pack" suffix: an include of one of them is a cycle.
  std::vector<std::string> including;
  int32_t filesOpened = 0;  // by the load under way
};

LoaderState loader;

void ResetLoader() {
  loader.source.Clear();
  loader.including.clear();
  loader.filesOpened = 0;
}

StateReset loaderReset(ResetLayer::kScript, ResetLoader);

struct OpenedScript {
  std::unique_ptr<ScriptReader> reader;
  std::string key;  // the form that opened, normalised, with its "?pack" suffix
};

std::string LowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

// Tries the forms of the name in order; a "?pack" suffix stays at the end of every form.
OpenedScript OpenByName(ScriptSource& source, const char* name) {
  // The suffix is cut off first so that ".s" and the directories go around the bare name: "a?b" is
  // tried as "a?b", "a.s?b", then "dir\a?b" and "dir\a.s?b" for each search path. The first form
  // that opens wins.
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
    if (auto reader = source.Open((form + pack).c_str()))
      return {std::move(reader), NormaliseScriptName(form.c_str()) + LowerCase(pack)};
  return {};
}

// Only a directive in the first column counts, and both words are handled alike.
bool IsDirective(const char* line) {
  return std::strncmp(line, "#include", 8) == 0 || std::strncmp(line, "#inherit", 8) == 0;
}

// The included name runs from the tenth character to the first CR or LF.
std::string DirectiveName(const char* line) {
  // The ninth character, the separator, is skipped unread: "#include a.s" gives "a.s".
  if (std::strlen(line) < 9) return std::string();
  const char* start = line + 9;
  return std::string(start, std::strcspn(start, "\r\n"));
}

void AppendLine(ScriptSourceText& out, const char* line, int32_t file, int32_t lineNumber) {
  // A new entry is due only where an assembled line starts, which keeps the index into lines equal
  // to the lexer's line count. If an included file ends without a newline, the includer's next
  // line joins its last one and is reported under the included file.
  if (out.text.empty() || out.text.back() == '\n') out.lines.push_back({file, lineNumber});
  out.text += line;
}

// Where a directive stands, for the messages that refuse it; empty for the outermost file.
struct Directive {
  int32_t file = -1;
  int32_t line = 0;
};

std::string DirectivePlace(const Directive& at) {
  if (at.file < 0) return std::string();
  return loader.source.files[size_t(at.file)] + "(" + std::to_string(at.line) + "): ";
}

bool LoadAtDepth(const char* name, char* destination, int depth, const Directive& at);

void ReadLines(ScriptReader& reader, int32_t file, int depth) {
  char line[kScriptLineBuffer];
  int32_t lineNumber = 0;
  while (reader.ReadLine(line, kScriptLineBuffer) != nullptr) {
    ++lineNumber;
    size_t length = std::strlen(line);
    if (length == size_t(kScriptLineBuffer - 1) && line[length - 1] != '\n')
      ReportScriptError("%s(%d): line longer than %d characters is cut\n",
                        loader.source.files[size_t(file)].c_str(), lineNumber,
                        kScriptLineBuffer - 1);
    // The directive line itself is not copied, though it counts in lineNumber. A failed include
    // has already reported itself, so its result is dropped and the rest of this file still loads.
    if (IsDirective(line))
      LoadAtDepth(DirectiveName(line).c_str(), nullptr, depth + 1, {file, lineNumber});
    else
      AppendLine(loader.source, line, file, lineNumber);
  }
}

bool LoadAtDepth(const char* name, char* destination, int depth, const Directive& at) {
  // Emptied before any check, so after a failure the caller finds an empty name.
  if (destination != nullptr) destination[0] = 0;
  if (depth > kMaxIncludeDepth) {
    ReportScriptError("%sScript includes nested too deep at %s.\n", DirectivePlace(at).c_str(),
                      name);
    return false;
  }
  if (loader.filesOpened >= kMaxIncludedFiles) {
    ReportScriptError("%sMore than %d script files included; %s is skipped.\n",
                      DirectivePlace(at).c_str(), kMaxIncludedFiles, name);
    return false;
  }
  ScriptSource* source = ActiveScriptSource();
  OpenedScript opened = source != nullptr ? OpenByName(*source, name) : OpenedScript{};
  if (opened.reader == nullptr) {
    ReportScriptError("Unable to load script file %s.\n", name);
    return false;
  }
  // Counted before the cycle check, so an include refused as a cycle also uses up one of
  // kMaxIncludedFiles.
  ++loader.filesOpened;
  if (std::find(loader.including.begin(), loader.including.end(), opened.key) !=
      loader.including.end()) {
    ReportScriptError("%sScript file %s includes itself.\n", DirectivePlace(at).c_str(), name);
    return false;
  }
  if (destination != nullptr) {
    std::strncpy(destination, name, kScriptFileNameLength - 1);
    // strncpy writes no terminator when the name fills the space.
    destination[kScriptFileNameLength - 1] = 0;
  }
  loader.source.files.emplace_back(name);
  // The key stays only while the file is being read: including a file twice side by side is
  // allowed, and each time adds its own entry to files.
  loader.including.push_back(opened.key);
  ReadLines(*opened.reader, int32_t(loader.source.files.size()) - 1, depth);
  loader.including.pop_back();
  return true;
}

}  // namespace

void ScriptSourceText::Clear() {
  text.clear();
  files.clear();
  lines.clear();
  fileNameIds_.clear();
}

std::string ScriptSourceText::Where(int32_t assembledLine) const {
  if (lines.empty()) return "?";
  size_t index = assembledLine < 0 ? 0 : size_t(assembledLine);
  if (index >= lines.size()) index = lines.size() - 1;
  const ScriptLineOrigin& origin = lines[index];
  return files[size_t(origin.file)] + "(" + std::to_string(origin.line) + ")";
}

uint32_t ScriptSourceText::Origin(int32_t assembledLine) {
  if (lines.empty()) return 0;
  size_t index = assembledLine < 0 ? 0 : size_t(assembledLine);
  if (index >= lines.size()) index = lines.size() - 1;
  const ScriptLineOrigin& origin = lines[index];
  if (origin.file < 0 || size_t(origin.file) >= files.size()) return 0;
  // IDs are interned on demand, in the order of files, so the two lists share their indices; Clear
  // must empty both together.
  while (fileNameIds_.size() <= size_t(origin.file))
    fileNameIds_.push_back(InternName(files[fileNameIds_.size()].c_str()));
  return PackScriptOrigin(fileNameIds_[size_t(origin.file)], origin.line);
}

ScriptSourceText& CurrentScriptSource() { return loader.source; }

bool LoadScriptFile(const char* name, char* destination) {
  // The source is not cleared here: the file is appended to the text already assembled, and a
  // caller wanting a fresh text clears CurrentScriptSource() first.
  loader.including.clear();
  loader.filesOpened = 0;
  return LoadAtDepth(name != nullptr ? name : "", destination, 0, {});
}

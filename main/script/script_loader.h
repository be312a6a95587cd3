// Assembles a script's text from its file and the files its "#include"/"#inherit" lines name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kScriptFileNameLength = 128;
constexpr int32_t kScriptLineBuffer = 256;  // a line keeps at most 255 characters
constexpr int32_t kMaxIncludeDepth = 32;
// Files opened for one script with everything it includes: a bound on the work of include
// fan-out (a file including two others that include two others, and so on).
constexpr int32_t kMaxIncludedFiles = 256;

// Where one line of the assembled text came from, for messages.
struct ScriptLineOrigin {
  int32_t file;  // index into ScriptSourceText::files
  int32_t line;  // 1-based line in that file
};

// The text being registered, which the lexer reads.
struct ScriptSourceText {
  std::string text;
  std::vector<std::string> files;
  std::vector<ScriptLineOrigin> lines;  // one per line of text

  void Clear();
  // "file(line)" of a 0-based line of the assembled text; "?" when unknown.
  std::string Where(int32_t assembledLine) const;
  // The same place as a node keeps it (PackScriptOrigin); 0 when unknown.
  uint32_t Origin(int32_t assembledLine);

 private:
  std::vector<int32_t> fileNameIds_;  // name IDs of files, entered as origins ask for them
};

ScriptSourceText& CurrentScriptSource();

// Appends the assembled text of the named script to CurrentScriptSource() from the active
// ScriptSource, trying name, name.s, then dir\name and dir\name.s for each search directory.
// destination (kScriptFileNameLength characters, or null) receives the name as given, or stays
// empty with "Unable to load script file %s.\n" reported. Returns whether it opened.
// An include of a file that is being included already (a cycle), past kMaxIncludeDepth or past
// kMaxIncludedFiles files is refused with a message naming the directive's file and line.
bool LoadScriptFile(const char* name, char* destination);

// IniWriteString: rewrites an INI file with one key changed.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/ozz_amiga/port.h"
#include "core/ut/ini_file.h"
#include "core/ut/replace_file.h"
#include "core/ut/text_line.h"

namespace {

// An empty string counts as blank, so Line can read line[0] after this test.
bool IsBlankLine(const std::string& line) {
  for (char c : line)
    if (!isspace(static_cast<unsigned char>(c))) return false;
  return true;
}

// Copies the old text to the new file with the key set. Sections run to the next "[" line,
// blank lines are dropped and one is written after each section.
class IniRewriter {
 public:
  IniRewriter(FILE* out, const char* section, const char* key, const char* value)
      : out_(out), section_(section), key_(key), value_(value), keyLength_(strlen(key)) {}

  void Line(const std::string& line) {
    if (IsBlankLine(line)) return;
    if (line[0] == '[') return StartSection(line);
    // The key has to start the line, match in case and be followed directly by "=". With key Width
    // and value 800, "Width=640 # px" becomes "Width=800", eight spaces and "# px"; later lines
    // with the same key are copied as they are.
    if (inTarget_ && !replaced_ && line.compare(0, keyLength_, key_) == 0 &&
        line.size() > keyLength_ && line[keyLength_] == '=') {
      size_t hash = line.find('#');
      std::string comment = hash == std::string::npos ? "" : line.substr(hash);
      fprintf(out_, "%s=%s        %s\n", key_, value_, comment.c_str());
      replaced_ = true;
      return;
    }
    fprintf(out_, "%s\n", line.c_str());
  }

  // Call once after the last line: it closes the section still open, which adds the key if that
  // was the target and lacked it, and appends a new section when none matched.
  void Finish() {
    EndSection();
    if (!sectionSeen_) fprintf(out_, "\n[%s]\n%s=%s\n\n", section_, key_, value_);
  }

 private:
  void StartSection(const std::string& line) {
    // The previous section is closed before the flags change, since EndSection uses them to decide
    // whether the key is still owed.
    EndSection();
    size_t close = line.find(']');
    // For "[Video]" close is 6, so 5 characters from index 1 give "Video"; without a "]" the name
    // is the rest of the line.
    std::string name = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    inSection_ = true;
    // Only the first section with exactly this name is the target; a later one is copied
    // unchanged.
    inTarget_ = !sectionSeen_ && name == section_;
    sectionSeen_ = sectionSeen_ || inTarget_;
    fprintf(out_, "%s\n", line.c_str());
  }

  void EndSection() {
    if (!inSection_) return;
    if (inTarget_ && !replaced_) fprintf(out_, "%s=%s\n", key_, value_);
    fputs("\n", out_);
    inSection_ = false;
    inTarget_ = false;
  }

  FILE* out_;
  const char* section_;
  const char* key_;
  const char* value_;
  size_t keyLength_;
  bool inSection_ = false;
  bool inTarget_ = false;
  bool sectionSeen_ = false;
  bool replaced_ = false;
};

void CreateIniFile(const char* path, const char* section, const char* key, const char* value) {
  FILE* out = PortFopen(path, "wt");
  if (out == nullptr) return;
  fprintf(out, "[%s]\n%s=%s\n\n", section, key, value);
  fclose(out);
}

}  // namespace

void IniWriteString(const char* path, const char* section, const char* key, const char* value) {
  if (path == nullptr || section == nullptr || key == nullptr || value == nullptr) return;
  FILE* in = PortFopen(path, "rt");
  if (in == nullptr) {
    if (!PathExists(path)) CreateIniFile(path, section, key, value);
    return;  // an existing file we cannot read is never replaced
  }
  std::string tempName;
  FILE* out = OpenReplacement(path, &tempName);
  if (out == nullptr) {
    fclose(in);
    return;
  }
  IniRewriter rewriter(out, section, key, value);
  std::string line;
  while (ReadTextLine(in, &line)) rewriter.Line(line);
  rewriter.Finish();
  // Taken before fclose ends the stream. A read error can stop the loop just as the end of the
  // file does, and committing then would lose the unread lines.
  bool readFailed = ferror(in) != 0;
  fclose(in);
  if (readFailed) return DiscardReplacement(out, tempName);
  CommitReplacement(out, tempName, path);
}

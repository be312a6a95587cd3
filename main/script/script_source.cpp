/*
 * Holds the pointer to the active script source, which it does not own, and serves script texts
 * from memory. Add and Open pass names through the same normalisation, so different spellings of a
 * path reach one text.
 */
#include "main/script/script_source.h"

#include <cstring>

#include "core/rdzen/state_reset.h"

namespace {

ScriptSource* activeSource = nullptr;

StateReset activeSourceReset(ResetLayer::kScript, [] { activeSource = nullptr; });

class MemoryScriptReader : public ScriptReader {
 public:
  explicit MemoryScriptReader(const std::string& text) : text_(text) {}

  char* ReadLine(char* out, int32_t length) override {
    if (position_ >= text_.size() || length <= 0) return nullptr;
    int32_t kept = 0;
    while (position_ < text_.size()) {
      char c = text_[position_++];
      // Only a CR directly before LF is dropped; a lone one stays in the line.
      if (c == '\r' && position_ < text_.size() && text_[position_] == '\n') continue;
      // With length 4, "abcdef\n" gives "abc": the newline is lost too, and the next call starts
      // on the following line.
      if (kept < length - 1) out[kept++] = c;
      if (c == '\n') break;
    }
    out[kept] = 0;
    return out;
  }

 private:
  // Refers to the string in the source's map, so the source must outlive the reader.
  const std::string& text_;
  size_t position_ = 0;
};

}  // namespace

ScriptSource* ActiveScriptSource() { return activeSource; }

void SetScriptSource(ScriptSource* source) { activeSource = source; }

// For example, ".\Data\A.TXT?pack" becomes "data/a.txt".
std::string NormaliseScriptName(const char* name) {
  std::string result;
  if (name[0] == '.' && (name[1] == '/' || name[1] == '\\')) name += 2;
  for (const char* c = name; *c != 0 && *c != '?'; ++c) {
    char ch = *c == '\\' ? '/' : *c;
    result += (ch >= 'A' && ch <= 'Z') ? char(ch - 'A' + 'a') : ch;
  }
  return result;
}

void MemoryScriptSource::Add(const std::string& name, const std::string& text) {
  files_[NormaliseScriptName(name.c_str())] = text;
}

std::unique_ptr<ScriptReader> MemoryScriptSource::Open(const char* name) {
  auto found = files_.find(NormaliseScriptName(name));
  if (found == files_.end()) return nullptr;
  return std::make_unique<MemoryScriptReader>(found->second);
}

// Where script files come from: the packed data files in the game, a map of texts in tests.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

// One open script file, read as DStream::ReadLine reads: each line keeps its newline (CR LF
// becomes "\n"), at most length - 1 characters are kept and the rest of a longer line is dropped.
class ScriptReader {
 public:
  virtual ~ScriptReader() = default;
  // Null at the end of the file.
  virtual char* ReadLine(char* out, int32_t length) = 0;
};

class ScriptSource {
 public:
  virtual ~ScriptSource() = default;
  // Null when nothing of that name opens.
  virtual std::unique_ptr<ScriptReader> Open(const char* name) = 0;
};

// The source the loader reads from; null until one is installed.
ScriptSource* ActiveScriptSource();
void SetScriptSource(ScriptSource* source);

// Script texts held in memory, looked up as the file layer looks files up ("\" as "/", letter
// case ignored, a leading "./" dropped, a "?pack" suffix ignored).
class MemoryScriptSource : public ScriptSource {
 public:
  void Add(const std::string& name, const std::string& text);
  std::unique_ptr<ScriptReader> Open(const char* name) override;

 private:
  std::map<std::string, std::string> files_;
};

// The name as the file layer sees it, without a "?pack" suffix.
std::string NormaliseScriptName(const char* name);

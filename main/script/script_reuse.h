// One script file registered many times over (the objects of a save): while a ScriptReuseScope
// lives, the first registration of a file name keeps its assembled text and its tokens, and
// later registrations of that name from the same script source take them instead of reading
// the files and the text again. Every instance is still parsed and bound on its own. A file
// whose assembly or parse gave any message is not kept, so its messages come every time.
#pragma once

#include <cstdint>

class Scripter;

class ScriptReuseScope {
 public:
  ScriptReuseScope();
  ~ScriptReuseScope();
  ScriptReuseScope(const ScriptReuseScope&) = delete;
  ScriptReuseScope& operator=(const ScriptReuseScope&) = delete;
};

// Assembles the named file into CurrentScriptSource() and parses it into a new instance of
// that name ID, through the kept text and tokens when a scope holds them.
Scripter* ParseScriptFile(int32_t nameId, const char* fileName);

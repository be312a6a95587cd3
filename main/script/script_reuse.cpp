/*
 * Builds a Scripter from a script file, directly when no scope is alive, otherwise through a map
 * of kept source text and tokens. The first parse under a scope records its tokens; a later one
 * puts the text back and replays the tape while the Scripter constructor parses. Guards attach and
 * detach the tape around that constructor, so it must outlive only the parse.
 */
#include "main/script/script_reuse.h"

#include <map>
#include <string>
#include <utility>

#include "core/rdzen/state_reset.h"
#include "main/script/script_fail_hook.h"
#include "main/script/script_lexer.h"
#include "main/script/script_loader.h"
#include "main/script/script_source.h"
#include "main/script/scripter.h"

namespace {

struct KeptScript {
  ScriptSourceText source;
  std::string loadedName;
  ScriptTokenTape tokens;
};

using KeptKey = std::pair<const ScriptSource*, std::string>;

struct ReuseState {
  int32_t scopes = 0;
  std::map<KeptKey, KeptScript> kept;
};

ReuseState reuse;

// The names the tokens hold are the name table's, which the same reset clears.
StateReset reuseReset(ResetLayer::kScript, [] { reuse.kept.clear(); });

class Replaying {
 public:
  explicit Replaying(const ScriptTokenTape& tape) { ReplayScriptTokens(&tape); }
  ~Replaying() { ReplayScriptTokens(nullptr); }
  Replaying(const Replaying&) = delete;
  Replaying& operator=(const Replaying&) = delete;
};

class Recording {
 public:
  explicit Recording(ScriptTokenTape& tape) { RecordScriptTokens(&tape); }
  ~Recording() { RecordScriptTokens(nullptr); }
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;
};

Scripter* ParseKept(int32_t nameId, const KeptScript& script) {
  // The constructor parses CurrentScriptSource(), so the kept text has to be in place before it
  // runs.
  CurrentScriptSource() = script.source;
  Replaying replaying(script.tokens);
  return new Scripter(nameId, script.loadedName.c_str());
}

// Assembles and parses from the files, keeping the result when nothing was reported.
Scripter* ParseAndKeep(int32_t nameId, const char* fileName, KeptKey key) {
  const int64_t messages = ScriptMessageCount();
  char loadedName[kScriptFileNameLength] = {};
  LoadScriptFile(fileName, loadedName);
  KeptScript script{CurrentScriptSource(), loadedName, {}};
  Scripter* scripter = nullptr;
  {
    // The inner block ends the recording before the tape is moved into the map.
    Recording recording(script.tokens);
    scripter = new Scripter(nameId, loadedName);
  }
  // An unchanged count means that neither loading nor parsing reported anything.
  if (ScriptMessageCount() == messages && script.tokens.ended)
    reuse.kept.emplace(std::move(key), std::move(script));
  return scripter;
}

}  // namespace

ScriptReuseScope::ScriptReuseScope() { ++reuse.scopes; }

ScriptReuseScope::~ScriptReuseScope() {
  // Scopes may nest and share one map, which is emptied when the last of them ends.
  if (--reuse.scopes == 0) reuse.kept.clear();
}

Scripter* ParseScriptFile(int32_t nameId, const char* fileName) {
  if (reuse.scopes == 0) {
    char loadedName[kScriptFileNameLength] = {};
    LoadScriptFile(fileName, loadedName);
    return new Scripter(nameId, loadedName);
  }
  // The source pointer is part of the key, so the same name under another source is loaded afresh.
  KeptKey key{ActiveScriptSource(), fileName != nullptr ? fileName : ""};
  auto found = reuse.kept.find(key);
  if (found != reuse.kept.end()) return ParseKept(nameId, found->second);
  return ParseAndKeep(nameId, fileName, std::move(key));
}

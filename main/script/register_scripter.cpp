// The game's registration: script files come through the engine's streams unless a source was
// installed (tests, tools).
#include "main/script/scripter_registry.h"
#include "main/script/stream_script_source.h"

Scripter* RegisterScripter(const char* name, const char* fileName) {
  if (ActiveScriptSource() == nullptr) SetScriptSource(&StreamScriptSource());
  return RegisterScripterFromSource(name, fileName);
}

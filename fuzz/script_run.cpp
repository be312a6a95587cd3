// Script evaluation: the input is the text of script "obj" (more files as for script_parse,
// held in memory). It is registered, then every function it declares is called without
// arguments and with a few, under a budget of processor time, so that an endless loop ends as
// an abandoned call rather than as a finding. After each call no call may be left running.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/script_budget.h"
#include "main/script/name_table.h"
#include "main/script/script_fail_hook.h"
#include "main/script/script_run_state.h"
#include "main/script/script_source.h"
#include "main/script/scripter_registry.h"

namespace {

constexpr size_t kMaxFiles = 16;
constexpr int kBudgetMilliseconds = 300;

void CallEverything(Scripter& s) {
  std::vector<int32_t> functions;
  s.ForEachVariable(
      [](int32_t type, int32_t id, void* user) {
        if (type == SV_FUNCTION) static_cast<std::vector<int32_t>*>(user)->push_back(id);
      },
      &functions);
  const ScriptValue none[] = {ScriptValue::None()};
  const ScriptValue ints[] = {ScriptValue::Int(3), ScriptValue::Int(-1), ScriptValue::None()};
  const ScriptValue floats[] = {ScriptValue::Float(0.5f), ScriptValue::Float(-1e30f),
                                ScriptValue::None()};
  const ScriptValue texts[] = {ScriptValue::Name(InternName("obj")),
                               ScriptValue::Name(InternName("")), ScriptValue::None()};
  ScriptBudget budget(kBudgetMilliseconds);
  for (int32_t function : functions) {
    for (const ScriptValue* args :
         {static_cast<const ScriptValue*>(nullptr), none, ints, floats, texts}) {
      if (ScriptBudget::Spent()) return;
      s.CallFunction(function, args);
      if (ScriptRun.callDepth != 0 || ScriptRun.nesting != 0) {
        fprintf(stderr, "fuzz: a call ended with depth %d and nesting %d\n", ScriptRun.callDepth,
                ScriptRun.nesting);
        abort();
      }
    }
  }
}

void Run(const std::vector<FuzzFile>& files) {
  SetScriptMessageSink([](const char*) {});
  MemoryScriptSource source;
  for (const FuzzFile& f : files) source.Add(f.name, f.text);
  SetScriptSource(&source);
  Scripter* s = RegisterScripterFromSource("obj", "obj");
  if (s != nullptr) CallEverything(*s);
  DeleteScripter(-1);
  SetScriptSource(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<FuzzFile> files =
      SplitFuzzFiles(std::string_view(reinterpret_cast<const char*>(data), size), "obj");
  if (files.size() > kMaxFiles) files.resize(kMaxFiles);
  RunFuzzInput([&] { Run(files); });
  return 0;
}

// What the interpreter keeps while script calls run, and the bounds on how deep they nest.
#pragma once

#include <cstdint>
#include <vector>

class Scripter;

// Past these the running calls are abandoned: reported with file and line, every call still
// running returns at once and the outermost one yields none. Deep enough for any real script,
// shallow enough that the C stack (8 MB on the main thread) never overflows: measured by
// ScriptDepth.TheLimitsKeepTheStackWithinItsBudget, a call level takes about 0.65 KB (1.6 KB in
// the sanitizer build) and a nesting level 50 bytes (360), so both bounds together need at most
// about 0.2 MB (0.7 MB), which leaves room for the engine frames between the calls.
constexpr int32_t kMaxScriptCallDepth = 200;
// Nested evaluations (operators, calls, if, while and for) running at once, across calls; the
// binder refuses a function whose body nests deeper than this on its own.
constexpr int32_t kMaxScriptNesting = 1000;

struct ScriptRunState {
  int32_t callDepth = 0;   // script calls running now, of any instance
  int32_t nesting = 0;     // nested evaluations running now
  bool abandoned = false;  // a bound was passed: unwind until the outermost call ends
  // Instances holding replaced texts, freed when the outermost script call ends: until then a
  // value on the interpreter's stack may still refer to one.
  std::vector<Scripter*> withRetiredTexts;
  // Instances deleted while a script call ran.
  std::vector<Scripter*> doomedScripters;
};

extern ScriptRunState ScriptRun;

// Reports the bound passed, at origin, and abandons the running calls; the first report only.
void AbandonScriptCalls(uint32_t origin, const char* what, int32_t limit);

// One level of nested evaluation, for as long as the node evaluates.
class NestingScope {
 public:
  NestingScope() { ++ScriptRun.nesting; }
  ~NestingScope() { --ScriptRun.nesting; }
  NestingScope(const NestingScope&) = delete;
  NestingScope& operator=(const NestingScope&) = delete;

  // True when the node must yield none at once: this level passes the bound, or the running
  // calls are being abandoned already.
  bool Refused(uint32_t origin) const {
    if (ScriptRun.nesting <= kMaxScriptNesting) return ScriptRun.abandoned;
    AbandonScriptCalls(origin, "Script nesting deeper than", kMaxScriptNesting);
    return true;
  }
};

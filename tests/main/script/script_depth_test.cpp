// Calls and nesting past their bounds: reported with file and line, the engine's call yields none,
// the stack never overflows and the next call runs normally.
#include <string>
#include <vector>

#include "main/script/native_functions.h"
#include "main/script/script_run_state.h"
#include "tests/main/script/script_fixture.h"

namespace {

using ScriptDepth = ScriptTest;

int nativeCalls = 0;

ScriptValue Counted(const ScriptValue*) {
  ++nativeCalls;
  return ScriptValue::Int(1);
}

// A sum of operators + 1 terms, 100 terms a line, as "function f() { return 0 ... ; };".
std::string Sum(int operators) {
  std::string text = "function f() { return 0\n";
  for (int i = 1; i <= operators; ++i) text += i % 100 == 0 ? "+1\n" : "+1";
  return text + "; };\n";
}

// count ifs around a return, one a line.
std::string NestedIfs(int count) {
  std::string text = "function f() {\n";
  for (int i = 0; i < count; ++i) text += "if (1)\n";
  return text + "return 1; };\n";
}

struct DepthCase {
  const char* title;
  std::string source;  // of "obj"; f is called with the argument 200, g then with none
  const char* result;
  const char* messages;
};

const std::string kDown =
    "int n;\nfunction f(int k) { n = 0; return down(k + -2); };\n"
    "function down(int m) { if (m < 1) return 7; return down(m + -1); };\n"
    "function g() { return 5; };\n";

const DepthCase kDepthCases[] = {
    {"endless recursion", "function f() { return f(); };\nfunction g() { return 5; };\n", "none",
     "obj(1): Script calls nested deeper than 200.\n"},
    {"recursion as deep as allowed", kDown, "int 7", ""},
    {"one call deeper",
     "function f(int k) { return down(k + -1); };\n"
     "function down(int m) { if (m < 1) return 7; return down(m + -1); };\n"
     "function g() { return 5; };\n",
     "none", "obj(2): Script calls nested deeper than 200.\n"},
    {"two calls a level (2^200 calls unless abandoned)",
     "function f() { f(); f(); return 1; };\nfunction g() { return 5; };\n", "none",
     "obj(1): Script calls nested deeper than 200.\n"},
    {"a loop around the recursion",
     "function f() { while (1) f(); };\nfunction g() { return 5; };\n", "none",
     "obj(1): Script calls nested deeper than 200.\n"},
    {"through another object",
     "function f() { return other.back(); };\nfunction g() { return 5; };\n", "none",
     "other(1): Script calls nested deeper than 200.\n"},
    {"nesting across calls",
     "function f() {\nif (1) if (1) if (1) if (1) if (1) if (1) if (1) if (1) if (1) if (1)\n"
     "return f(); };\nfunction g() { return 5; };\n",
     "none", "obj(3): Script nesting deeper than 1000.\n"},
    {"a sum as deep as allowed", Sum(1000) + "function g() { return 5; };\n", "int 1000", ""},
    {"a sum one deeper", Sum(1001) + "function g() { return 5; };\n", "none",
     "obj(1): Script nesting deeper than 1000 in 'f'.\n"},
    {"ifs as deep as allowed", NestedIfs(1000) + "function g() { return 5; };\n", "int 1", ""},
    {"ifs one deeper", NestedIfs(1001) + "function g() { return 5; };\n", "none",
     "obj(1002): Script nesting deeper than 1000 in 'f'.\n"},
};

void PrintTo(const DepthCase& c, std::ostream* out) { *out << c.title; }

class DepthPrograms : public ScriptTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(DepthPrograms, AreBoundedReportedAndTheGameGoesOn) {
  const DepthCase& program = GetParam();
  nativeCalls = 0;
  Register("other", "function back() { return obj.f(); };");
  Scripter* s = Register("obj", program.source);
  ScriptValue args[] = {ScriptValue::Int(200), ScriptValue::None()};
  EXPECT_EQ(Call(s, "f", args), program.result) << program.title;
  EXPECT_EQ(AllMessages(), program.messages) << program.title;
  EXPECT_EQ(ScriptRun.callDepth, 0);
  EXPECT_EQ(ScriptRun.nesting, 0);
  EXPECT_FALSE(ScriptRun.abandoned);
  EXPECT_EQ(CurrentScripter, nullptr);
  EXPECT_EQ(Call(s, "g"), "int 5") << program.title;
}

INSTANTIATE_TEST_SUITE_P(Table, DepthPrograms, ::testing::ValuesIn(kDepthCases));

// Nothing runs after the bound is passed: no native, no later statement, no loop step.
TEST_F(ScriptDepth, AnAbandonedCallRunsNothingMore) {
  nativeCalls = 0;
  RegisterScriptFunction("counted", Counted);
  Scripter* s = Register("obj",
                         "int after; function f() { f(); counted(); after = after + 1; };\n"
                         "function loop() { int i; for i = 1 to 1000000 do f(); };");
  EXPECT_EQ(Call(s, "loop"), "none");
  EXPECT_EQ(nativeCalls, 0);
  EXPECT_EQ(FormatScriptValue(s->GetVariable(InternName("after"))), "int 0");
  EXPECT_EQ(Messages().size(), 1u);
}

// A native that calls back into scripts past the bound gets none, and its caller unwinds too.
ScriptValue CallBack(const ScriptValue*) {
  ++nativeCalls;
  return CallObjectFunction(InternName("obj"), InternName("f"), nullptr);
}

TEST_F(ScriptDepth, NativesBetweenTheCallsUnwindToo) {
  nativeCalls = 0;
  RegisterScriptFunction("callback", CallBack);
  Scripter* s = Register("obj", "function f() { return callback(); };");
  EXPECT_EQ(Call(s, "f"), "none");
  EXPECT_EQ(nativeCalls, kMaxScriptCallDepth);
  EXPECT_EQ(AllMessages(), "obj(1): Script calls nested deeper than 200.\n");
}

// The stack each level takes, measured at the deepest point a native reaches: the bounds keep
// the worst case (every call at its deepest nesting) well inside the main thread's 8 MB.
char* deepest = nullptr;

ScriptValue Probe(const ScriptValue*) {
  deepest = static_cast<char*>(__builtin_frame_address(0));
  return ScriptValue::Int(1);
}

struct StackCase {
  const char* title;
  std::string source;  // "f" reaches probe() levels deep
  int levels;
};

std::string ProbeSum(int operators) {
  std::string text = "function f() { return probe()\n";
  for (int i = 1; i < operators; ++i) text += i % 100 == 0 ? "*1\n" : "*1";
  return text + "; };\n";
}

TEST_F(ScriptDepth, TheLimitsKeepTheStackWithinItsBudget) {
  RegisterScriptFunction("probe", Probe);
  std::string ifs = "function f() {\n";
  for (int i = 0; i < kMaxScriptNesting - 1; ++i) ifs += "if (1)\n";
  ifs += "return probe(); };\n";
  const StackCase cases[] = {
      {"calls",
       "function f() { return down(198); };\n"
       "function down(int m) { if (m < 1) return probe(); return down(m + -1); };\n",
       kMaxScriptCallDepth},
      {"calls between objects",
       "function f() { return peer.down(198); };\n"
       "function down(int m) { if (m < 1) return probe(); return peer.down(m + -1); };\n",
       kMaxScriptCallDepth},
      {"operators", ProbeSum(kMaxScriptNesting - 1), kMaxScriptNesting - 1},
      {"statements", ifs, kMaxScriptNesting - 1},
  };
  double largest[2] = {0, 0};  // bytes a call level, bytes a nesting level
  for (const StackCase& c : cases) {
    Messages().clear();
    DeleteScripter(-1);
    Scripter* s = Register("obj", c.source);
    Register("peer", c.source);
    deepest = nullptr;
    char* top = static_cast<char*>(__builtin_frame_address(0));
    EXPECT_EQ(Call(s, "f"), "int 1") << c.title;
    EXPECT_EQ(AllMessages(), "") << c.title;
    ASSERT_NE(deepest, nullptr) << c.title;
    double perLevel = double(top - deepest) / c.levels;
    std::printf("%-22s %5d levels %8td bytes, %6.0f a level\n", c.title, c.levels, top - deepest,
                perLevel);
    double& slot = largest[c.levels == kMaxScriptCallDepth ? 0 : 1];
    if (perLevel > slot) slot = perLevel;
  }
  double worst = largest[0] * kMaxScriptCallDepth + largest[1] * kMaxScriptNesting;
  std::printf("worst case %.0f bytes\n", worst);
  EXPECT_LT(worst, 4.0 * 1024 * 1024);
}

}  // namespace

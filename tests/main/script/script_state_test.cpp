// The language's state goes back to program start with the subsystem reset, keeping what static
// initialisers entered.
#include <gtest/gtest.h>

#include "core/rdzen/state_reset.h"
#include "main/script/native_functions.h"
#include "main/script/script_errors.h"
#include "main/script/script_services.h"
#include "main/script/script_source.h"
#include "tests/main/script/script_fixture.h"

namespace {

// Ignores its arguments; the tests here look the function up by ID and never run it through a
// script.
ScriptValue One(const ScriptValue*) { return ScriptValue::Int(1); }

// Namespace-scope initialisers run before main, so this name and the native below are already
// entered when a test first resets the state. The IDs are kept to compare afterwards.
const int32_t kStaticName = InternName("entered by a static initialiser");
const int32_t kStaticNative = RegisterScriptFunction("registered by a static initialiser", One);

// Kept outside the test because the sink lambda captures nothing.
int sinkCalls = 0;

TEST(ScriptState, AResetPutsEveryPartBackToProgramStart) {
  MemoryScriptSource files;
  files.Add("door.s", "int a; function f() { return \"x\"; };");
  SetScriptSource(&files);
  SetScriptMessageSink([](const char*) { ++sinkCalls; });
  AddScriptPath("somewhere");
  PutGlobalString("HERO1", "x");
  int32_t native = RegisterScriptFunction("registered by the test", One);
  RegisterScripterFromSource("door", "door");
  RegisterScripterFromSource("door", "door");  // reported: a message in ScriptErrorText
  ASSERT_EQ(ScripterCount(), 2);
  AddStringLiteral("\"left over\"");
  int32_t testName = InternName("entered by the test");

  ResetAllSubsystemState();

  EXPECT_EQ(FindNameId("entered by a static initialiser"), kStaticName);
  EXPECT_EQ(FindNameId("entered by the test"), -1);
  EXPECT_EQ(FindNameId("door"), -1);
  // The ID was taken before the reset; its slot must be empty again, not just missed by the lookup
  // by text.
  EXPECT_EQ(NameOfId(testName), nullptr);
  EXPECT_NE(FindNativeFunction(kStaticNative), nullptr);
  EXPECT_EQ(FindNativeFunction(native), nullptr);
  EXPECT_EQ(ScripterCount(), 0);
  EXPECT_TRUE(ScriptSearchPaths().empty());
  // "N/A" is what a global string that was never set reads as, so HERO1 is gone.
  EXPECT_STREQ(GetGlobalString("HERO1"), "N/A");
  EXPECT_EQ(ActiveScriptSource(), nullptr);
  EXPECT_EQ(StringSpaceFill(), 0);
  EXPECT_TRUE(CurrentScriptSource().text.empty());
  EXPECT_STREQ(ScriptErrorText, "");
  // The count is taken after the reset, since the repeated registration may have raised it
  // already. The message that follows must leave it alone, which shows the sink was dropped.
  int before = sinkCalls;
  ScriptFailHook("after the reset");
  EXPECT_EQ(sinkCalls, before);
}

// The table starts where static initialisers left it, so IDs follow the hash from there.
TEST(ScriptState, NamesEnteredAfterAResetTakeTheSameSlots) {
  int32_t first = InternName("a name of this test");
  ResetAllSubsystemState();
  // This miss matters: it proves that the next InternName enters the name anew and does not just
  // find the old entry.
  EXPECT_EQ(FindNameId("a name of this test"), -1);
  EXPECT_EQ(InternName("a name of this test"), first);
}

}  // namespace

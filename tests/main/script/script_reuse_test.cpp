// Registrations of one file inside a ScriptReuseScope: later instances take the first one's
// text and tokens, yet each is its own instance with the same values, literals and places in
// messages; a file whose load gave a message is read again every time; outside a scope, and
// after one, files are read afresh.
#include "main/script/script_reuse.h"

#include <memory>
#include <string>
#include <vector>

#include "main/script/script_value.h"
#include "main/script/scripter.h"
#include "tests/main/script/script_fixture.h"

namespace {

using ScriptReuse = ScriptTest;

// Counts the opens the loader asks for.
class CountingSource : public ScriptSource {
 public:
  std::unique_ptr<ScriptReader> Open(const char* name) override {
    ++opens;
    return inner.Open(name);
  }
  int opens = 0;
  MemoryScriptSource inner;
};

const char kDoor[] =
    "int n;\nfloat f;\nstring s;\n#include common\n"
    "function init() { n = 3; f = -2.5; s = \"open door\"; c = 7; };\n"
    "function deep() { return deep(); };\n";

TEST_F(ScriptReuse, LaterInstancesMatchTheFirstWithoutReadingTheFiles) {
  CountingSource source;
  source.inner.Add("door.s", kDoor);
  source.inner.Add("common.s", "int c;\n");
  SetScriptSource(&source);
  std::vector<Scripter*> doors;
  {
    ScriptReuseScope reuse;
    for (const char* name : {"door1", "door2", "door3"})
      doors.push_back(RegisterScripterFromSource(name, "door"));
  }
  EXPECT_EQ(source.opens, 4);  // the first registration's: door, door.s, common, common.s
  EXPECT_EQ(AllMessages(), "");
  for (Scripter* door : doors) {
    SCOPED_TRACE(NameText(door->nameId));
    Call(door, "init");
    EXPECT_STREQ(door->fileName, "door");
    EXPECT_EQ(*door->FindIntVariable(InternName("c")), 7);
    EXPECT_EQ(*door->FindFloatVariable(InternName("f")), -2.5f);
    ScriptValue text = door->GetVariable(InternName("s"));
    ASSERT_EQ(text.type, SV_STRING);
    EXPECT_STREQ(text.s, "open door");
    Messages().clear();
    Call(door, "deep");
    EXPECT_EQ(AllMessages(), "door(6): Script calls nested deeper than 200.\n");
  }
  *doors[0]->FindIntVariable(InternName("n")) = 10;
  EXPECT_EQ(*doors[1]->FindIntVariable(InternName("n")), 3);  // each instance its own
}

TEST_F(ScriptReuse, AFileWhoseLoadGaveAMessageIsReadAgain) {
  files.Add("door.s", "int a;\n#include nothing\nint b;\n");
  {
    ScriptReuseScope reuse;
    RegisterScripterFromSource("door1", "door");
    RegisterScripterFromSource("door2", "door");
  }
  EXPECT_EQ(AllMessages(),
            "Unable to load script file nothing.\nUnable to load script file nothing.\n");
}

TEST_F(ScriptReuse, FilesAreReadAfreshOutsideAScope) {
  files.Add("door.s", "int a;\nfunction init() { a = 1; };\n");
  {
    ScriptReuseScope reuse;
    RegisterScripterFromSource("door1", "door");
  }
  files.Add("door.s", "int a;\nfunction init() { a = 2; };\n");
  Scripter* after = RegisterScripterFromSource("door2", "door");
  Scripter* inNextScope = nullptr;
  {
    ScriptReuseScope reuse;
    inNextScope = RegisterScripterFromSource("door3", "door");
  }
  for (Scripter* door : {after, inNextScope}) {
    Call(door, "init");
    ASSERT_NE(door->FindIntVariable(InternName("a")), nullptr);
    EXPECT_EQ(*door->FindIntVariable(InternName("a")), 2);
  }
  EXPECT_EQ(AllMessages(), "");
}

}  // namespace

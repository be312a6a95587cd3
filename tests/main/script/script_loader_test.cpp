// Script files: search order, "#include"/"#inherit", the column rule, long lines, messages with
// file and line.
#include "main/script/script_loader.h"

#include <memory>
#include <string>
#include <vector>

#include "main/script/script_paths.h"
#include "tests/main/script/script_fixture.h"

namespace {

using ScriptLoader = ScriptTest;

// Records every name the loader asks for.
class RecordingSource : public ScriptSource {
 public:
  std::unique_ptr<ScriptReader> Open(const char* name) override {
    asked.emplace_back(name);
    return inner.Open(name);
  }
  std::vector<std::string> asked;
  MemoryScriptSource inner;
};

TEST_F(ScriptLoader, SearchOrderAndTheNameAsGiven) {
  RecordingSource source;
  source.inner.Add("classes\\hero.s", "int a;\n");
  SetScriptSource(&source);
  AddScriptPath("GameStart");
  AddScriptPath("classes");
  char destination[kScriptFileNameLength] = "junk";
  EXPECT_TRUE(LoadScriptFile("hero", destination));
  EXPECT_EQ(source.asked,
            (std::vector<std::string>{"hero", "hero.s", "GameStart\\hero", "GameStart\\hero.s",
                                      "classes\\hero", "classes\\hero.s"}));
  EXPECT_STREQ(destination, "hero");
  EXPECT_EQ(CurrentScriptSource().text, "int a;\n");
  ClearScriptPaths();
  EXPECT_TRUE(ScriptSearchPaths().empty());
}

TEST_F(ScriptLoader, APackSuffixStaysLast) {
  RecordingSource source;
  SetScriptSource(&source);
  AddScriptPath("d");
  char destination[kScriptFileNameLength] = "junk";
  EXPECT_FALSE(LoadScriptFile("hero?lab", destination));
  EXPECT_EQ(source.asked,
            (std::vector<std::string>{"hero?lab", "hero.s?lab", "d\\hero?lab", "d\\hero.s?lab"}));
  EXPECT_STREQ(destination, "");
  EXPECT_EQ(AllMessages(), "Unable to load script file hero?lab.\n");
}

TEST_F(ScriptLoader, IncludeAndInheritSpliceTheirFiles) {
  files.Add("common.s", "int c;\n");
  files.Add("base", "int b;\n");
  files.Add("door.s", "int a;\r\n#include common\n#inherit base\nint d;\n");
  Scripter* s = RegisterScripterFromSource("door", "door");
  EXPECT_EQ(AllMessages(), "");
  std::vector<std::string> names;
  s->ForEachVariable(
      [](int32_t, int32_t id, void* user) {
        static_cast<std::vector<std::string>*>(user)->push_back(NameText(id));
      },
      &names);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "c", "b", "d"}));
  EXPECT_STREQ(s->fileName, "door");
}

TEST_F(ScriptLoader, ADirectiveMustBeginInTheFirstColumn) {
  files.Add("common.s", "int c;\n");
  files.Add("door.s", "int a;\n #include common\n");
  Scripter* s = RegisterScripterFromSource("door", "door");
  EXPECT_EQ(s->declarations, nullptr);
  EXPECT_EQ(AllMessages(), "door(2): parse error, expecting `$end'\n");
}

TEST_F(ScriptLoader, AMissingIncludeIsReportedAndTheFileGoesOn) {
  files.Add("door.s", "int a;\n#include nothing\nint b;\n");
  Scripter* s = RegisterScripterFromSource("door", "door");
  EXPECT_EQ(AllMessages(), "Unable to load script file nothing.\n");
  EXPECT_NE(s->FindIntVariable(InternName("b")), nullptr);
}

TEST_F(ScriptLoader, ASelfIncludeStopsAtTheDepthLimit) {
  files.Add("loop.s", "#include loop\nint a;\n");
  Scripter* s = RegisterScripterFromSource("loop", "loop");
  EXPECT_EQ(AllMessages(), "Script includes nested too deep at loop.\n");
  EXPECT_NE(s->FindIntVariable(InternName("a")), nullptr);
}

TEST_F(ScriptLoader, ALongLineIsCutAndRunsIntoTheNext) {
  std::string longComment = "//" + std::string(298, 'x') + "\n";
  files.Add("door.s", longComment + "int a;\nint b;\n");
  Scripter* s = RegisterScripterFromSource("door", "door");
  EXPECT_EQ(AllMessages(), "door(1): line longer than 255 characters is cut\n");
  // The comment swallowed the declaration that followed it.
  EXPECT_EQ(s->FindIntVariable(InternName("a")), nullptr);
  EXPECT_NE(s->FindIntVariable(InternName("b")), nullptr);
}

TEST_F(ScriptLoader, ErrorsNameTheIncludedFileAndItsLine) {
  files.Add("common.s", "int c;\n\nint ;\n");
  files.Add("door.s", "int a;\n#include common\nint d;\n");
  RegisterScripterFromSource("door", "door");
  EXPECT_EQ(AllMessages(), "common(3): parse error, expecting `ID'\n");
}

TEST_F(ScriptLoader, AMissingScriptGivesAnEmptyInstance) {
  Scripter* s = RegisterScripterFromSource("ghost", "ghost");
  EXPECT_EQ(AllMessages(), "Unable to load script file ghost.\n");
  EXPECT_STREQ(s->fileName, "");
  EXPECT_EQ(s->declarations, nullptr);
}

}  // namespace

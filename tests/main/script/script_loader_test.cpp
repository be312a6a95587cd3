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
    // Recorded before the inner source is asked, so that names which fail to open appear in the
    // list too.
    asked.emplace_back(name);
    return inner.Open(name);
  }
  std::vector<std::string> asked;
  MemoryScriptSource inner;
};

TEST_F(ScriptLoader, SearchOrderAndTheNameAsGiven) {
  RecordingSource source;
  source.inner.Add("classes\\hero.s", "int a;\n");
  // The loader keeps using this address for later loads, so the source must outlive every load
  // made through it.
  SetScriptSource(&source);
  AddScriptPath("GameStart");
  AddScriptPath("classes");
  // Starts with other text to show that the loader writes it in both outcomes: the requested name
  // on success, an empty text on failure.
  char destination[kScriptFileNameLength] = "junk";
  EXPECT_TRUE(LoadScriptFile("hero", destination));
  // Each location is tried with the plain name and then with ".s". The location without a path
  // comes first, then the paths in the order they were added, and the search ends at the first
  // name that opens.
  EXPECT_EQ(source.asked,
            (std::vector<std::string>{"hero", "hero.s", "GameStart\\hero", "GameStart\\hero.s",
                                      "classes\\hero", "classes\\hero.s"}));
  // The name as requested, without the path or the ".s" under which the file was found.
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
  // The source is empty, so the whole search is seen. ".s" is put in before the question mark,
  // turning hero?lab into hero.s?lab.
  EXPECT_EQ(source.asked,
            (std::vector<std::string>{"hero?lab", "hero.s?lab", "d\\hero?lab", "d\\hero.s?lab"}));
  EXPECT_STREQ(destination, "");
  EXPECT_EQ(AllMessages(), "Unable to load script file hero?lab.\n");
}

TEST_F(ScriptLoader, IncludeAndInheritSpliceTheirFiles) {
  files.Add("common.s", "int c;\n");
  files.Add("base", "int b;\n");
  // The directives stand between a and d, so the order a, c, b, d shows that each file is put in
  // where its directive stood. common is found only with ".s" and base only without it; the first
  // line also ends in a carriage return, which must do no harm.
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
  // The leading space makes the second line ordinary script text, where # is a syntax error. That
  // error loses the whole script, a included.
  files.Add("door.s", "int a;\n #include common\n");
  Scripter* s = RegisterScripterFromSource("door", "door");
  EXPECT_EQ(s->declarations, nullptr);
  EXPECT_EQ(AllMessages(), "door(2): parse error, expecting `$end'\n");
}

TEST_F(ScriptLoader, AMissingIncludeIsReportedAndTheFileGoesOn) {
  files.Add("door.s", "int a;\n#include nothing\nint b;\n");
  Scripter* s = RegisterScripterFromSource("door", "door");
  EXPECT_EQ(AllMessages(), "Unable to load script file nothing.\n");
  // b stands after the failed directive, so finding it shows that the rest of the file was still
  // read.
  EXPECT_NE(s->FindIntVariable(InternName("b")), nullptr);
}

// Include loops and fan-out are bounded in depth, in cycles and in files opened per load.
struct IncludeShape {
  const char* title;
  std::vector<std::pair<std::string, std::string>> files;  // the root is "root"
  const char* messages;
  // Includes the root, and also a file that is opened and then refused as a cycle: a root
  // including itself twice counts 1 + 2 = 3. A file refused for its depth is not opened, so a
  // chain of 34 stops at 33.
  int opened;                // files opened for the load
  const char* lastVariable;  // declared after every directive of the root
};

// Builds the text of file number from in a chain of count files. Chain(0, 2) is an include of f1
// followed by "int v0;", and Chain(1, 2), the last file, is only "int v1;".
std::string Chain(int from, int count) {
  return from + 1 < count
             ? "#include f" + std::to_string(from + 1) + "\nint v" + std::to_string(from) + ";\n"
             : "int v" + std::to_string(from) + ";\n";
}

// count leaves out the root, so ChainFiles(32) yields 33 files and ChainFiles(33) the 34 that go
// one too deep.
std::vector<std::pair<std::string, std::string>> ChainFiles(int count) {
  std::vector<std::pair<std::string, std::string>> files{{"root.s", "#include f0\nint last;\n"}};
  for (int i = 0; i < count; ++i)
    files.push_back({"f" + std::to_string(i) + ".s", Chain(i, count)});
  return files;
}

const IncludeShape kIncludeShapes[] = {
    {"a file including itself twice",
     {{"root.s", "#include root\n#include root\nint last;\n"}},
     "root(1): Script file root includes itself.\nroot(2): Script file root includes itself.\n",
     3,
     "last"},
    {"a cycle through another file",
     {{"root.s", "#include other\nint last;\n"}, {"other.s", "#include root\nint o;\n"}},
     "other(1): Script file root includes itself.\n",
     3,
     "last"},
    {"the same file twice, side by side, is no cycle",
     {{"root.s", "#include a\n#include b\nint last;\n"},
      {"a.s", "#include common\n"},
      {"b.s", "#include common\n"},
      {"common.s", "int c;\n"}},
     "",
     5,
     "last"},
    {"a pack suffix is part of the file's name (it may pick another location's file)",
     {{"root.s", "#include root?lab\n#include root?lab\nint last;\n"}},
     "root?lab(1): Script file root?lab includes itself.\n"
     "root?lab(2): Script file root?lab includes itself.\n"
     "root?lab(1): Script file root?lab includes itself.\n"
     "root?lab(2): Script file root?lab includes itself.\n",
     7,
     "last"},
    {"33 files in a chain are as deep as allowed", ChainFiles(32), "", 33, "last"},
    {"a 34th is too deep", ChainFiles(33), "f31(1): Script includes nested too deep at f32.\n", 33,
     "last"},
    {"names that differ only in the pack suffix fan out until the budget",
     {{"root.s",
       "#include root?1\n#include root?2\n#include root?3\n#include root?4\n"
       "#include root?5\nint last;\n"}},
     "",
     kMaxIncludedFiles,
     "last"},
};

// Counts the files that open.
class CountingSource : public ScriptSource {
 public:
  std::unique_ptr<ScriptReader> Open(const char* name) override {
    auto reader = inner.Open(name);
    // Candidate names that the search tries without success are not counted, so the number does
    // not depend on the search order.
    if (reader != nullptr) ++opened;
    return reader;
  }
  int opened = 0;
  MemoryScriptSource inner;
};

// Google Test finds this overload by the argument's type and prints the title in place of the
// object's raw contents.
void PrintTo(const IncludeShape& shape, std::ostream* out) { *out << shape.title; }

class IncludeShapes : public ScriptTest, public ::testing::WithParamInterface<IncludeShape> {};

TEST_P(IncludeShapes, AreBoundedAndReported) {
  const IncludeShape& shape = GetParam();
  CountingSource source;
  for (const auto& [name, text] : shape.files) source.inner.Add(name, text);
  SetScriptSource(&source);
  Scripter* s = RegisterScripterFromSource("root", "root");
  EXPECT_EQ(source.opened, shape.opened) << shape.title;
  // The row that reaches the budget is checked only for containing the budget message; its
  // messages field is not compared. The text searched for spells out 256, so it has to change
  // together with kMaxIncludedFiles.
  if (shape.opened == kMaxIncludedFiles) {
    EXPECT_NE(AllMessages().find("More than 256 script files included; root?"), std::string::npos)
        << shape.title;
  } else {
    EXPECT_EQ(AllMessages(), shape.messages) << shape.title;
  }
  // The variable follows all directives of the root, so a refused include must not end the reading
  // of the file that asked for it.
  EXPECT_NE(s->FindIntVariable(InternName(shape.lastVariable)), nullptr) << shape.title;
}

INSTANTIATE_TEST_SUITE_P(Table, IncludeShapes, ::testing::ValuesIn(kIncludeShapes));

// The budget is per load: the next registration opens its files again.
TEST_F(ScriptLoader, EachLoadHasItsOwnBudget) {
  files.Add("wide.s",
            "#include wide?1\n#include wide?2\n#include wide?3\n#include wide?4\n"
            "#include wide?5\n");
  files.Add("door.s", "#include common\nint d;\n");
  files.Add("common.s", "int c;\n");
  // This load runs into the limit. If the count were carried over, common could not be opened for
  // door below.
  RegisterScripterFromSource("wide", "wide");
  // The messages of wide are not under test here; clearing them leaves only those of door.
  Messages().clear();
  Scripter* door = RegisterScripterFromSource("door", "door");
  EXPECT_EQ(AllMessages(), "");
  EXPECT_NE(door->FindIntVariable(InternName("c")), nullptr);
}

TEST_F(ScriptLoader, ALongLineIsCutAndRunsIntoTheNext) {
  // 2 + 298 makes 300 characters, above the limit of 255. The cut drops the newline along with the
  // tail, so "int a;" continues the comment.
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
  // The registration still returns an instance, without declarations and with an empty file name,
  // so the caller gets no null pointer.
  Scripter* s = RegisterScripterFromSource("ghost", "ghost");
  EXPECT_EQ(AllMessages(), "Unable to load script file ghost.\n");
  EXPECT_STREQ(s->fileName, "");
  EXPECT_EQ(s->declarations, nullptr);
}

}  // namespace

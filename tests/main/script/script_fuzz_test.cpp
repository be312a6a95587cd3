// Inputs the fuzzers found (stack overflows and hangs), run through the game's entry points:
// each ends in a clean refusal through the language's failure path, with bounded work.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/debug_flags.h"
#include "main/script/script_loader.h"
#include "main/script/script_paths.h"
#include "main/script/script_run_state.h"
#include "main/script/stream_script_source.h"
#include "tests/main/script/script_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// Replays stored inputs in two ways and checks that each yields its expected message while opening
// a bounded number of files. FuzzParse writes the input to a temporary folder and registers it
// through the stream source. FuzzRun serves it from memory, then calls every function the script
// defines. Both put a CountingSource between the loader and the real source, and take message
// capture and clean-up from ScriptTest.
const std::filesystem::path kInputs =
    std::filesystem::path(QUARNEL_TEST_SOURCE_DIR) / "main" / "script" / "fuzz";

// Binary mode keeps the input's bytes as they were stored. A file that can't be opened gives an
// empty string and no error here.
std::string ReadInput(const std::string& set, const std::string& name) {
  std::ifstream in(kInputs / set / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Passes opens on to the game's source and counts the files that open.
class CountingSource : public ScriptSource {
 public:
  // Holds only a reference, so the wrapped source must outlive this one.
  explicit CountingSource(ScriptSource& inner) : inner_(inner) {}
  std::unique_ptr<ScriptReader> Open(const char* name) override {
    auto reader = inner_.Open(name);
    // A null reader is handed back uncounted, so names tried without success don't use up the
    // allowance.
    if (reader != nullptr) ++opened;
    return reader;
  }
  int opened = 0;

 private:
  ScriptSource& inner_;
};

struct FuzzInput {
  const char* name;
  const char* refusal;  // a message the input must produce
};

// Lets the test library show a failing parameter by its input name instead of as raw bytes.
void PrintTo(const FuzzInput& input, std::ostream* out) { *out << input.name; }

// The parse harness wrote the input to a loose file "obj" and registered it in development mode.
const FuzzInput kParseInputs[] = {
    {"timeout-066c568ad80edcbed9e169b433d0010c4816e278", "includes itself."},
    {"timeout-358868e92584d65a8f23485cde9742d6063ba3bd", "includes itself."},
    {"timeout-7b086a5152c79af3bdd97bfbf1a8f2cb82f4bfa3", "includes itself."},
    {"timeout-80fb1212c3f2ce2f37874dca448ece0e1584f415", "includes itself."},
    {"timeout-c9ed1cf0eea26a83387d207578654898b51465b6", "includes itself."},
    {"timeout-edcfa8cc28ffb441dfc6b8d1c745cfdf2eb30578", "includes itself."},
};

class FuzzParse : public ScriptTest, public ::testing::WithParamInterface<FuzzInput> {};

TEST_P(FuzzParse, IsRefusedCleanly) {
  const FuzzInput& input = GetParam();
  TempDir dir;
  // The stream is a temporary, so it is closed and flushed at the end of this statement, before
  // the script is read back.
  std::ofstream(dir.File("obj"), std::ios::binary) << ReadInput("script_parse", input.name);
  // The flag is global and the fixture doesn't reset it, so the old value is put back right after
  // registration.
  uint8_t wasDevelopment = trybBD;
  trybBD = 1;
  AddScriptPath(dir.path().c_str());
  CountingSource source(StreamScriptSource());
  SetScriptSource(&source);
  RegisterScripter("obj", "obj");
  trybBD = wasDevelopment;
  // Bounds the work itself: a script that included itself without limit would push the count past
  // kMaxIncludedFiles.
  EXPECT_LE(source.opened, kMaxIncludedFiles);
  // A substring search, because messages carry a file and line in front and an input may cause
  // several.
  EXPECT_NE(AllMessages().find(input.refusal), std::string::npos) << AllMessages();
}

INSTANTIATE_TEST_SUITE_P(Inputs, FuzzParse, ::testing::ValuesIn(kParseInputs));

// The run harness registered the input as "obj" from memory and called its functions.
const FuzzInput kRunInputs[] = {
    {"crafted-include-bomb.s", "includes itself."},
    {"crash-0e09198eee1bccf7ac47fbd06b67dce08fbea84b", "Script calls nested deeper than"},
    {"crash-34455e1396c672e5c74069f543241b71b2f8f18d", "Script calls nested deeper than"},
    {"crash-476fac86e4dccc4b065dd1fecdfcb92953411f2a", "Script calls nested deeper than"},
    {"crash-4eb93407d5d33784e5414557a085ff7cde15fae0", "Script calls nested deeper than"},
    {"crash-546aa6e60d54d8fc42dc4d19edb1464d3a401435", "Script calls nested deeper than"},
    {"crash-63cc4a0d15b5a5ca8716f64f5d5298def54e1c88", "Script calls nested deeper than"},
    {"crash-666383b8a7a5992927e8f23caf2728bd42b8133e", "Script calls nested deeper than"},
    {"crash-7463e37a5e87c9f0bb30cedd807d41aebb778593", "Script calls nested deeper than"},
    {"crash-7e9c25428ae9b2cf4b2fd5b4a21e1ecd3b58c821", "Script calls nested deeper than"},
    {"crash-a7d6a74339f834c8d0bb8249903a8f34446b79d6", "Script calls nested deeper than"},
    {"timeout-0d02cd02d97917e5be77a6588426196caa9cdfd9", "includes itself."},
    {"timeout-3cde74942b2dd5f34562fef6a180d63cfbf060d8", "includes itself."},
    {"timeout-60aa944c5e4585e703ccffe6c77a64ec5b786356", "includes itself."},
    {"timeout-79fbf696d3be3fd579d5cb87ba1cfa21fe03a07f", "includes itself."},
    {"timeout-b550590471848429db6c70eb8215575fe05d25eb", "includes itself."},
    {"timeout-ef5643b489a5aec2d40d320efd32dcd75c5ff6d9", "includes itself."},
};

class FuzzRun : public ScriptTest, public ::testing::WithParamInterface<FuzzInput> {};

TEST_P(FuzzRun, IsRefusedCleanly) {
  const FuzzInput& input = GetParam();
  // Wraps the fixture's own source by reference, so the input added on the next line is visible
  // through it.
  CountingSource source(files);
  files.Add("obj", ReadInput("script_run", input.name));
  SetScriptSource(&source);
  Scripter* s = RegisterScripterFromSource("obj", "obj");
  std::vector<int32_t> functions;
  // Function ids are gathered first and called afterwards, so no script code runs while the
  // variables are being walked.
  s->ForEachVariable(
      [](int32_t type, int32_t id, void* user) {
        // The callback captures nothing, so the vector reaches it through the user pointer.
        if (type == SV_FUNCTION) static_cast<std::vector<int32_t>*>(user)->push_back(id);
      },
      &functions);
  // Without arguments and with the few the harness passed.
  const ScriptValue none[] = {ScriptValue::None()};
  const ScriptValue one[] = {ScriptValue::Int(1), ScriptValue::None()};
  const ScriptValue two[] = {ScriptValue::Int(2), ScriptValue::None()};
  // Each function runs four times: with a null list, an empty one, 1 and 2. The cast gives the
  // null the same type as the other elements, which the braced list needs.
  for (int32_t function : functions)
    for (const ScriptValue* args : {static_cast<const ScriptValue*>(nullptr), none, one, two}) {
      s->CallFunction(function, args);
      // Checked after every call, as a count left above zero would carry over into the next one.
      EXPECT_EQ(ScriptRun.callDepth, 0);
      EXPECT_EQ(ScriptRun.nesting, 0);
    }
  EXPECT_LE(source.opened, kMaxIncludedFiles);
  // Nothing clears the messages after registration, so a refusal from loading or from any of the
  // calls is found here.
  EXPECT_NE(AllMessages().find(input.refusal), std::string::npos) << AllMessages();
}

INSTANTIATE_TEST_SUITE_P(Inputs, FuzzRun, ::testing::ValuesIn(kRunInputs));

}  // namespace

// Script files read through the engine's streams, as loose files in development mode.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/debug_flags.h"
#include "main/script/name_table.h"
#include "main/script/script_paths.h"
#include "main/script/script_source.h"
#include "main/script/script_value_text.h"
#include "main/script/scripter_registry.h"
#include "tests/support/capture.h"

namespace {

// Binary mode keeps the line ends as given, so the CR LF pairs reach the reader unchanged on every
// platform.
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// f() in door.s calls g(), which only common.s defines, so 41 + 1 = 42 comes out only if the
// include was found on the added path and parsed with the script.
TEST(StreamScriptSource, RegistersAScriptWithIncludesFromLooseFiles) {
  TempDir dir;
  WriteFile(dir.File("door.s"),
            "int hp;\r\n#include common\r\nfunction f() { return g() + 1; };\r\n");
  WriteFile(dir.File("common.s"), "function g() { return 41; };\n");
  trybBD = 1;
  AddScriptPath(dir.path().c_str());
  Scripter* door = RegisterScripter("door", "door");
  EXPECT_STREQ(door->fileName, "door");
  EXPECT_EQ(FormatScriptValue(door->CallFunction(InternName("f"), nullptr)), "int 42");
  // The registry and the path list are global and outlive the test, so both are undone here,
  // before the temporary folder they refer to goes away.
  DeleteScripter(-1);
  ClearScriptPaths();
}

// Each text is the type's name followed by the value; none and function have no value to show.
TEST(ScriptValueText, OneLinePerType) {
  EXPECT_EQ(FormatScriptValue(ScriptValue::None()), "none");
  EXPECT_EQ(FormatScriptValue(ScriptValue::Int(42)), "int 42");
  EXPECT_EQ(FormatScriptValue(ScriptValue::Float(2.5f)), "float 2.5");
  EXPECT_EQ(FormatScriptValue(ScriptValue::String("text")), "string text");
  EXPECT_EQ(FormatScriptValue(ScriptValue::Name(InternName("door"))), "name door");
  EXPECT_EQ(FormatScriptValue(ScriptValue::Make(SV_FUNCTION)), "function");
}

}  // namespace

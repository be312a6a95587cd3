// Script source: the lexer, the parser, the binder and the include directives, through the
// game's own reading of script files (development mode: loose files read with DStream). The
// input is the text of script "obj"; a line starting with byte 0x01 starts another file, named
// by the rest of that line, which "#include" and "#inherit" lines can name.
#include <string>
#include <vector>

#include "core/debug_flags.h"
#include "fuzz/support/fuzz_support.h"
#include "main/script/script_fail_hook.h"
#include "main/script/scripter_registry.h"

namespace {

constexpr size_t kMaxFiles = 16;

void Register(const std::vector<FuzzFile>& files) {
  SetScriptMessageSink([](const char*) {});
  trybBD = 1;  // loose files, from the working directory
  RegisterScripter("obj", "obj");
  RegisterScripter("second", "obj");
  DeleteScripter(-1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<FuzzFile> files =
      SplitFuzzFiles(std::string_view(reinterpret_cast<const char*>(data), size), "obj");
  if (files.size() > kMaxFiles) files.resize(kMaxFiles);
  for (FuzzFile& f : files) {
    if (f.name[0] == '.') f.name = "f" + f.name;
    WriteFuzzFile(f.name, f.text);
  }
  RunFuzzInput([&] { Register(files); });
  for (const FuzzFile& f : files) RemoveFuzzFile(f.name);
  return 0;
}

// scriptrun FILE FUNCTION: loads a script as the engine does, reports its lexical and syntax
// errors, calls FUNCTION with no arguments and prints the result as "TYPE VALUE". The exit status
// is 1 when the file is missing or the language reported anything, load or run.
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/debug_flags.h"
#include "core/rdzen/log.h"
#include "main/script/name_table.h"
#include "main/script/script_fail_hook.h"
#include "main/script/script_services.h"
#include "main/script/script_value_text.h"

namespace {

int messageCount = 0;

void PrintMessage(const char* text) {
  ++messageCount;
  std::fputs(text, stderr);
}

int Usage() {
  std::fprintf(stderr, "usage: scriptrun [-I DIR]... FILE FUNCTION\n");
  return 2;
}

// The object is named after the file, as the engine names objects after their scripts' files.
int Run(const std::filesystem::path& file, const char* function) {
  std::filesystem::path directory = file.parent_path();
  if (!directory.empty()) std::filesystem::current_path(directory);
  std::string objectName = file.stem().string();
  Scripter* scripter = RegisterScripter(objectName.c_str(), file.filename().string().c_str());
  if (scripter->fileName[0] == 0) return 1;
  ScriptValue result = scripter->CallFunction(InternName(function), nullptr);
  std::printf("%s\n", FormatScriptValue(result).c_str());
  return messageCount == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  int next = 1;
  while (next + 1 < argc && std::string(argv[next]) == "-I") {
    // Made absolute now: Run changes into the script's folder.
    std::error_code ignored;
    AddScriptPath(std::filesystem::absolute(argv[next + 1], ignored).string().c_str());
    next += 2;
  }
  if (argc - next != 2) return Usage();
  trybBD = 1;  // development mode: loose files
  SetScriptMessageSink(PrintMessage);
  RegisterBuiltinFunctions();
  try {
    int status = Run(std::filesystem::absolute(argv[next]), argv[next + 1]);
    DeleteScripter(-1);
    ClearScriptPaths();
    return status;
  } catch (const Exception&) {
    std::fprintf(stderr, "%s", KernelErrorText);
    return 1;
  } catch (const std::filesystem::filesystem_error& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}

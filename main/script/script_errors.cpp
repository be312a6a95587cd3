#include "main/script/script_errors.h"

#include <cstdarg>
#include <cstdio>

#include "main/script/script_fail_hook.h"

char ScriptErrorText[kScriptErrorTextSize];

void ReportScriptError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(ScriptErrorText, sizeof ScriptErrorText, format, args);
  va_end(args);
  ScriptFailHook(ScriptErrorText);
}

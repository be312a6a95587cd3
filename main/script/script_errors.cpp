/*
 * Messages are formatted into one shared buffer, each over the last, and handed to ScriptFailHook.
 * Origins travel as one word: PackScriptOrigin joins file and line, and ScriptOriginText splits
 * them again when ReportScriptErrorAt needs its prefix.
 */
#include "main/script/script_errors.h"

#include <cstdarg>
#include <cstdio>

#include "core/rdzen/state_reset.h"
#include "main/script/name_table.h"
#include "main/script/script_fail_hook.h"

char ScriptErrorText[kScriptErrorTextSize];

namespace {

StateReset errorTextReset(ResetLayer::kScript, [] { ScriptErrorText[0] = 0; });

}  // namespace

void ReportScriptError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(ScriptErrorText, sizeof ScriptErrorText, format, args);
  va_end(args);
  ScriptFailHook(ScriptErrorText);
}

uint32_t PackScriptOrigin(int32_t fileNameId, int32_t line) {
  if (fileNameId < 0 || fileNameId >= kNameTableSlots || line < 0) return 0;
  if (line > kMaxOriginLine) line = kMaxOriginLine;
  return (uint32_t(fileNameId) + 1) * uint32_t(kMaxOriginLine + 1) + uint32_t(line);
}

std::string ScriptOriginText(uint32_t origin) {
  if (origin == 0) return "?";
  int32_t fileNameId = int32_t(origin / uint32_t(kMaxOriginLine + 1)) - 1;
  int32_t line = int32_t(origin % uint32_t(kMaxOriginLine + 1));
  const char* file = NameOfId(fileNameId);
  return std::string(file != nullptr ? file : "?") + "(" + std::to_string(line) + ")";
}

void ReportScriptErrorAt(uint32_t origin, const char* format, ...) {
  int prefix = std::snprintf(ScriptErrorText, sizeof ScriptErrorText,
                             "%s: ", ScriptOriginText(origin).c_str());
  // snprintf returns the length it wanted, which may exceed the buffer; the clamp leaves the next
  // write room for just the terminator.
  if (prefix < 0 || prefix >= kScriptErrorTextSize) prefix = kScriptErrorTextSize - 1;
  va_list args;
  va_start(args, format);
  std::vsnprintf(ScriptErrorText + prefix, sizeof ScriptErrorText - size_t(prefix), format, args);
  va_end(args);
  ScriptFailHook(ScriptErrorText);
}

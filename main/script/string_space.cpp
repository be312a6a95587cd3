/*
 * Packs literals back to back in one fixed buffer, each ended by a zero. Callers hold offsets,
 * which stay good until the space is cleared.
 */
#include "main/script/string_space.h"

#include <cstring>

#include "core/rdzen/state_reset.h"
#include "main/script/script_fail_hook.h"

namespace {

struct StringSpace {
  char space[kStringSpaceSize];
  int32_t fill;
};

StringSpace strings;
constexpr int32_t kEmptyText = -1;

StateReset stringSpaceReset(ResetLayer::kScript, ClearStringSpace);

}  // namespace

int32_t AddStringLiteral(const char* literal) {
  const char* text = literal[0] == '"' ? literal + 1 : literal;
  const char* end = std::strchr(text, '"');
  size_t length = end != nullptr ? size_t(end - text) : std::strlen(text);
  // The extra 1 is the ending zero: with 2 bytes left, a one-character literal fits and a
  // two-character one is refused.
  if (length + 1 > size_t(kStringSpaceSize - strings.fill)) {
    ScriptFailHook("String space overflow");
    return kEmptyText;
  }
  int32_t offset = strings.fill;
  std::memcpy(strings.space + strings.fill, text, length);
  strings.space[strings.fill + int32_t(length)] = 0;
  strings.fill += int32_t(length) + 1;
  return offset;
}

const char* StringLiteralText(int32_t offset) {
  // Also catches the -1 that a refused literal got.
  if (offset < 0 || offset >= strings.fill) return "";
  return strings.space + offset;
}

void ClearStringSpace() { strings.fill = 0; }

int32_t StringSpaceFill() { return strings.fill; }

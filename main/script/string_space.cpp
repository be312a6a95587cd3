#include "main/script/string_space.h"

#include <cstring>

#include "main/script/script_fail_hook.h"

namespace {

char space[kStringSpaceSize];
int32_t fill = 0;
constexpr int32_t kEmptyText = -1;

}  // namespace

int32_t AddStringLiteral(const char* literal) {
  const char* text = literal[0] == '"' ? literal + 1 : literal;
  const char* end = std::strchr(text, '"');
  size_t length = end != nullptr ? size_t(end - text) : std::strlen(text);
  if (length + 1 > size_t(kStringSpaceSize - fill)) {
    ScriptFailHook("String space overflow");
    return kEmptyText;
  }
  int32_t offset = fill;
  std::memcpy(space + fill, text, length);
  space[fill + int32_t(length)] = 0;
  fill += int32_t(length) + 1;
  return offset;
}

const char* StringLiteralText(int32_t offset) {
  if (offset < 0 || offset >= fill) return "";
  return space + offset;
}

void ClearStringSpace() { fill = 0; }

int32_t StringSpaceFill() { return fill; }

// Scratch space for the string literals of the script being parsed.
#pragma once

#include <cstdint>

constexpr int32_t kStringSpaceSize = 102400;

// literal begins with its opening double quote and runs to the closing one (or its end); returns
// the offset of the stored text. A literal that does not fit reports "String space overflow" and
// reads back as the empty text.
int32_t AddStringLiteral(const char* literal);
const char* StringLiteralText(int32_t offset);
void ClearStringSpace();
// Bytes used, for the seam that empties the space before each registration.
int32_t StringSpaceFill();

// keymap stand-in: the characters a raw key-down gives, in the game's 8-bit code page
// (Windows-1250).
#pragma once

#include <cstdint>
#include <deque>

struct IntuiMessage;

// MapRawKey: writes at most `size` characters of the message's translation; returns their
// number, or -1 when the key map is not open.
int32_t MapRawKey(const IntuiMessage& message, char* buffer, int32_t size);
// keymap.library opened (false when made to fail).
bool OpenKeymap();
void CloseKeymap();

// Decodes UTF-8 text and appends each character the code page holds; others are dropped.
void AppendTypedText(const char* utf8, std::deque<char>& out);
// The Windows-1250 byte of a Unicode code point, or 0 when the code page lacks it.
uint8_t CodePageByte(uint32_t codePoint);

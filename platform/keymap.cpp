/*
 * Converts typed UTF-8 text to the game's code page and copies out the characters a raw-key
 * message already carries. AppendTypedText decodes one code point at a time and looks up its byte,
 * while MapRawKey only copies. The shared state is the library handle: MapRawKey answers -1 until
 * OpenKeymap succeeds, but text conversion works without it.
 */
#include "platform/keymap.h"

#include <cstring>

#include "platform/exec.h"
#include "platform/intuition.h"

namespace {

constinit Library* keymapLibrary = nullptr;

// Unicode of Windows-1250 bytes 0x80 to 0xFF; 0 where the code page has no character.
constexpr uint16_t kHighHalf[128] = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021, 0,      0x2030, 0x0160, 0x2039,
    0x015A, 0x0164, 0x017D, 0x0179, 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141,
    0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB,
    0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB,
    0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};

// One code point from UTF-8; advances past malformed bytes one at a time.
uint32_t NextCodePoint(const unsigned char*& at) {
  unsigned char lead = *at++;
  int extra = lead < 0x80         ? 0
              : (lead >> 5) == 6  ? 1
              : (lead >> 4) == 14 ? 2
              : (lead >> 3) == 30 ? 3
                                  : -1;
  // A stray continuation byte or invalid lead becomes 0xFFFD, which the table lacks, so
  // AppendTypedText drops it.
  if (extra < 0) return 0xFFFD;
  // The mask keeps the lead byte's payload bits. For C5 99, C5 & 1F is 5, then 5 << 6 | 19 (hex)
  // gives 0x159, which CodePageByte maps to 0xF8.
  uint32_t codePoint = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    // The offending byte stays unread and starts the next character. The terminating zero fails
    // this test too, so a cut-off sequence never runs past the end of the text.
    if ((*at & 0xC0) != 0x80) return 0xFFFD;
    codePoint = (codePoint << 6) | (*at++ & 0x3F);
  }
  return codePoint;
}

}  // namespace

uint8_t CodePageByte(uint32_t codePoint) {
  if (codePoint > 0 && codePoint < 0x80) return uint8_t(codePoint);
  for (int i = 0; i < 128; ++i)
    if (kHighHalf[i] != 0 && kHighHalf[i] == codePoint) return uint8_t(0x80 + i);
  return 0;
}

void AppendTypedText(const char* utf8, std::deque<char>& out) {
  const unsigned char* at = reinterpret_cast<const unsigned char*>(utf8);
  while (*at != '\0') {
    uint8_t byte = CodePageByte(NextCodePoint(at));
    if (byte != 0) out.push_back(char(byte));
  }
}

bool OpenKeymap() {
  if (keymapLibrary == nullptr) keymapLibrary = OpenLibrary("keymap.library", 0);
  return keymapLibrary != nullptr;
}

// Opens are not counted: one close ends them all, and the null handle lets OpenKeymap open again.
void CloseKeymap() {
  CloseLibrary(keymapLibrary);
  keymapLibrary = nullptr;
}

int32_t MapRawKey(const IntuiMessage& message, char* buffer, int32_t size) {
  if (keymapLibrary == nullptr) return -1;
  int32_t count = 0;
  // No terminator is written, so the caller must rely on the returned count.
  for (; count < size && count < int32_t(sizeof message.typed) && message.typed[count] != '\0';
       ++count)
    buffer[count] = message.typed[count];
  return count;
}

/*
 * Expands short pair lists into two flat arrays, so a key's name or a raw key's code costs one
 * range check and one array read. BuildKeyTables must run before input is read: until then KeyName
 * answers "" for every code, and RawKeyCode answers 0 for raw keys in range, which would pass for
 * a real code. The combined list is constant and needs no such step; UpdateCombinedKeys walks it
 * to fold two physical keys into one code.
 */
#include "core/input_key_table.h"

#include "core/input.h"

namespace {

// A one-byte code keeps each write to keyNames inside its 256 entries.
struct NamedKey {
  uint8_t code;
  const char* name;
};

// Letters are left out here and come from kLetterNames. Codes in the gaps, such as 26 to 31, keep
// a null name. Codes 128 to 143 are the combined ones, which no raw key maps to directly.
constexpr NamedKey kKeyNames[] = {{1, "f1"},          {2, "f2"},         {3, "f3"},
                                  {4, "f4"},          {5, "f5"},         {6, "f6"},
                                  {7, "f7"},          {8, "f8"},         {9, "f9"},
                                  {10, "f10"},        {11, "f11"},       {12, "f12"},
                                  {13, "kenter"},     {14, "esc"},       {15, "kminus"},
                                  {16, "equal"},      {17, "backspace"}, {18, "tab"},
                                  {19, "capslock"},   {20, "lalt"},      {21, "ralt"},
                                  {22, "lctrl"},      {23, "rctrl"},     {24, "lshift"},
                                  {25, "rshift"},     {32, "space"},     {33, "printscreen"},
                                  {34, "scrolllock"}, {35, "pause"},     {36, "numlock"},
                                  {39, "apostrophe"}, {44, "comma"},     {46, "point"},
                                  {47, "kslash"},     {48, "0"},         {49, "1"},
                                  {50, "2"},          {51, "3"},         {52, "4"},
                                  {53, "5"},          {54, "6"},         {55, "7"},
                                  {56, "8"},          {57, "9"},         {59, "semicolon"},
                                  {60, "nslash"},     {61, "nasterisk"}, {62, "nminus"},
                                  {63, "nplus"},      {64, "nenter"},    {65, "nins"},
                                  {66, "ndel"},       {67, "nhome"},     {68, "nend"},
                                  {69, "npageup"},    {70, "npagedn"},   {71, "nup"},
                                  {72, "ndown"},      {73, "nleft"},     {74, "nright"},
                                  {75, "nmiddle"},    {76, "eins"},      {77, "edel"},
                                  {78, "ehome"},      {79, "eend"},      {80, "epageup"},
                                  {81, "epagedn"},    {82, "eup"},       {83, "edown"},
                                  {84, "eleft"},      {85, "eright"},    {91, "lbracket"},
                                  {92, "backslash"},  {93, "rbracket"},  {96, "backapostrophe"},
                                  {128, "enter"},     {129, "minus"},    {130, "slash"},
                                  {131, "shift"},     {132, "ctrl"},     {133, "alt"},
                                  {134, "ins"},       {135, "del"},      {136, "home"},
                                  {137, "end"},       {138, "pageup"},   {139, "pagedn"},
                                  {140, "up"},        {141, "down"},     {142, "left"},
                                  {143, "right"}};

// Entry i names code 'a' + i, so "c" at index 2 belongs to code 99.
constexpr const char* kLetterNames[26] = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                          "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                          "s", "t", "u", "v", "w", "x", "y", "z"};

// The raw number is one byte, so a row can't reach past entry 255 of the raw-key map.
struct RawKey {
  uint8_t raw, code;
};

// Raw keys 0x40 to 0x71 are tracked; those not listed give 255.
constexpr int kTrackedFirst = 0x40, kTrackedLast = 0x71;
// Raw 0x45 becomes code 14, "esc". Raw 0x43 lies in the tracked range but has no row, so it stays
// 255.
constexpr RawKey kRawKeys[] = {
    {0x40, 32}, {0x41, 17}, {0x42, 18}, {0x44, 13}, {0x45, 14}, {0x46, 77}, {0x47, 76},
    {0x48, 80}, {0x49, 81}, {0x4b, 11}, {0x4c, 82}, {0x4d, 83}, {0x4e, 85}, {0x4f, 84},
    {0x50, 1},  {0x51, 2},  {0x52, 3},  {0x53, 4},  {0x54, 5},  {0x55, 6},  {0x56, 7},
    {0x57, 8},  {0x58, 9},  {0x59, 10}, {0x60, 24}, {0x61, 25}, {0x62, 19}, {0x64, 20},
    {0x65, 21}, {0x66, 22}, {0x67, 23}, {0x6d, 33}, {0x6e, 35}, {0x70, 78}, {0x71, 79}};

// Keys the original keyboard map did not give codes: F12, the key left of 1, digits and
// letters (by their raw positions).
constexpr RawKey kAddedRawKeys[] = {
    {0x6f, 12},  {0x00, 96},  {0x01, '1'}, {0x02, '2'}, {0x03, '3'}, {0x04, '4'}, {0x05, '5'},
    {0x06, '6'}, {0x07, '7'}, {0x08, '8'}, {0x09, '9'}, {0x0a, '0'}, {0x10, 'q'}, {0x11, 'w'},
    {0x12, 'e'}, {0x13, 'r'}, {0x14, 't'}, {0x15, 'y'}, {0x16, 'u'}, {0x17, 'i'}, {0x18, 'o'},
    {0x19, 'p'}, {0x20, 'a'}, {0x21, 's'}, {0x22, 'd'}, {0x23, 'f'}, {0x24, 'g'}, {0x25, 'h'},
    {0x26, 'j'}, {0x27, 'k'}, {0x28, 'l'}, {0x31, 'z'}, {0x32, 'x'}, {0x33, 'c'}, {0x34, 'v'},
    {0x35, 'b'}, {0x36, 'n'}, {0x37, 'm'}};

constexpr int kRawKeyCount = 512;
// Null marks a code without a name; KeyName turns it into "".
constinit const char* keyNames[256] = {};
// Signed 16-bit entries hold both the codes 0 to 255 and the -1 of an untracked key.
constinit int16_t rawKeyMap[kRawKeyCount] = {};

}  // namespace

// Each row gives the combined code and then its two physical keys: 132 is on when 22 or 23 is. No
// row uses another row's combined code as a part, so the rows can be worked through in any order.
const CombinedKey kCombinedKeys[kCombinedKeyCount] = {
    {128, 13, 64}, {129, 15, 62}, {130, 47, 60}, {131, 24, 25}, {132, 22, 23}, {133, 20, 21},
    {134, 76, 65}, {135, 77, 66}, {136, 78, 67}, {137, 79, 68}, {138, 80, 69}, {139, 81, 70},
    {140, 82, 71}, {141, 83, 72}, {142, 84, 73}, {143, 85, 74}};

// The steps run from general to specific and later writes win: all entries -1, then 255 for the
// tracked range, then the listed keys. Raw 0x6f goes from -1 to 255 to 12 this way; filling the
// range last would wipe the codes out. A second run gives the same tables.
void BuildKeyTables() {
  for (const NamedKey& key : kKeyNames) keyNames[key.code] = key.name;
  for (int i = 0; i < 26; ++i) keyNames['a' + i] = kLetterNames[i];
  for (int16_t& entry : rawKeyMap) entry = -1;
  for (int raw = kTrackedFirst; raw <= kTrackedLast; ++raw) rawKeyMap[raw] = kKeyNoCode;
  for (const RawKey& key : kRawKeys) rawKeyMap[key.raw] = key.code;
  for (const RawKey& key : kAddedRawKeys) rawKeyMap[key.raw] = key.code;
}

const char* KeyName(int32_t code) {
  if (code < 0 || code > 255 || keyNames[code] == nullptr) return "";
  return keyNames[code];
}

// The two special answers differ in effect: RawKeyDown ignores a key that gives -1, but records
// 255 like any other code. The release bit must be stripped first, because 0xC5, the release of
// raw key 0x45, looks up a different entry and gives -1.
int32_t RawKeyCode(int32_t raw) {
  if (raw < 0 || raw >= kRawKeyCount) return -1;
  return rawKeyMap[raw];
}

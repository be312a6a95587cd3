// The three kinds of tunable: integer, float and colour.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "main/utility/adjust/adjustable.h"

namespace {

constexpr char kErrorText[] = "Error!\n";
constexpr int kIntAssertionLine = 175;
constexpr int kFloatAssertionLine = 228;
constexpr int kColourAssertionLine = 277;
constexpr int kLineSize = kTunablePoolBlockSize + 64;  // a name of any storable length

bool EndsWord(char c) { return c == '\0' || c == ' ' || c == '\t' || c == '\n' || c == ';'; }

// The value word: up to a NUL, blank, LF or ";".
std::string ValueWord(const char* text) {
  // NUL counts as a word end, so the scan stops at the end of the text at the latest.
  size_t length = 0;
  while (!EndsWord(text[length])) ++length;
  return std::string(text, length);
}

// Saturates instead of wrapping: 3000000000 becomes 2147483647, where a plain cast would give a
// negative number.
int32_t ClampToInt32(long long value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return int32_t(value);
}

// A decimal number at the start of the text, 0 when there is none (a field that is not a
// number gives 0).
int32_t LeadingInt(const char* text) { return ClampToInt32(strtoll(text, nullptr, 10)); }

// The first three comma-separated fields as bytes (low 8 bits); false with fewer fields.
bool ReadColour(const char* text, uint8_t* out) {
  const char* field = text;
  uint8_t components[3];
  for (int i = 0; i < 3; ++i) {
    if (field == nullptr) return false;
    // Keeping the low 8 bits lets the signed form that the destructor writes read back unchanged:
    // -56 becomes 200 again. An out-of-range field wraps, so 300 gives 44.
    components[i] = uint8_t(uint32_t(LeadingInt(field)) & 0xFFu);
    const char* comma = strchr(field, ',');
    field = comma != nullptr ? comma + 1 : nullptr;
  }
  // Copied only once all three fields were found, so a short text such as "10,20" leaves the
  // colour as it was.
  memcpy(out, components, 3);
  return true;
}

void ReportBadText(char* errorBuffer) {
  if (errorBuffer != nullptr) memcpy(errorBuffer, kErrorText, sizeof kErrorText);
}

}  // namespace

IntAdjustable::IntAdjustable(const char* tunableName, int32_t* tunableVariable)
    : Adjustable(tunableName, tunableVariable) {
  // The base constructor has already seen to the loading of the lines, so a match replaces the
  // variable's built-in value and no match leaves it alone. From "int speed = 12;" ValueWord
  // passes on "12".
  if (const char* text = FindValue("int ", kIntAssertionLine))
    value() = LeadingInt(ValueWord(text).c_str());
  RememberInitialValue(sizeof(int32_t));
}

// The line is written here and not in the base class because the base destructor, which runs next,
// releases the name.
IntAdjustable::~IntAdjustable() {
  char line[kLineSize];
  snprintf(line, sizeof line, "int %s = %d;\n", name != nullptr ? name : "", value());
  WriteBack(line);
}

void IntAdjustable::SetFromText(const char* text, char* errorBuffer) {
  char* end = nullptr;
  errno = 0;
  // Base 0 accepts hexadecimal and octal from the console, "0x10" as 16 and "010" as 8, while the
  // tunables file is read as decimal only.
  long long parsed = strtoll(text, &end, 0);
  // The whole text must be consumed: "12a" is refused and the old value stays.
  if (*end != '\0') return ReportBadText(errorBuffer);
  value() = ClampToInt32(parsed);
}

void IntAdjustable::Print(char* buffer, int32_t capacity) {
  // A negative capacity would turn into a huge size_t, so snprintf is reached only with a positive
  // one.
  if (capacity > 0)
    snprintf(buffer, size_t(capacity), "%s = %d\n", name != nullptr ? name : "", value());
}

FloatAdjustable::FloatAdjustable(const char* tunableName, float* tunableVariable)
    : Adjustable(tunableName, tunableVariable) {
  if (const char* text = FindValue("float ", kFloatAssertionLine))
    value() = strtof(ValueWord(text).c_str(), nullptr);
  RememberInitialValue(sizeof(float));
}

FloatAdjustable::~FloatAdjustable() {
  char line[kLineSize];
  // The ";" ends the value word when the line is read again, so 1.5 is written as "1.500000;" and
  // read without it.
  snprintf(line, sizeof line, "float %s = %f;\n", name != nullptr ? name : "", double(value()));
  WriteBack(line);
}

void FloatAdjustable::SetFromText(const char* text, char* errorBuffer) {
  char* end = nullptr;
  float parsed = strtof(text, &end);
  if (*end != '\0') return ReportBadText(errorBuffer);
  value() = parsed;
}

void FloatAdjustable::Print(char* buffer, int32_t capacity) {
  if (capacity > 0)
    snprintf(buffer, size_t(capacity), "%s = %f\n", name != nullptr ? name : "", double(value()));
}

RGBAdjustable::RGBAdjustable(const char* tunableName, uint8_t* tunableVariable)
    : Adjustable(tunableName, tunableVariable) {
  // ValueWord is left out because it would cut "10, 20, 30" at the first blank; strtoll skips the
  // blanks before each field by itself.
  if (const char* text = FindValue("rgba ", kColourAssertionLine)) ReadColour(text, rgb());
  RememberInitialValue(3);
}

RGBAdjustable::~RGBAdjustable() {
  char line[kLineSize];
  const uint8_t* c = rgb();
  snprintf(line, sizeof line, "rgba %s = %d,%d,%d\n", name != nullptr ? name : "", int8_t(c[0]),
           int8_t(c[1]), int8_t(c[2]));
  WriteBack(line);
}

void RGBAdjustable::SetFromText(const char* text, char* errorBuffer) {
  // Text after the third number is ignored, so "1,2,3,4" sets 1, 2 and 3.
  if (!ReadColour(text, rgb())) ReportBadText(errorBuffer);
}

void RGBAdjustable::Print(char* buffer, int32_t capacity) {
  const uint8_t* c = rgb();
  if (capacity > 0)
    snprintf(buffer, size_t(capacity), "%s = %d,%d,%d\n", name != nullptr ? name : "", int8_t(c[0]),
             int8_t(c[1]), int8_t(c[2]));
}

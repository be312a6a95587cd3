// VfsFile::Scanf: the C library's scanf conversions over VfsFile::GetChar, with one byte of
// push-back, so a field ends where the next character stops matching.
#include <cctype>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "core/ozz_amiga/vfs.h"

namespace {

constexpr int kNumberCapacity = 128;

enum class SizePrefix { kNone, kChar, kShort, kLong, kLongLong, kLongDouble, kMax, kSize, kDiff };

struct Conversion {
  bool suppress = false;
  int width = 0;  // 0: none given
  SizePrefix prefix = SizePrefix::kNone;
  char kind = 0;
  bool setNegated = false;
  bool inSet[256] = {};
};

// Counts what was consumed, for %n and for telling an input failure from a mismatch.
class Scanner {
 public:
  explicit Scanner(VfsFile& file) : file_(file) {}
  int Get() {
    int c = file_.GetChar();
    if (c != -1) ++consumed_;
    return c;
  }
  // Reads a byte and hands it straight back, so consumed_ does not change and the single push-back
  // slot is free again after the next Get. Bytes come as 0 to 255, which makes them fit for
  // isspace and as an index into inSet.
  int Peek() {
    int c = file_.GetChar();
    if (c != -1) file_.UngetChar(c);
    return c;
  }
  void SkipSpace() {
    while (Peek() != -1 && isspace(Peek())) Get();
  }
  int consumed() const { return consumed_; }

 private:
  VfsFile& file_;
  int consumed_ = 0;
};

const char* ParsePrefix(const char* f, SizePrefix& prefix) {
  struct Entry {
    const char* text;
    SizePrefix prefix;
  } static constexpr kPrefixes[] = {
      {"hh", SizePrefix::kChar}, {"ll", SizePrefix::kLongLong},  {"h", SizePrefix::kShort},
      {"l", SizePrefix::kLong},  {"L", SizePrefix::kLongDouble}, {"q", SizePrefix::kLongLong},
      {"j", SizePrefix::kMax},   {"z", SizePrefix::kSize},       {"t", SizePrefix::kDiff},
  };
  // The order matters: "hh" and "ll" come before "h" and "l", or "%hhd" would match "h" and leave
  // the second "h" as the conversion letter.
  for (const Entry& e : kPrefixes) {
    size_t n = strlen(e.text);
    if (strncmp(f, e.text, n) == 0) {
      prefix = e.prefix;
      return f + n;
    }
  }
  return f;
}

// "[abc]", "[^abc]", "[]abc]" and ranges "[a-z]"; returns the character after the "]".
const char* ParseScanSet(const char* f, Conversion& c) {
  if (*f == '^') {
    c.setNegated = true;
    ++f;
  }
  const char* start = f;
  for (; *f != '\0' && (*f != ']' || f == start); ++f) {
    unsigned char low = static_cast<unsigned char>(*f);
    // A "-" just before the closing "]" is an ordinary member: "[a-]" accepts "a" and "-".
    if (f[1] == '-' && f[2] != ']' && f[2] != '\0') {
      // An unsigned char wraps from 255 to 0, so low != 0 ends a range whose upper bound is 255. A
      // reversed range such as "z-a" adds nothing.
      for (unsigned high = static_cast<unsigned char>(f[2]); low <= high && low != 0; ++low)
        c.inSet[low] = true;
      f += 2;
      continue;
    }
    c.inSet[low] = true;
  }
  return *f == ']' ? f + 1 : f;
}

const char* ParseConversion(const char* f, Conversion& c) {
  if (*f == '*') {
    c.suppress = true;
    ++f;
  }
  while (isdigit(static_cast<unsigned char>(*f))) c.width = c.width * 10 + (*f++ - '0');
  f = ParsePrefix(f, c.prefix);
  c.kind = *f;
  if (*f == '\0') return f;
  ++f;
  return c.kind == '[' ? ParseScanSet(f, c) : f;
}

bool IsDigitIn(int c, int base) {
  if (c < 0) return false;
  if (base == 8) return c >= '0' && c <= '7';
  if (base == 16) return isxdigit(c) != 0;
  return isdigit(c) != 0;
}

int Limit(const Conversion& c) {
  // A width of 5 gives 5; no width, or one of 128 or more, gives 127. Longer input stays unread
  // for the next conversion.
  return (c.width > 0 && c.width < kNumberCapacity) ? c.width : kNumberCapacity - 1;
}

// Collects an integer field; base 0 takes the prefix ("0x", "0") as strtol does.
bool CollectInteger(Scanner& s, const Conversion& c, int& base, char* text) {
  // The sign and a "0x" count towards the width. For %i, "0x1F" switches base to 16 and gives 31,
  // "017" switches to 8 and gives 15, and "17" falls to 10. base is a reference so that the caller
  // converts with the same one.
  int n = 0, limit = Limit(c);
  bool digits = false;
  if (n < limit && (s.Peek() == '+' || s.Peek() == '-')) text[n++] = char(s.Get());
  if ((base == 0 || base == 16) && n < limit && s.Peek() == '0') {
    text[n++] = char(s.Get());
    digits = true;
    if (n < limit && (s.Peek() == 'x' || s.Peek() == 'X')) {
      text[n++] = char(s.Get());
      base = 16;
    } else if (base == 0) {
      base = 8;
    }
  }
  if (base == 0) base = 10;
  while (n < limit && IsDigitIn(s.Peek(), base)) {
    text[n++] = char(s.Get());
    digits = true;
  }
  text[n] = '\0';
  return digits;
}

// Sign, digits, point, digits and exponent are taken in that order: "-12.5e3" is taken whole, ".5"
// and "5." pass, and "." fails for lack of a digit. Words such as "inf" or "nan" are not matched.
bool CollectFloat(Scanner& s, const Conversion& c, char* text) {
  int n = 0, limit = Limit(c);
  bool digits = false;
  auto take = [&](bool (*accept)(int)) {
    while (n < limit && accept(s.Peek())) {
      text[n++] = char(s.Get());
      digits = true;
    }
  };
  auto isDigit = [](int ch) { return ch >= '0' && ch <= '9'; };
  if (n < limit && (s.Peek() == '+' || s.Peek() == '-')) text[n++] = char(s.Get());
  take(isDigit);
  if (n < limit && s.Peek() == '.') text[n++] = char(s.Get());
  take(isDigit);
  if (digits && n < limit && (s.Peek() == 'e' || s.Peek() == 'E')) {
    text[n++] = char(s.Get());
    if (n < limit && (s.Peek() == '+' || s.Peek() == '-')) text[n++] = char(s.Get());
    take(isDigit);
  }
  text[n] = '\0';
  return digits;
}

// Stores through the pointer that the size prefix names, of the signed or the unsigned family.
template <bool kSigned>
void StoreInteger(va_list& args, SizePrefix prefix, unsigned long long value) {
  // The pointer type decides the conversion, which keeps the low bits: 300 read by %hhu is stored
  // as 44. args is a reference, so the argument taken here is gone for the next field too.
  auto store = [&](auto* target) {
    *target = static_cast<std::remove_pointer_t<decltype(target)>>(value);
  };
  using Char = std::conditional_t<kSigned, signed char, unsigned char>;
  using Short = std::conditional_t<kSigned, short, unsigned short>;
  using Long = std::conditional_t<kSigned, long, unsigned long>;
  using LongLong = std::conditional_t<kSigned, long long, unsigned long long>;
  using Max = std::conditional_t<kSigned, intmax_t, uintmax_t>;
  using Size = std::conditional_t<kSigned, ptrdiff_t, size_t>;
  using Int = std::conditional_t<kSigned, int, unsigned>;
  switch (prefix) {
    case SizePrefix::kChar:
      return store(va_arg(args, Char*));
    case SizePrefix::kShort:
      return store(va_arg(args, Short*));
    case SizePrefix::kLong:
      return store(va_arg(args, Long*));
    case SizePrefix::kLongLong:
      return store(va_arg(args, LongLong*));
    case SizePrefix::kMax:
      return store(va_arg(args, Max*));
    case SizePrefix::kSize:
      return store(va_arg(args, Size*));
    case SizePrefix::kDiff:
      return store(va_arg(args, ptrdiff_t*));
    default:
      return store(va_arg(args, Int*));
  }
}

bool ScanInteger(Scanner& s, const Conversion& c, va_list& args) {
  // x, X and p fall to 16. 0 lets CollectInteger choose the base from the text.
  int base = c.kind == 'd' || c.kind == 'u' ? 10 : c.kind == 'o' ? 8 : c.kind == 'i' ? 0 : 16;
  char text[kNumberCapacity];
  if (!CollectInteger(s, c, base, text)) return false;
  if (c.suppress) return true;
  if (c.kind == 'p') {
    *va_arg(args, void**) = reinterpret_cast<void*>(uintptr_t(strtoull(text, nullptr, 16)));
  } else if (c.kind == 'd' || c.kind == 'i') {
    // A negative value survives the trip through unsigned: -5 wraps to a large number and is
    // narrowed back to -5.
    StoreInteger<true>(args, c.prefix,
                       static_cast<unsigned long long>(strtoll(text, nullptr, base)));
  } else {
    StoreInteger<false>(args, c.prefix, strtoull(text, nullptr, base));
  }
  return true;
}

bool ScanFloat(Scanner& s, const Conversion& c, va_list& args) {
  char text[kNumberCapacity];
  if (!CollectFloat(s, c, text)) return false;
  if (c.suppress) return true;
  if (c.prefix == SizePrefix::kLongDouble)
    *va_arg(args, long double*) = strtold(text, nullptr);
  else if (c.prefix == SizePrefix::kLong)
    *va_arg(args, double*) = strtod(text, nullptr);
  else
    *va_arg(args, float*) = strtof(text, nullptr);
  return true;
}

// %s, %c and %[: the caller's buffer must hold the field, as with the C library.
bool ScanText(Scanner& s, const Conversion& c, va_list& args) {
  char* out = c.suppress ? nullptr : va_arg(args, char*);
  // %c takes one character unless a width is given; -1 means no limit.
  int limit = c.width > 0 ? c.width : (c.kind == 'c' ? 1 : -1);
  int n = 0;
  auto accepts = [&](int ch) {
    if (ch == -1) return false;
    if (c.kind == 'c') return true;
    if (c.kind == 's') return isspace(ch) == 0;
    return c.inSet[ch] != c.setNegated;
  };
  while ((limit < 0 || n < limit) && accepts(s.Peek())) {
    int ch = s.Get();
    if (out != nullptr) out[n] = char(ch);
    ++n;
  }
  if (n == 0) return false;
  // %5s may write 6 bytes, while %5c writes at most 5 and no terminator.
  if (out != nullptr && c.kind != 'c') out[n] = '\0';
  return true;
}

bool ScanField(Scanner& s, const Conversion& c, va_list& args) {
  // For %c and %[ white space is data, so it is not skipped.
  if (c.kind != 'c' && c.kind != '[') s.SkipSpace();
  if (strchr("diouxXp", c.kind) != nullptr) return ScanInteger(s, c, args);
  if (strchr("aAeEfFgG", c.kind) != nullptr) return ScanFloat(s, c, args);
  if (strchr("sc[", c.kind) != nullptr) return ScanText(s, c, args);
  return false;
}

// Returns the number of fields assigned, or -1 when the input ended before the first one.
int ScanFrom(VfsFile& file, const char* format, va_list& args) {
  Scanner s(file);
  int assigned = 0;
  bool converted = false;
  // A suppressed field sets converted without raising assigned: "%*d %d" on "5" returns 0, while
  // the same format on empty input returns -1. "abc" against %d returns 0, as input remains.
  auto failure = [&] { return (!converted && s.Peek() == -1) ? -1 : assigned; };
  for (const char* f = format; *f != '\0';) {
    if (isspace(static_cast<unsigned char>(*f))) {
      s.SkipSpace();
      ++f;
      continue;
    }
    if (*f != '%' || f[1] == '%') {
      char wanted = *f;
      f += *f == '%' ? 2 : 1;
      if (wanted == '%') s.SkipSpace();
      // The byte is just peeked at, so one that does not match stays in the file for the next
      // read.
      if (s.Peek() != static_cast<unsigned char>(wanted)) return failure();
      s.Get();
      continue;
    }
    Conversion c;
    f = ParseConversion(f + 1, c);
    if (c.kind == 'n') {
      // Counts the bytes since this Scanf began, skipped white space included; %n is not a field
      // and does not raise the result.
      if (!c.suppress) *va_arg(args, int*) = s.consumed();
      continue;
    }
    if (!ScanField(s, c, args)) return failure();
    converted = true;
    if (!c.suppress) ++assigned;
  }
  return assigned;
}

}  // namespace

int VfsFile::Scanf(const char* format, ...) {
  if (format == nullptr) return -1;
  va_list args;
  va_start(args, format);
  // The file is left just after the last byte consumed, so a following Scanf or GetChar goes on
  // from there.
  int result = ScanFrom(*this, format, args);
  va_end(args);
  return result;
}

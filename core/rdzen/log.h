// Kernel reporting: the log, the one exception class and the fatal-error path.
#pragma once

#include <cstdarg>
#include <cstdio>

#define QUARNEL_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))

// Carries nothing: the reason is in the log and in KernelErrorText.
class Exception {};

// Writes text lines to one file. Inactive or file-less logs drop every write.
class Log {
 public:
  constexpr Log() = default;
  virtual ~Log();

  virtual void Open(const char* name, int enable);
  virtual void Close();
  virtual void Flush();
  virtual void Write(const char* text);

  // Formats at most 1022 characters, appends "\n" and writes.
  void Printf(const char* format, ...) QUARNEL_PRINTF(2, 3);

  FILE* file = nullptr;
  int enabled = 0;
  int active = 0;
};

// The program's log; built before main, inactive and without a file.
extern Log GlobalLog;

constexpr int kKernelErrorTextCapacity = 8000;

// Every fatal message and kernel warning of the run, each followed by "\n".
extern char KernelErrorText[kKernelErrorTextCapacity + 1];
extern int KernelErrorTextLength;
// 1 assertion, 2 blocks live at exit, 3 out of memory, 4 damaged block, 5 bad heap pointer,
// 6 zero-length request, 20-25 stream errors.
extern int KernelErrorCode;

[[noreturn]] void RaiseError(const char* format, ...) QUARNEL_PRINTF(1, 2);
// Stores a non-zero code as KernelErrorCode, then raises as RaiseError.
[[noreturn]] void RaiseErrorCode(int code, const char* format, ...) QUARNEL_PRINTF(2, 3);
// "Assertion failed!\n%s(%d) : %s" with code 1; a null expression drops the " : %s".
[[noreturn]] void RaiseAssert(const char* expression, const char* file, int line);
// Records and logs like RaiseError (marked "-"), then returns.
void KernelWarning(const char* format, ...) QUARNEL_PRINTF(1, 2);

void AppendErrorText(const char* text);
void ClearErrorText();
const char* ClearErrorText(char* previous, int capacity);

// Kernel assertion with the caller's source path, e.g. KASSERT(n < 64, "core/rdzen").
#define KASSERT(expr, path)                          \
  do {                                               \
    if (!(expr)) RaiseAssert(#expr, path, __LINE__); \
  } while (0)

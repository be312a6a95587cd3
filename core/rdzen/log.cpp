#include "core/rdzen/log.h"

#include <cstring>

#include "core/ozz_amiga/port.h"
#include "core/rdzen/state_reset.h"

constinit Log GlobalLog;

constinit char KernelErrorText[kKernelErrorTextCapacity + 1] = {};
constinit int KernelErrorTextLength = 0;
constinit int KernelErrorCode = 0;

namespace {

constexpr int kMessageBufferSize = 1024;
constexpr int kMessageMaxLength = 1022;

void FormatMessage(char* out, const char* format, va_list args) {
  vsnprintf(out, kMessageBufferSize, format, args);
  out[kMessageMaxLength] = '\0';
}

// Inserts up to `count` spaces at `at`, keeping the text within 1023 characters.
// Returns how many were inserted.
int InsertSpaces(char* text, int at, int count) {
  int length = int(strlen(text));
  int room = (kMessageBufferSize - 1) - length;
  int n = count < room ? count : room;
  if (n <= 0) return 0;
  memmove(text + at + n, text + at, size_t(length - at + 1));
  memset(text + at, ' ', size_t(n));
  return n;
}

// The log form: a marker and three spaces before the first line, four before the others.
void MakeLogForm(char* text, char marker) {
  if (InsertSpaces(text, 0, 4) > 0) text[0] = marker;
  for (int i = 0; text[i] != '\0'; ++i) {
    if (text[i] != '\n') continue;
    if (InsertSpaces(text, i + 1, 4) < 4) break;
    i += 4;
  }
}

// Collects the formatted message (a buffer of kMessageBufferSize + 1 bytes, which the log form
// then fills) and writes its log form.
void RecordAndLog(char* message, char marker, bool flush) {
  AppendErrorText(message);
  AppendErrorText("\n");
  MakeLogForm(message, marker);
  strcat(message, "\n");
  GlobalLog.Write(message);
  if (flush) GlobalLog.Flush();
}

[[noreturn]] void RaiseFormatted(char* message) {
  RecordAndLog(message, '*', true);
  throw Exception();
}

// Back to the start of the run: no collected text, no code, the log inactive without a file.
void ResetKernelLog() {
  GlobalLog.Close();
  KernelErrorText[0] = '\0';
  KernelErrorTextLength = 0;
  KernelErrorCode = 0;
}
StateReset logReset(ResetLayer::kKernel, ResetKernelLog);

}  // namespace

Log::~Log() { Close(); }

void Log::Open(const char* name, int enable) {
  Close();
  if (name != nullptr) file = PortFopen(name, "wt");
  enabled = enable;
  active = (file != nullptr || enable != 0) ? 1 : 0;
}

void Log::Close() {
  if (active && file != nullptr) fclose(file);
  file = nullptr;
  enabled = 0;
  active = 0;
}

void Log::Flush() {
  if (active && file != nullptr) fflush(file);
}

void Log::Write(const char* text) {
  if (active && text != nullptr && file != nullptr) fputs(text, file);
}

void Log::Printf(const char* format, ...) {
  if (!active || format == nullptr) return;
  char line[kMessageBufferSize + 1];
  va_list args;
  va_start(args, format);
  FormatMessage(line, format, args);
  va_end(args);
  strcat(line, "\n");
  Write(line);
}

void AppendErrorText(const char* text) {
  int length = int(strlen(text));
  if (KernelErrorTextLength + length <= kKernelErrorTextCapacity) {
    memcpy(KernelErrorText + KernelErrorTextLength, text, size_t(length) + 1);
    KernelErrorTextLength += length;
    return;
  }
  int room = kKernelErrorTextCapacity - KernelErrorTextLength;
  if (room <= 0) return;
  memcpy(KernelErrorText + KernelErrorTextLength, text, size_t(room));
  KernelErrorTextLength = kKernelErrorTextCapacity;
  KernelErrorText[kKernelErrorTextCapacity] = '\0';
}

void ClearErrorText() {
  KernelErrorText[0] = '\0';
  KernelErrorTextLength = 0;
  KernelErrorCode = 0;
}

const char* ClearErrorText(char* previous, int capacity) {
  if (previous != nullptr && capacity > 0)
    snprintf(previous, size_t(capacity), "%s", KernelErrorText);
  ClearErrorText();
  return previous;
}

// Each raise formats and ends its argument list before it throws.
void RaiseError(const char* format, ...) {
  if (format == nullptr) throw Exception();
  char message[kMessageBufferSize + 1];  // the log form and its final "\n"
  va_list args;
  va_start(args, format);
  FormatMessage(message, format, args);
  va_end(args);
  RaiseFormatted(message);
}

void RaiseErrorCode(int code, const char* format, ...) {
  if (code != 0) KernelErrorCode = code;
  if (format == nullptr) throw Exception();
  char message[kMessageBufferSize + 1];
  va_list args;
  va_start(args, format);
  FormatMessage(message, format, args);
  va_end(args);
  RaiseFormatted(message);
}

void RaiseAssert(const char* expression, const char* file, int line) {
  if (expression == nullptr) RaiseErrorCode(1, "Assertion failed!\n%s(%d)", file, line);
  RaiseErrorCode(1, "Assertion failed!\n%s(%d) : %s", file, line, expression);
}

void KernelWarning(const char* format, ...) {
  if (format == nullptr) return;
  char message[kMessageBufferSize + 1];
  va_list args;
  va_start(args, format);
  FormatMessage(message, format, args);
  va_end(args);
  RecordAndLog(message, '-', false);
}

// The kernel exit report: shutdown messages, heap statistics and the collected error text.
#pragma once

constexpr int kCaptionBufferSize = 96;
constexpr int kCaptionMaxLength = 83;  // the room of the dash line

// (error code, collected text, caption buffer) -> 0 to suppress the printed report.
// The hook may rewrite the caption (at most kCaptionMaxLength characters) and the text
// (at most kKernelErrorTextCapacity characters).
using KernelReportHookFn = int (*)(int code, char* text, char* caption);
extern KernelReportHookFn KernelReportHook;

// Runs once; later calls do nothing.
void KernelExitReport();

// True when the collected text holds nothing but the unfreed-blocks warning.
bool ErrorTextIsOnlyLeakWarning();

extern const char kLeakWarning[];

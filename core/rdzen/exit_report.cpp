/*
 * Ends a run: message procedures get their shutdown call, heap figures go to the log, then
 * collected errors are printed. The order matters, since warnings raised by the procedures or by
 * the leak check join KernelErrorText before it is tested and printed.
 */
#include "core/rdzen/exit_report.h"

#include <cstdio>
#include <cstring>

#include "core/rdzen/log.h"
#include "core/rdzen/message_procs.h"
#include "core/rdzen/state_reset.h"
#include "core/rdzen/sterta.h"

constinit KernelReportHookFn KernelReportHook = nullptr;

const char kLeakWarning[] = "UWAGA! nie wszystkie bloki pamieci zostaly zwolnione";

namespace {

constinit bool reported = false;

// The report has not run and no hook is installed, as at the start of the run.
void ResetExitReport() {
  reported = false;
  KernelReportHook = nullptr;
}
StateReset exitReportReset(ResetLayer::kKernel, ResetExitReport);

// 1024 bytes give 1, 1025 give 2.
long long KilobytesRoundedUp(int64_t bytes) { return (long long)((bytes + 1023) / 1024); }

void ReportHeap() {
  // After an assertion or heap error the live blocks are only counted, not listed or warned about.
  if (KernelErrorCode >= 1 && KernelErrorCode <= 6) {
    GlobalLog.Printf("\nSterta::aktlb: %lld\nSterta::aktup: %lld KB", (long long)Sterta::aktlb,
                     KilobytesRoundedUp(Sterta::aktup));
  } else if (Sterta::aktlb > 0) {
    Sterta::ReportBlocks(GlobalLog);
    KernelWarning("%s", kLeakWarning);
    // An earlier code, such as a stream error's, is kept.
    if (KernelErrorCode == 0) KernelErrorCode = 2;
  }
  GlobalLog.Printf("\nSterta::maxlb: %lld\nSterta::maxup: %lld KB", (long long)Sterta::maxlb,
                   KilobytesRoundedUp(Sterta::maxup));
}

void PrintCollectedText() {
  char caption[kCaptionBufferSize];
  snprintf(caption, sizeof caption, "%s", "Komunikat");
  if (KernelReportHook != nullptr &&
      KernelReportHook(KernelErrorCode, KernelErrorText, caption) == 0)
    return;
  // The hook may have left either buffer unterminated; without this NUL the caption's length could
  // exceed the 83 dashes there is room for.
  caption[kCaptionMaxLength] = '\0';
  KernelErrorText[kKernelErrorTextCapacity] = '\0';
  char dashes[kCaptionMaxLength + 1];
  size_t length = strlen(caption);
  memset(dashes, '-', length);
  dashes[length] = '\0';
  GlobalLog.Printf("\n%s\n%s\n%s\n", caption, dashes, KernelErrorText);
  // The collected texts are the run's errors: standard error, where a person or a script looks
  // for them.
  fprintf(stderr, "\n%s\n%s\n%s\n", caption, dashes, KernelErrorText);
  fflush(stderr);
}

}  // namespace

void KernelExitReport() {
  if (reported) return;
  // Set before the procedures run, so one that calls back here returns at once.
  reported = true;
  CallMessageProcsReverse(MSG_SHUTDOWN, 0);
  ReportHeap();
  if (KernelErrorText[0] != '\0') PrintCollectedText();
}

bool ErrorTextIsOnlyLeakWarning() {
  size_t length = strlen(kLeakWarning);
  return strncmp(KernelErrorText, kLeakWarning, length) == 0 && KernelErrorText[length] == '\n' &&
         KernelErrorText[length + 1] == '\0';
}

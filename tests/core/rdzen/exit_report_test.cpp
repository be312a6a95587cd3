#include "core/rdzen/exit_report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/rdzen/log.h"
#include "core/rdzen/message_procs.h"
#include "core/rdzen/state_reset.h"
#include "core/rdzen/sterta.h"
#include "tests/support/capture.h"

namespace {

// The game's rule: hide the report only when the leak warning is all that was collected.
int HideLeakOnlyReports(int code, char*, char*) {
  return (code == 2 && ErrorTextIsOnlyLeakWarning()) ? 0 : 1;
}

int ReplaceCaptionAndText(int code, char* text, char* caption) {
  memset(caption, 'C', kCaptionBufferSize - 1);  // longer than the dash line has room for
  caption[kCaptionBufferSize - 1] = 0;
  if (code == 3) strcpy(text, "Out of memory.");
  return 1;
}

// The report's standard error; what it writes to standard output is lost, so a text found in
// the result went to standard error.
void ReadStandardErrorOnly() {
  dup2(STDOUT_FILENO, STDERR_FILENO);
  if (freopen("/dev/null", "w", stdout) == nullptr) _exit(98);
}

ChildResult Report(void (*scenario)(), KernelReportHookFn hook) {
  return RunInChild([=] {
    ReadStandardErrorOnly();
    KernelReportHook = hook;
    scenario();
    KernelExitReport();
    return 0;
  });
}

void Clean() { Sterta::Free(Sterta::Alloc(10)); }
void Fatal() {
  try {
    RaiseError("Unable to load model: %s", "rat.bfr");
  } catch (const Exception&) {
  }
}
void FatalWithLiveBlocks() {
  Fatal();
  Sterta::Alloc(64);
}
void LeakOnly() { Sterta::Alloc(64); }
void OutOfMemory() {
  try {
    RaiseErrorCode(3, "brak pamieci");
  } catch (const Exception&) {
  }
}

const std::string kRule = "\nKomunikat\n---------\n";

}  // namespace

TEST(KernelExitReport, CleanRunPrintsNothing) {
  EXPECT_EQ(Report(Clean, nullptr).output, "");
  EXPECT_EQ(Report(Clean, HideLeakOnlyReports).output, "");
}

TEST(KernelExitReport, FatalErrorIsPrintedUnderTheCaption) {
  EXPECT_EQ(Report(Fatal, nullptr).output, kRule + "Unable to load model: rat.bfr\n\n");
}

TEST(KernelExitReport, FatalErrorStaysVisibleWithLiveBlocks) {
  std::string expected = kRule + "Unable to load model: rat.bfr\n" +
                         "UWAGA! nie wszystkie bloki pamieci zostaly zwolnione\n\n";
  EXPECT_EQ(Report(FatalWithLiveBlocks, HideLeakOnlyReports).output, expected);
}

TEST(KernelExitReport, LeakOnlyRunIsHiddenByTheGameRule) {
  EXPECT_EQ(Report(LeakOnly, HideLeakOnlyReports).output, "");
  EXPECT_EQ(Report(LeakOnly, nullptr).output,
            kRule + "UWAGA! nie wszystkie bloki pamieci zostaly zwolnione\n\n");
}

TEST(KernelExitReport, HookMayReplaceTextAndCaptionWithinBounds) {
  std::string output = Report(OutOfMemory, ReplaceCaptionAndText).output;
  std::string caption(kCaptionMaxLength, 'C');
  std::string dashes(kCaptionMaxLength, '-');
  EXPECT_EQ(output, "\n" + caption + "\n" + dashes + "\nOut of memory.\n");
}

namespace {
std::string order;
int32_t First(int32_t m, int32_t) { return order += "1:" + std::to_string(m) + " ", 0; }
int32_t Second(int32_t m, int32_t) { return order += "2:" + std::to_string(m) + " ", 0; }
}  // namespace

TEST(KernelExitReport, ShutdownMessagesRunInReverseOnce) {
  order.clear();
  tabProcObslKom.count = 0;
  RegisterMessageProc(First);
  RegisterMessageProc(Second);
  KernelExitReport();
  KernelExitReport();
  EXPECT_EQ(order, "2:1 1:1 ");
}

TEST(KernelExitReport, CodeTwoIsSetOnlyWhenNoOtherCode) {
  // In a child: the block stays live there, and the report's text goes to the child's output.
  ChildResult leak = RunInChild([] {
    ReadStandardErrorOnly();
    Sterta::Alloc(8);
    KernelExitReport();
    return KernelErrorCode;
  });
  EXPECT_EQ(leak.exitCode, 2);
  ChildResult fatalFirst = RunInChild([] {
    ReadStandardErrorOnly();
    OutOfMemory();
    Sterta::Alloc(8);
    KernelExitReport();
    return KernelErrorCode;
  });
  EXPECT_EQ(fatalFirst.exitCode, 3);
}

namespace {
int hookCalls = 0;
int CountingHook(int, char*, char*) { return ++hookCalls, 0; }
}  // namespace

// After a reset the report runs again, and without the hook an earlier case installed.
TEST(KernelExitReport, ResetLetsTheReportRunAgainWithoutTheHook) {
  ChildResult result = RunInChild([] {
    ReadStandardErrorOnly();
    KernelReportHook = CountingHook;
    Fatal();
    KernelExitReport();
    ResetAllSubsystemState();
    if (KernelReportHook != nullptr) return 1;
    Fatal();
    KernelExitReport();
    return hookCalls;
  });
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output, kRule + "Unable to load model: rat.bfr\n\n");
}

// The stand-ins' own state goes back to program start, through the platform's reset and
// through the registry that the test programs run before each case.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/rdzen/state_reset.h"
#include "platform/fail_on_demand.h"
#include "platform/intuition.h"
#include "platform/keymap.h"
#include "platform/minigl_procs.h"
#include "platform/picasso96.h"
#include "platform/platform_reset.h"
#include "platform/presentation_stats.h"
#include "platform/timer.h"

namespace {

int sentinel;
void* SentinelResolver(const char*) { return &sentinel; }
void FixedTime(TimeVal* out) { *out = {123456, 7}; }

// Changes every piece of state the reset covers; the caller checks it is all back.
Window* DisturbEverything() {
  EXPECT_TRUE(OpenKeymap());
  SetPlatformFailure(PlatformCall::kWindow, true);
  SetPlatformFailure(PlatformCall::kBitMap, true);
  Window* window = OpenTestWindow();
  SetGameWindow(window);
  IntuiMessage message = {};
  message.messageClass = IDCMP_RAWKEY;
  PushWindowMessage(message);
  MutablePresentationStats().glSwaps = 3;
  MutablePresentationStats().verticalBlankWaits = 2;
  DisplayModeInfo modes[] = {{0x77, 320, 200, 16}};
  SetDisplayModesForTests(modes, 1);
  SetMiniGLProcResolver(SentinelResolver);
  TimerSetSource(FixedTime);
  return window;
}

void ExpectProgramStart(Window* window) {
  for (int call = 0; call < int(PlatformCall::kCount); ++call)
    EXPECT_FALSE(PlatformCallFails(PlatformCall(call))) << PlatformCallName(PlatformCall(call));
  EXPECT_EQ(GameWindow(), nullptr);
  IntuiMessage out;
  EXPECT_FALSE(GetWindowMessage(window, &out));
  EXPECT_EQ(GetPresentationStats().glSwaps, 0);
  EXPECT_EQ(GetPresentationStats().verticalBlankWaits, 0);
  EXPECT_EQ(p96GetModeIDAttr(0x77, P96IDA_WIDTH), 0);
  EXPECT_EQ(MiniGLProcAddress("glClear"), nullptr);  // SDL's lookup: no context here
  IntuiMessage key = {};
  char typed[4];
  EXPECT_EQ(MapRawKey(key, typed, 4), -1);  // the key map is closed
  TimeVal now;
  TimerGetSysTime(&now);
  EXPECT_NE(now.seconds, 123456u);
}

TEST(PlatformReset, PutsEveryStandInBackToProgramStart) {
  Window* window = DisturbEverything();
  ResetPlatformState();
  ExpectProgramStart(window);
  CloseWindow(window);
}

TEST(PlatformReset, RunsWithEverySubsystemReset) {
  Window* window = DisturbEverything();
  ResetAllSubsystemState();
  ExpectProgramStart(window);
  CloseWindow(window);
}

// QUARNEL_FAIL is read again after a reset, as a fresh process reads it.
TEST(PlatformReset, ReadsTheEnvironmentAgain) {
  ClearPlatformFailures();
  setenv("QUARNEL_FAIL", "screen", 1);
  EXPECT_FALSE(PlatformCallFails(PlatformCall::kScreen));
  ResetPlatformState();
  EXPECT_TRUE(PlatformCallFails(PlatformCall::kScreen));
  unsetenv("QUARNEL_FAIL");
  ResetPlatformState();
  EXPECT_FALSE(PlatformCallFails(PlatformCall::kScreen));
}

}  // namespace

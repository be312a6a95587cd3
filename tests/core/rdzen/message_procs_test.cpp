/*
 * Covers the table of message procedures, the stored command line and the program clock. Messages
 * pass through the registered procedures in order or in reverse, and small recording procedures
 * append to a shared string from which the cases read the sequence. The table is global and
 * already filled before main, so most cases empty it first, while the reset case needs it as it
 * was. The clock cases swap in a settable time source.
 */
#include "core/rdzen/message_procs.h"

#include <gtest/gtest.h>

#include <string>

#include "core/input.h"
#include "core/rdzen/clock.h"
#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "platform/timer.h"

namespace {

std::string calls;

// Records its letter and the message number and returns 0, so a frame message, number 0, shows as
// "A0" and a shutdown message, number 1, as "A1".
int32_t ProcA(int32_t message, int32_t) { return calls += "A" + std::to_string(message), 0; }
int32_t ProcB(int32_t message, int32_t) { return calls += "B" + std::to_string(message), 0; }
int32_t ProcC(int32_t message, int32_t) { return calls += "C" + std::to_string(message), 0; }
int32_t ProcLate(int32_t message, int32_t) { return calls += "L", 0; }
// Changes the table while a pass over it is running. The "L" after "R" shows that the pass looks
// at the current count and not at one saved when it began.
int32_t ProcRegistersLate(int32_t message, int32_t) {
  calls += "R";
  RegisterMessageProc(ProcLate);
  return 0;
}

}  // namespace

// Other units register their procedures before main; these tests start from an empty table.
class MessageProcs : public ::testing::Test {
 protected:
  void SetUp() override {
    // Setting the count to 0 is enough to empty the table, since entries at or beyond the count
    // are not called.
    tabProcObslKom.count = 0;
    calls.clear();
  }
};

TEST_F(MessageProcs, ForwardAndReverseOrder) {
  RegisterMessageProc(ProcA);
  RegisterMessageProc(ProcB);
  RegisterMessageProc(ProcC);
  CallMessageProcs(MSG_FRAME, 0);
  EXPECT_EQ(calls, "A0B0C0");
  calls.clear();
  CallMessageProcsReverse(MSG_SHUTDOWN, 0);
  EXPECT_EQ(calls, "C1B1A1");
}

TEST_F(MessageProcs, ProcedureRegisteredDuringThePassIsCalled) {
  RegisterMessageProc(ProcRegistersLate);
  CallMessageProcs(MSG_FRAME, 0);
  EXPECT_EQ(calls, "RL");
}

TEST_F(MessageProcs, SixtyFifthRegistrationIsAnAssertion) {
  while (tabProcObslKom.count < kMaxMessageProcs) RegisterMessageProc(ProcA);
  // The loop filled the table with one procedure many times over, so duplicates are accepted and
  // it is the capacity that stops this call.
  EXPECT_THROW(RegisterMessageProc(ProcA), Exception);
  EXPECT_EQ(KernelErrorCode, 1);
  // The text is compared in two pieces that leave out the line number between them, so edits to
  // the source that raises the assertion do not break the case.
  EXPECT_NE(std::string(KernelErrorText).find("core/rdzen("), std::string::npos);
  EXPECT_NE(std::string(KernelErrorText).find(") : zbyt mala pojemnosc tabProcObslKom\n"),
            std::string::npos);
}

TEST_F(MessageProcs, UnregisterMovesLaterEntriesDown) {
  RegisterMessageProc(ProcA);
  RegisterMessageProc(ProcB);
  RegisterMessageProc(ProcC);
  UnregisterMessageProc(ProcB);
  CallMessageProcs(MSG_FRAME, 0);
  EXPECT_EQ(calls, "A0C0");
  // The procedure is already gone, and removing one that is not in the table raises an error.
  EXPECT_THROW(UnregisterMessageProc(ProcB), Exception);
  EXPECT_NE(std::string(KernelErrorText).find("nieprawidlowa wartosc pfnProcObslKom"),
            std::string::npos);
}

// The reset gives back the table the static initialisers filled (the input layer's two
// procedures, in their order) whatever a case did to it, and forgets the command line.
TEST(MessageProcsReset, RestoresTheStaticRegistrations) {
  // A copy by value, taken before any change. The case stays outside the fixture because SetUp
  // would have emptied the table.
  const MessageProcTable atStart = tabProcObslKom;
  ASSERT_GE(atStart.count, 2);
  EXPECT_EQ(atStart.procs[0], WindowPortMsgProc);
  EXPECT_EQ(atStart.procs[1], InputQueueMsgProc);
  char program[] = "quarnel", word[] = "sw";
  char* argv[] = {program, word};
  SetArguments(2, argv);
  // Removing the first entry and adding two changes both the order and the count, so the reset has
  // to restore the contents and not merely shorten the table.
  UnregisterMessageProc(WindowPortMsgProc);
  RegisterMessageProc(ProcA);
  RegisterMessageProc(ProcB);
  ResetAllSubsystemState();
  ASSERT_EQ(tabProcObslKom.count, atStart.count);
  for (int i = 0; i < atStart.count; ++i) EXPECT_EQ(tabProcObslKom.procs[i], atStart.procs[i]) << i;
  EXPECT_EQ(FindArgument("sw"), 0);
  // A second reset, now from an empty table, shows that the first one left the saved registrations
  // intact.
  tabProcObslKom.count = 0;
  ResetAllSubsystemState();
  EXPECT_EQ(tabProcObslKom.count, atStart.count);
}

TEST(FindArgument, MatchesIgnoringCase) {
  char program[] = "quarnel", gl[] = "GL", debug[] = "TolB318459";
  char* argv[] = {program, gl, debug};
  EXPECT_EQ(FindArgument("gl"), 0);  // nothing stored yet
  SetArguments(1, argv);
  // Index 0 is the program name and is not searched, which lets the result 0 mean "not found"
  // without ambiguity.
  EXPECT_EQ(FindArgument("quarnel"), 0);
  SetArguments(3, argv);
  EXPECT_EQ(FindArgument("gl"), 1);
  EXPECT_EQ(FindArgument("tolb318459"), 2);
  EXPECT_EQ(FindArgument("sw"), 0);
}

namespace {
TimeVal fakeNow;
void FakeTime(TimeVal* out) { *out = fakeNow; }
}  // namespace

TEST(GetTimeSeconds, StartsAtZeroAndNeverGoesBack) {
  TimerSetSource(FakeTime);
  // This reading, 1000.5 seconds, becomes the zero point, so 1001.0 gives 0.5.
  fakeNow = {1000, 500000};
  EXPECT_EQ(GetTimeSeconds(), 0.0);
  fakeNow = {1001, 0};
  EXPECT_DOUBLE_EQ(GetTimeSeconds(), 0.5);
  fakeNow = {900, 0};  // clock set back
  EXPECT_DOUBLE_EQ(GetTimeSeconds(), 0.5);
  // After the step back, time counts on from the new reading: 900.25 is 0.25 later than 900, and
  // added to the 0.5 already reached it gives 0.75.
  fakeNow = {900, 250000};
  EXPECT_DOUBLE_EQ(GetTimeSeconds(), 0.75);
  // Puts the system's time source back, as the setting is global and the next case reads the real
  // clock.
  TimerSetSource(nullptr);
}

TEST(GetTimeSeconds, RealClockIsMonotonic) {
  double previous = GetTimeSeconds();
  for (int i = 0; i < 1000; ++i) {
    double now = GetTimeSeconds();
    // Equal readings are allowed, because two calls can fall within one tick of the clock.
    EXPECT_GE(now, previous);
    previous = now;
  }
}

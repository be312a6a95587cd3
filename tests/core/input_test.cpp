/*
 * Tests how window messages become key and mouse state that changes once per logic tick. A test
 * pushes messages, moves a fake clock and calls PollInputFrame, which answers 0 when it replays a
 * tick and 1 or 2 when none is due. The key and mouse queries then describe the tick last
 * replayed, so a test must run a tick before it looks. The fixture starts each test with its own
 * window and a fresh timer of 30 ticks per second.
 */
#include "core/input.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "core/rdzen/sterta.h"
#include "platform/intuition.h"
#include "platform/timer.h"

namespace {

uint64_t fakeMicros = 0;
void FakeTime(TimeVal* out) {
  out->seconds = uint32_t(fakeMicros / 1000000);
  out->micros = uint32_t(fakeMicros % 1000000);
}
// Adding 0.5 rounds to the nearest microsecond; plain truncation could lose one when the product
// falls just below a whole number.
void Advance(double seconds) { fakeMicros += uint64_t(seconds * 1000000.0 + 0.5); }

IntuiMessage Message(uint32_t messageClass, uint16_t code = 0) {
  IntuiMessage message;
  memset(&message, 0, sizeof message);
  message.messageClass = messageClass;
  message.code = code;
  return message;
}
void Key(uint16_t raw, bool up = false, char typed = 0) {
  // Bit 0x80 marks a release, so letting go of raw key 0x45 is sent as 0xC5. Mouse buttons below
  // use the same bit.
  IntuiMessage message = Message(IDCMP_RAWKEY, uint16_t(raw | (up ? 0x80 : 0)));
  message.typed[0] = typed;
  PushWindowMessage(message);
}
void Button(uint16_t code, bool up = false) {
  PushWindowMessage(Message(IDCMP_MOUSEBUTTONS, uint16_t(code | (up ? 0x80 : 0))));
}
void Move(int16_t x, int16_t y) {
  IntuiMessage message = Message(IDCMP_MOUSEMOVE);
  message.mouseX = x;
  message.mouseY = y;
  PushWindowMessage(message);
}

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fakeMicros = 5000000;
    // The clock is replaced before InitInputTimer so that real time cannot enter the pacing.
    TimerSetSource(FakeTime);
    window = OpenTestWindow();
    SetGameWindow(window);
    InitInputTimer(1000, 30.0);
  }
  void TearDown() override {
    InputQueueRelease();
    // The game window is unset before it is closed, so that no pointer to a closed window remains.
    SetGameWindow(nullptr);
    CloseWindow(window);
    TimerSetSource(nullptr);
  }
  // Runs polls until one replays a tick; fails when none is due within a second.
  void NextTick() {
    // A step is a quarter of a tick, about 8333 microseconds, so ticks fall due one at a time and
    // the loop stops at the first. 40 steps span ten ticks.
    for (int i = 0; i < 40; ++i) {
      Advance(1.0 / 30.0 / 4);
      if (PollInputFrame() == 0) return;
    }
    FAIL() << "no tick";
  }
  Window* window = nullptr;
};

TEST_F(InputTest, IdlePollsAnswerOneThenTwoAndDueTicksRunBackToBack) {
  EXPECT_EQ(PollInputFrame(), 1);
  EXPECT_EQ(PollInputFrame(), 2);
  EXPECT_EQ(PollInputFrame(), 2);
  // 0.101 x 30 = 3.03 ticks. Each poll replays just one, so three polls answer 0, and the idle
  // count then starts again at 1.
  Advance(0.101);  // three ticks at 30 per second
  EXPECT_EQ(PollInputFrame(), 0);
  EXPECT_EQ(PollInputFrame(), 0);
  EXPECT_EQ(PollInputFrame(), 0);
  EXPECT_EQ(PollInputFrame(), 1);
  EXPECT_EQ(GetInputTimerView().ticksRun, 3u);
}

TEST_F(InputTest, SyncLogicTicksDropsTheBacklog) {
  // One second would leave 30 ticks to catch up on.
  Advance(1.0);
  SyncLogicTicks();
  EXPECT_EQ(PollInputFrame(), 1);
}

TEST_F(InputTest, UntimedModeAlternatesTicksAndFrames) {
  // A rate of 0 needs no clock: polls take turns between a frame and a tick, frame first, although
  // no time passes here.
  InitInputTimer(10, 0.0);
  EXPECT_EQ(PollInputFrame(), 1);
  EXPECT_EQ(PollInputFrame(), 0);
  EXPECT_EQ(PollInputFrame(), 1);
  EXPECT_EQ(PollInputFrame(), 0);
}

TEST_F(InputTest, NoTimerAnswersZeroWithoutReplay) {
  InputQueueRelease();
  // Without a timer the answer is the same 0 as for a replayed tick, so 0 alone does not prove
  // that input was processed.
  EXPECT_EQ(PollInputFrame(), 0);
  EXPECT_EQ(GetInputTimerView().mode, 0);
}

TEST_F(InputTest, KeyPressedAndReleasedBetweenTicksCountsForOneTick) {
  Key(0x45);
  Key(0x45, true);
  NextTick();
  EXPECT_EQ(KeyPressed(kKeyEsc), 1);
  // The release is already known, but the key still counts as down for this tick so that a quick
  // tap is not missed. The next tick clears both answers.
  EXPECT_EQ(KeyDown(kKeyEsc), 1);
  NextTick();
  EXPECT_EQ(KeyPressed(kKeyEsc), 0);
  EXPECT_EQ(KeyDown(kKeyEsc), 0);
}

TEST_F(InputTest, HeldKeyIsPressedOnceWhileRepeatsStillType) {
  Key(0x41, false, 8);
  NextTick();
  EXPECT_EQ(KeyPressed(17), 1);
  // A second press without a release between them is a repeat: it types its character again but
  // gives no new KeyPressed.
  Key(0x41, false, 8);  // auto-repeat
  NextTick();
  EXPECT_EQ(KeyPressed(17), 0);
  EXPECT_EQ(KeyDown(17), 1);
  EXPECT_EQ(TypedCharAt(0), 8);
}

TEST_F(InputTest, TypedCharactersAreBoundedPerTick) {
  // Raw key 0x7F has no key code, so these messages only type. Of the 70 characters the first 64
  // are kept, the last being 'a' + 11 = 'l', and an index outside them answers -1.
  for (int i = 0; i < 70; ++i) Key(0x7F, false, char('a' + i % 26));
  NextTick();
  EXPECT_EQ(TypedCharAt(0), 'a');
  EXPECT_EQ(TypedCharAt(63), 'a' + 63 % 26);
  EXPECT_EQ(TypedCharAt(64), -1);
  EXPECT_EQ(TypedCharAt(-1), -1);
}

TEST_F(InputTest, FirstPressedKeyFromEitherEndAndNeverTheAnyKey) {
  Key(0x50);  // f1
  Key(0x45);  // esc
  NextTick();
  // 1 searches from the lowest code and finds f1 = 1; 0 searches from the highest and finds esc =
  // 14. The any-key code is pressed as well but is not returned.
  EXPECT_EQ(FirstPressedKey(1), 1);
  EXPECT_EQ(FirstPressedKey(0), 14);
  EXPECT_EQ(KeyPressed(kKeyAny), 1);
  NextTick();
  EXPECT_EQ(FirstPressedKey(1), 0);
}

TEST_F(InputTest, CombinedCodesFollowEitherSource) {
  Key(0x66);  // lctrl
  NextTick();
  EXPECT_EQ(KeyPressed(kKeyCtrl), 1);
  EXPECT_EQ(KeyDown(kKeyCtrl), 1);
  NextTick();
  EXPECT_EQ(KeyPressed(kKeyCtrl), 0);
  // The combined code stays down as long as its source key does, while its pressed answer lasts a
  // single tick.
  EXPECT_EQ(KeyDown(kKeyCtrl), 1);
  EXPECT_EQ(KeyDown(kKeyAny), 1);
  Key(0x66, true);
  NextTick();
  EXPECT_EQ(KeyDown(kKeyCtrl), 0);
  EXPECT_EQ(KeyDown(kKeyAny), 0);
}

TEST_F(InputTest, ReleasingOneShiftReleasesBoth) {
  Key(0x60);
  Key(0x61);
  NextTick();
  // Only the left shift is released, yet the right one must read as up too.
  Key(0x60, true);
  NextTick();
  EXPECT_EQ(KeyDown(kKeyLShift), 0);
  EXPECT_EQ(KeyDown(kKeyRShift), 0);
  EXPECT_EQ(KeyDown(kKeyShift), 0);
}

TEST_F(InputTest, SecondPressWithinASecondIsADoubleClickAndAMoveCancelsIt) {
  Button(SELECTDOWN);
  Button(SELECTDOWN, true);
  NextTick();
  EXPECT_EQ(MouseClicked(kMouseLeft), 1);
  // Still within a second of the first press, so the next press is a double click, and it is not
  // reported as a plain click as well.
  Advance(0.5);
  Button(SELECTDOWN);
  NextTick();
  EXPECT_EQ(MouseClicked(kMouseLeft), 0);
  EXPECT_EQ(MouseDoubleClicked(kMouseLeft), 1);
  Button(SELECTDOWN, true);
  Advance(0.3);
  Button(SELECTDOWN);  // a third press starts a new pair
  NextTick();
  EXPECT_EQ(MouseClicked(kMouseLeft), 1);
  Button(SELECTDOWN, true);
  // The next press also comes within a second of the last one, but the move in between makes it a
  // first click again.
  Move(10, 10);
  NextTick();
  Button(SELECTDOWN);
  NextTick();
  EXPECT_EQ(MouseClicked(kMouseLeft), 1);
  EXPECT_EQ(MouseDoubleClicked(0), 0);
}

TEST_F(InputTest, AllMovesOfOnePumpBecomeOneEventAfterTheClicks) {
  Move(5, 6);
  Button(MENUDOWN);
  Move(100, 200);
  EXPECT_EQ(PollInputFrame(), 1);
  // Two events remain of three messages: the button press and one move that carries the last
  // position.
  EXPECT_EQ(GetInputTimerView().queued, 2);
  NextTick();
  EXPECT_EQ(MouseX, 100);
  EXPECT_EQ(MouseY, 200);
  EXPECT_EQ(MouseClicked(kMouseRight), 1);
  EXPECT_EQ(MouseAnyState(kMouseRight), 1);
}

TEST_F(InputTest, MouseScaleMapsWindowPixelsToGamePixels) {
  SetMouseScale(640, 800, 480, 600);
  // 400 x 640 / 800 = 320 and 300 x 480 / 600 = 240.
  Move(400, 300);
  NextTick();
  EXPECT_EQ(MouseX, 320);
  EXPECT_EQ(MouseY, 240);
  // The scale is global and would outlive this test.
  SetMouseScale(0, 0, 0, 0);
}

TEST_F(InputTest, WheelSetsItsBitForOneTick) {
  IntuiMessage wheel = Message(IDCMP_EXTENDEDMOUSE);
  wheel.wheelY = 1;
  PushWindowMessage(wheel);
  NextTick();
  EXPECT_EQ(MouseClicked(kMouseWheelDown), 1);
  EXPECT_EQ(MouseClicked(kMouseWheelUp), 0);
  // A wheel sends no release, so its bit has to clear by itself on the next tick.
  NextTick();
  EXPECT_EQ(MouseClicked(0), 0);
}

TEST_F(InputTest, InactiveTimeRunsNoBacklog) {
  Key(0x50);
  NextTick();
  PushWindowMessage(Message(IDCMP_INACTIVEWINDOW));
  // This poll takes in the deactivation before the clock jumps; the 10 seconds that follow would
  // otherwise be 300 ticks.
  EXPECT_NE(PollInputFrame(), 0);
  Advance(10.0);
  PushWindowMessage(Message(IDCMP_ACTIVEWINDOW));
  int ticks = 0;
  for (int i = 0; i < 10; ++i) ticks += PollInputFrame() == 0 ? 1 : 0;
  EXPECT_LE(ticks, 1);
  EXPECT_EQ(KeyDown(1), 0);  // held keys were cleared on activation
}

TEST_F(InputTest, MessagesWhileInactiveAreNotQueued) {
  PushWindowMessage(Message(IDCMP_INACTIVEWINDOW));
  Key(0x50);
  PushWindowMessage(Message(IDCMP_ACTIVEWINDOW));
  PollInputFrame();
  EXPECT_EQ(GetInputTimerView().queued, 0);
}

TEST_F(InputTest, ReleasesSurviveAFullQueue) {
  // The queue holds two events, and the two presses below fill it.
  InitInputTimer(2, 30.0);
  Key(0x50);
  Button(SELECTDOWN);
  Key(0x51);        // dropped: the queue is full
  Key(0x50, true);  // kept aside
  Button(SELECTDOWN, true);
  NextTick();
  EXPECT_EQ(KeyPressed(1), 1);
  EXPECT_EQ(KeyPressed(2), 0);
  // The releases set aside have arrived by this tick. Had they been dropped like the press of
  // 0x51, the key and the button would stay held.
  NextTick();
  EXPECT_EQ(KeyDown(1), 0);
  EXPECT_EQ(MouseAnyState(kMouseLeft), 0);
}

TEST_F(InputTest, WindowCloseRaisesOnce) {
  PushWindowMessage(Message(IDCMP_CLOSEWINDOW));
  EXPECT_THROW(PollInputFrame(), Exception);
  // Closing the window is raised as an exception with an empty error text, which tells it apart
  // from a failure that leaves a message.
  EXPECT_EQ(KernelErrorText[0], '\0');
  PushWindowMessage(Message(IDCMP_CLOSEWINDOW));
  EXPECT_NO_THROW(PollInputFrame());
}

// The reset gives the queue back to the heap and leaves no key, button, position, scale or
// pacing behind; the key tables of the static initialiser stay.
TEST_F(InputTest, ResetGivesTheQueueBackAndForgetsTheInput) {
  SetMouseScale(1, 2, 1, 2);
  Key(0x50);
  Move(100, 60);
  NextTick();
  Button(SELECTDOWN);  // after the move, so its press time is kept
  NextTick();
  ASSERT_EQ(KeyDown(1), 1);
  ASSERT_EQ(MouseClicked(kMouseLeft), 1);
  ASSERT_EQ(MouseX, 50);
  // Leaves the window marked inactive, so that the reset has this flag to clear too.
  PushWindowMessage(Message(IDCMP_INACTIVEWINDOW));
  PollInputFrame();
  const int64_t live = Sterta::aktlb;
  ResetAllSubsystemState();
  // The queue is a single heap block, so exactly one goes back.
  EXPECT_EQ(Sterta::aktlb, live - 1);
  InputTimerView view = GetInputTimerView();
  EXPECT_EQ(view.mode, 0);
  EXPECT_EQ(view.capacity, 0);
  EXPECT_EQ(view.ticksRun, 0u);
  EXPECT_FALSE(view.windowInactive);
  EXPECT_EQ(KeyDown(1), 0);
  EXPECT_EQ(MouseAnyState(0), 0);
  EXPECT_EQ(MouseX, 0);
  EXPECT_EQ(MouseY, 0);
  EXPECT_EQ(RawKeyCode(0x50), 1);
  TimerSetSource(FakeTime);  // the platform's reset took the test's window and clock away
  SetGameWindow(window);
  InitInputTimer(10, 30.0);
  Move(100, 60);
  Button(SELECTDOWN);  // a first press again: the earlier press time is gone
  NextTick();
  EXPECT_EQ(MouseX, 100);  // no scale
  EXPECT_EQ(MouseClicked(kMouseLeft), 1);
}

TEST(InputTables, RawKeysNamesAndOurAddedKeys) {
  struct Case {
    // Letters and digits map to their ASCII codes, several raw keys may share one code (0x63 and
    // 0x43 both give 255), and an unmapped key gives -1.
    int32_t raw, code;
  } cases[] = {{0x40, 32},  {0x63, 255}, {0x43, 255}, {0x66, 22},  {0x67, 23},
               {0x56, 7},   {0x6d, 33},  {0x6f, 12},  {0x20, 'a'}, {0x31, 'z'},
               {0x0a, '0'}, {0x00, 96},  {0x3a, -1},  {0x72, -1},  {0x7F, -1}};
  for (const Case& c : cases) EXPECT_EQ(RawKeyCode(c.raw), c.code) << std::hex << c.raw;
  EXPECT_STREQ(KeyName(132), "ctrl");
  EXPECT_STREQ(KeyName(122), "z");
  EXPECT_STREQ(KeyName(96), "backapostrophe");
  // A code without a name gives an empty string, not null, so the result can be printed directly.
  EXPECT_STREQ(KeyName(0), "");
}

}  // namespace

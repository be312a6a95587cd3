// Pumping and pacing: the window's port is drained into the event queue on every frame
// message, and the queue is replayed into the key and mouse state when a tick is due.
#include <cstring>

#include "core/input.h"
#include "core/input_key_table.h"
#include "core/input_state.h"
#include "core/rdzen/clock.h"
#include "core/rdzen/log.h"
#include "core/rdzen/message_procs.h"
#include "core/rdzen/state_reset.h"
#include "core/rdzen/sterta.h"

constinit InputState Input = {};
constinit bool WindowInactive = false;

namespace {

constexpr uint16_t kReleaseBit = 0x80;

// Mode 0 also ends pacing: PollInputFrame then returns 0 on each call without replaying anything.
void InputQueueFree() {
  if (Input.queue != nullptr) Sterta::Free(Input.queue);
  Input.queue = nullptr;
  Input.timerMode = 0;
  Input.capacity = 0;
  Input.count = 0;
}

// Whole ticks since clockStart: 0.13 seconds at rate 50 is 6.5, so 6. The two bounds keep the
// conversion to uint32_t defined, and the negated test also sends a NaN to 0.
uint32_t TicksDueNow() {
  double due = (GetTimeSeconds() - Input.clockStart) * Input.rate;
  if (!(due > 0.0)) return 0;
  if (due >= 4294967295.0) return 0xFFFFFFFFu;
  return uint32_t(due);
}

// Button codes lose the release bit here, while RawKeyUp strips it from key codes itself.
void ApplyEvent(const QueuedInputEvent& event) {
  switch (event.messageClass) {
    case IDCMP_MOUSEBUTTONS:
      MouseButtonEvent(event.code & ~kReleaseBit, (event.code & kReleaseBit) != 0);
      break;
    case IDCMP_MOUSEMOVE:
      MouseMoveEvent(event.mouseX, event.mouseY);
      break;
    case IDCMP_RAWKEY:
      if (event.code & kReleaseBit)
        RawKeyUp(event);
      else
        RawKeyDown(event);
      break;
    case IDCMP_EXTENDEDMOUSE:
      MouseWheelEvent(event.wheelY);
      break;
    default:
      break;
  }
}

// Must follow the queued events: the lost release may belong to a press still in the queue, which
// would otherwise set the held bit again.
void ApplyPendingReleases() {
  for (int32_t code = 0; code < 256; ++code)
    if (Input.pendingKeyReleases.Test(code)) ReleaseKeyCode(code);
  Input.pendingKeyReleases.Clear();
  MouseHeld &= ~Input.pendingButtonReleases;
  Input.pendingButtonReleases = 0;
}

// Runs one tick. Clicks, presses and typed characters last a single tick and are cleared first,
// while held state carries over. The count rises by one per call, so a backlog of three ticks
// takes three calls, and the first of them gets all the queued events.
int32_t Replay() {
  ++Input.ticksRun;
  Input.idlePoll = 0;
  MouseClickedMask = 0;
  MouseDoubleClickedMask = 0;
  Input.pressed.Clear();
  Input.typedCount = 0;
  for (int32_t i = 0; i < Input.count; ++i) ApplyEvent(Input.queue[i]);
  Input.count = 0;
  ApplyPendingReleases();
  UpdateCombinedKeys();
  return 0;
}

// Gives 1 once after a replay and 2 from then on, until the next replay sets idlePoll back to 0.
int32_t IdleAnswer() {
  if (Input.idlePoll == 0) {
    Input.idlePoll = 1;
    return 1;
  }
  Input.idlePoll = 2;
  return 2;
}

bool QueueHasRoom() { return Input.queue != nullptr && Input.count < Input.capacity; }

QueuedInputEvent EventOf(const IntuiMessage& message) {
  QueuedInputEvent event;
  event.messageClass = message.messageClass;
  event.code = message.code;
  event.mouseX = message.mouseX;
  event.mouseY = message.mouseY;
  event.wheelY = message.wheelY;
  memcpy(event.typed, message.typed, sizeof event.typed);
  return event;
}

// A release that finds no room is kept aside, so a key or button never sticks.
void KeepRelease(const IntuiMessage& message) {
  if (message.messageClass == IDCMP_RAWKEY && (message.code & kReleaseBit)) {
    int32_t code = RawKeyCode(message.code & ~kReleaseBit);
    if (code >= 0) Input.pendingKeyReleases.Set(code);
  } else if (message.messageClass == IDCMP_MOUSEBUTTONS && (message.code & kReleaseBit)) {
    // The same mapping as in MouseButtonEvent, so the bits line up with MouseHeld when they are
    // applied.
    int button = (message.code & ~kReleaseBit) - SELECTDOWN;
    if (button >= 0 && button <= 2) Input.pendingButtonReleases |= 1u << button;
  }
}

// With a full queue, presses and wheel steps are dropped and only releases are kept. Without a
// queue everything is dropped.
void Enqueue(const IntuiMessage& message) {
  if (WindowInactive) return;
  if (QueueHasRoom())
    Input.queue[Input.count++] = EventOf(message);
  else if (Input.queue != nullptr)
    KeepRelease(message);
}

// Releases that arrived while the window was inactive were not queued, so old held state can't be
// relied on and is cleared.
void BecomeActive() {
  WindowInactive = false;
  ClearKeyState();
  ClearMouseState();
  Input.count = 0;
  Input.pendingKeyReleases.Clear();
  Input.pendingButtonReleases = 0;
  // Moves the clock start by the time spent inactive, so no ticks pile up. With a start of 5 and
  // inactivity from 20 to 30, the start becomes 15 and the elapsed time is 15, as it was at 20.
  Input.clockStart += GetTimeSeconds() - Input.inactiveSince;
}

void BecomeInactive() {
  // A repeated message must not overwrite inactiveSince, or the earlier part of the pause would
  // count as running time.
  if (WindowInactive) return;
  WindowInactive = true;
  Input.inactiveSince = GetTimeSeconds();
}

void HandleMessage(const IntuiMessage& message, IntuiMessage& lastMove, bool& moved) {
  switch (message.messageClass) {
    case IDCMP_MOUSEBUTTONS:
    case IDCMP_RAWKEY:
    case IDCMP_EXTENDEDMOUSE:
      Enqueue(message);
      break;
    case IDCMP_MOUSEMOVE:
      // Only the latest move is remembered; WindowPortMsgProc queues it after the drain, so a
      // burst of moves takes one slot.
      lastMove = message;
      moved = true;
      break;
    case IDCMP_CLOSEWINDOW:
      // Once the close has been reported the state stays at 2, so further close messages don't
      // raise it again.
      if (Input.closeState == 0) Input.closeState = 1;
      break;
    case IDCMP_ACTIVEWINDOW:
      if (WindowInactive) BecomeActive();
      break;
    case IDCMP_INACTIVEWINDOW:
      BecomeInactive();
      break;
    default:
      break;
  }
}

// The close is reported once, as a fatal error without text: it ends the running loop, and
// the game initialisation shuts down normally.
[[noreturn]] void ReportClose() {
  // Set before the raise, which does not return, so that WindowCloseReported is already true for
  // whoever catches it.
  Input.closeState = 2;
  RaiseError(nullptr);
}

// Gives the queue back to the heap and returns to the state before the first InitInputTimer;
// the key tables and the message procedures of the static initialiser stay.
void ResetInputLayer() {
  // The queue must be freed before the record is zeroed, or its pointer would be lost.
  if (Input.queue != nullptr) Sterta::Free(Input.queue);
  Input = {};
  WindowInactive = false;
  ResetMouseModule();
}
StateReset inputLayerReset(ResetLayer::kCore, ResetInputLayer);

// The tables are filled before the procedures are registered, so messages handled by them find the
// raw-key map built.
struct InputLayerInit {
  InputLayerInit() {
    BuildKeyTables();
    RegisterMessageProc(WindowPortMsgProc);
    RegisterMessageProc(InputQueueMsgProc);
  }
};
InputLayerInit inputLayerInit;  // InitKeyNames

}  // namespace

int32_t WindowPortMsgProc(int32_t message, int32_t param) {
  Window* window = GameWindow();
  if (message != MSG_FRAME || window == nullptr) return 0;
  IntuiMessage incoming = {}, lastMove = {};
  bool moved = false;
  while (GetWindowMessage(window, &incoming)) HandleMessage(incoming, lastMove, moved);
  if (moved && !WindowInactive && QueueHasRoom()) Input.queue[Input.count++] = EventOf(lastMove);
  // Raised only after the port has been drained, so the events that came with the close are
  // handled first.
  if (Input.closeState == 1) ReportClose();
  return 0;
}

int32_t InputQueueMsgProc(int32_t message, int32_t param) {
  if (message == MSG_SHUTDOWN && Input.timerMode != 0) InputQueueFree();
  return 0;
}

// Starts over with no ticks run and the clock at now, so at rate 50 the first tick is due after
// 0.02 seconds. A capacity below 1 becomes 1.
void InitInputTimer(int32_t capacity, double rate) {
  if (Input.queue != nullptr) Sterta::Free(Input.queue);
  if (capacity < 1) capacity = 1;
  Input.queue =
      static_cast<QueuedInputEvent*>(Sterta::Alloc(size_t(capacity) * sizeof(QueuedInputEvent)));
  Input.capacity = capacity;
  Input.count = 0;
  Input.rate = rate;
  Input.timerMode = rate != 0.0 ? 1 : 2;
  Input.idlePoll = 0;
  Input.ticksRun = 0;
  Input.clockStart = GetTimeSeconds();
  ClearKeyState();
  Input.pendingKeyReleases.Clear();
  Input.pendingButtonReleases = 0;
  ClearMouseState();
}

int32_t PollInputFrame() {
  CallMessageProcs(MSG_FRAME, 0);
  // The program sleeps while its window is inactive.
  while (WindowInactive && WaitWindowPort(GameWindow())) CallMessageProcs(MSG_FRAME, 0);
  switch (Input.timerMode) {
    case 1:
      // With 7 ticks due and 5 run, two calls replay and return 0, and the third returns 1.
      return TicksDueNow() > Input.ticksRun ? Replay() : IdleAnswer();
    case 2:
      // Untimed calls alternate 1, 0, 1, 0, because Replay sets idlePoll back to 0.
      if (Input.idlePoll == 0) {
        Input.idlePoll = 1;
        return 1;
      }
      return Replay();
    default:
      return 0;
  }
}

// Only the count moves on; queued events stay and go to the next tick that runs.
void SyncLogicTicks() { Input.ticksRun = TicksDueNow(); }

void InputQueueRelease() {
  // InputQueueFree sets the mode to 0, so a second release does nothing.
  if (Input.timerMode != 0) InputQueueFree();
}

bool WindowCloseReported() { return Input.closeState == 2; }

InputTimerView GetInputTimerView() {
  return {Input.timerMode, Input.ticksRun, Input.clockStart,
          Input.capacity,  Input.count,    WindowInactive};
}

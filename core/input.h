// The input layer: the window's input messages become per-tick key and mouse state, and the
// tick clock paces the game's loops at a fixed logic rate. Game code reads input only inside
// ticks: queued events are replayed when a tick is due (PollInputFrame returns 0).
#pragma once

#include <cstdint>

// Program key codes (names in KeyName); a few the engine itself tests.
enum KeyCode : int32_t {
  kKeyAny = 0,
  kKeyF1 = 1,
  kKeyF7 = 7,
  kKeyF8 = 8,
  kKeyF11 = 11,
  kKeyF12 = 12,
  kKeyKEnter = 13,
  kKeyEsc = 14,
  kKeyLCtrl = 22,
  kKeyRCtrl = 23,
  kKeyLShift = 24,
  kKeyRShift = 25,
  kKeySpace = 32,
  kKeyPrintScreen = 33,
  kKeyEPageUp = 80,
  kKeyEPageDown = 81,
  kKeyEUp = 82,
  kKeyEDown = 83,
  kKeyBackApostrophe = 96,
  kKeyZ = 122,
  kKeyEnter = 128,
  kKeyShift = 131,
  kKeyCtrl = 132,
  kKeyNoCode = 255,
};

// Typed codes of the editing block's Up, Down, PageUp and PageDown, above every character (the
// debug console's history and scroll; only the high byte counts).
constexpr int32_t kTypedHistoryOlder = 0x2100;
constexpr int32_t kTypedHistoryNewer = 0x2200;
constexpr int32_t kTypedScrollUp = 0x2300;
constexpr int32_t kTypedScrollDown = 0x2400;

// Mouse mask bits.
constexpr uint32_t kMouseLeft = 1, kMouseRight = 2, kMouseMiddle = 4;
constexpr uint32_t kMouseWheelUp = 8, kMouseWheelDown = 16;

// Frees an old queue, allocates room for `capacity` events and restarts the tick clock at
// `rate` ticks per second (0 alternates ticks and frames untimed).
void InitInputTimer(int32_t capacity, double rate);
// 0: a tick is due and its input was replayed; 1 and 2: no tick due (1 the first time).
int32_t PollInputFrame();
// Counts every tick due now as run, so no backlog follows a long step.
void SyncLogicTicks();
// Frees the queue and stops the timer (InputQueueFree).
void InputQueueRelease();

int32_t KeyDown(int32_t code);
int32_t KeyPressed(int32_t code);
// The lowest (fromLowest non-zero) or highest code from 1 to 255 pressed this tick; 0 when none.
int32_t FirstPressedKey(int32_t fromLowest);
// The typed character at index this tick, or -1.
int32_t TypedCharAt(int32_t index);
int32_t MouseAnyState(uint32_t mask);
int32_t MouseClicked(uint32_t mask);
int32_t MouseDoubleClicked(uint32_t mask);

// Mouse position in 640x480 game coordinates.
extern int32_t MouseX;
extern int32_t MouseY;
// Window pixels to game pixels per axis; a denominator of 0 means no scaling.
void SetMouseScale(int32_t numeratorX, int32_t denominatorX, int32_t numeratorY,
                   int32_t denominatorY);

// The name of a key code ("f1", "ctrl", ...), "" for codes without one.
const char* KeyName(int32_t code);
// The key code of a raw key number; -1 for raw keys that are not tracked.
int32_t RawKeyCode(int32_t raw);

// Message procedures, registered by the input layer's static initialiser in this order.
int32_t WindowPortMsgProc(int32_t message, int32_t param);
int32_t InputQueueMsgProc(int32_t message, int32_t param);

// True once the window's close was reported: the exception that ended a loop then was the
// close, which is no failure.
bool WindowCloseReported();

// For tests and the loops that read the pacing.
struct InputTimerView {
  int32_t mode;  // 0 none, 1 timed, 2 untimed
  uint32_t ticksRun;
  double clockStart;
  int32_t capacity;
  int32_t queued;
  bool windowInactive;
};
InputTimerView GetInputTimerView();

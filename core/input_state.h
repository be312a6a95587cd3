// The input layer's one state record, shared by its source files.
#pragma once

#include <cstdint>

#include "platform/intuition.h"

// One queued window message, as the replay reads it.
struct QueuedInputEvent {
  uint32_t messageClass;
  uint16_t code;
  int16_t mouseX, mouseY;
  int32_t wheelY;
  char typed[5];
};

struct KeyBits {
  uint32_t words[8];
  bool Test(int32_t code) const { return (words[code >> 5] >> (code & 31)) & 1u; }
  void Set(int32_t code) { words[code >> 5] |= 1u << (code & 31); }
  void Reset(int32_t code) { words[code >> 5] &= ~(1u << (code & 31)); }
  void Clear() {
    for (uint32_t& w : words) w = 0;
  }
};

constexpr int32_t kMaxTypedChars = 64;
constexpr double kNoPress = 9998.0;

struct InputState {
  QueuedInputEvent* queue;
  int32_t capacity;
  int32_t count;
  int32_t timerMode;
  uint32_t ticksRun;
  double clockStart;
  double rate;
  KeyBits held, pressed;
  int32_t typedCount;
  uint16_t typed[kMaxTypedChars];
  int32_t closeState;  // 0 none, 1 a close message arrived, 2 reported
  double inactiveSince;
  int32_t idlePoll;
  bool keymapOpen;
  // Releases that found the queue full; applied after the queued events of the next replay.
  KeyBits pendingKeyReleases;
  uint32_t pendingButtonReleases;
};

extern InputState Input;
extern bool WindowInactive;
extern uint32_t MouseHeld, MouseClickedMask, MouseDoubleClickedMask;

void RawKeyDown(const QueuedInputEvent& event);
void RawKeyUp(const QueuedInputEvent& event);
void ReleaseKeyCode(int32_t code);
void UpdateCombinedKeys();
void MouseButtonEvent(int32_t code, bool release);
void MouseWheelEvent(int32_t direction);
void MouseMoveEvent(int32_t x, int32_t y);
void ClearMouseState();
// The mouse module back to program start: position, buttons, press times and scale.
void ResetMouseModule();
void ClearKeyState();

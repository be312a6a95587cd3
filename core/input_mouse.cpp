// Mouse state: buttons with clicks and double clicks, the wheel and the scaled position.
#include "core/input.h"
#include "core/input_state.h"
#include "core/rdzen/clock.h"

constinit int32_t MouseX = 0;
constinit int32_t MouseY = 0;
constinit uint32_t MouseHeld = 0;
constinit uint32_t MouseClickedMask = 0;
constinit uint32_t MouseDoubleClickedMask = 0;

namespace {

constexpr double kDoubleClickSeconds = 1.0;

// One time per button, so a left press followed by a right press is not a double click.
constinit double lastPress[3] = {kNoPress, kNoPress, kNoPress};
constinit int32_t scaleNumerator[2] = {0, 0};
constinit int32_t scaleDenominator[2] = {0, 0};

// A third quick press starts a new pair, because a double click forgets the first press.
bool DoubleClickCheck(double& lastPressTime) {
  // The time is that of the replay, not of the message, so two presses replayed in one tick count
  // as a double click.
  double now = GetTimeSeconds();
  if (lastPressTime != kNoPress && now - lastPressTime < kDoubleClickSeconds) {
    lastPressTime = kNoPress;
    return true;
  }
  lastPressTime = now;
  return false;
}

// The 64-bit product can't overflow. With 640 over 1280, pixel 101 gives 50, since the division
// drops the fraction.
int32_t Scaled(int32_t value, int axis) {
  if (scaleDenominator[axis] == 0) return value;
  return int32_t(int64_t(value) * scaleNumerator[axis] / scaleDenominator[axis]);
}

// A mask of 0 asks for any bit at all.
int32_t AnyOf(uint32_t value, uint32_t mask) {
  return (mask == 0 ? value != 0 : (value & mask) != 0) ? 1 : 0;
}

}  // namespace

// A press sets either the click bit or the double-click bit, not both. A release leaves those bits
// alone, so a tap within one tick still counts. Other button codes are ignored.
void MouseButtonEvent(int32_t code, bool release) {
  int button = code - SELECTDOWN;
  if (button < 0 || button > 2) return;
  uint32_t bit = 1u << button;
  if (release) {
    MouseHeld &= ~bit;
    return;
  }
  if (DoubleClickCheck(lastPress[button]))
    MouseDoubleClickedMask |= bit;
  else
    MouseClickedMask |= bit;
  MouseHeld |= bit;
}

// The wheel has no held state: its bit lives in the click mask and is gone at the next replay.
void MouseWheelEvent(int32_t direction) {
  MouseClickedMask |= direction < 0 ? kMouseWheelUp : kMouseWheelDown;
}

void MouseMoveEvent(int32_t x, int32_t y) {
  // Any movement between two presses breaks the pair, so the second one is a plain click.
  for (double& press : lastPress) press = kNoPress;
  MouseX = Scaled(x, 0);
  MouseY = Scaled(y, 1);
}

// Position and press times are kept; ResetMouseModule clears those as well.
void ClearMouseState() {
  MouseHeld = 0;
  MouseClickedMask = 0;
  MouseDoubleClickedMask = 0;
}

void ResetMouseModule() {
  MouseX = 0;
  MouseY = 0;
  ClearMouseState();
  for (double& press : lastPress) press = kNoPress;
  SetMouseScale(0, 0, 0, 0);
}

// MouseX and MouseY keep their old values until the next move event is scaled.
void SetMouseScale(int32_t numeratorX, int32_t denominatorX, int32_t numeratorY,
                   int32_t denominatorY) {
  scaleNumerator[0] = numeratorX;
  scaleDenominator[0] = denominatorX;
  scaleNumerator[1] = numeratorY;
  scaleDenominator[1] = denominatorY;
}

// The click masks are included so that a button pressed and released in the same tick, or a wheel
// step, is reported.
int32_t MouseAnyState(uint32_t mask) {
  uint32_t all = MouseHeld | MouseClickedMask | MouseDoubleClickedMask;
  return AnyOf(all, mask);
}

int32_t MouseClicked(uint32_t mask) { return AnyOf(MouseClickedMask, mask); }
int32_t MouseDoubleClicked(uint32_t mask) { return AnyOf(MouseDoubleClickedMask, mask); }

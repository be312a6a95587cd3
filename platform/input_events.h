// SDL events become the window's input messages: scancodes are turned into the raw key numbers
// the input layer's table expects, mouse and wheel into their message classes, the window's
// close and SDL's quit into the close message (the quit marked kCloseFromSystem) and focus
// changes into active and inactive.
#pragma once

#include <cstdint>

struct IntuiMessage;
struct Window;

// Takes SDL events until one becomes a message; false when none is pending.
bool PollTranslatedEvent(IntuiMessage* out);
// Sleeps until an SDL event is pending (the event stays queued).
void WaitForEvent();
// The raw key number of an SDL scancode, or -1 for a key the keyboard map leaves out.
int32_t RawKeyOfScancode(int32_t scancode);

// Tests and tools: put a key of that raw number, or the quit request, into the system's event
// queue, as if the user had typed it or asked the program to end (safe from any thread). The
// movie player posts a quit request again that a movie took.
void PushSystemKey(int32_t raw, bool down);
// Typed text (UTF-8, up to 31 bytes), as the system's text input delivers it.
void PushSystemText(const char* text);
// The pointer moved to (x, y) of the window, and a press (down) or release of a mouse button
// there: 1 left, 2 middle, 3 right.
void PushSystemMouseMove(int32_t x, int32_t y);
void PushSystemMouseButton(int32_t x, int32_t y, int32_t button, bool down);
void PushSystemQuit();
// The mouse: the pointer moves to (x, y) of the window; a button goes down (value 1) or up
// (value 0) at (x, y); the wheel turns value notches towards the user (negative: away, the
// input layer's wheel up).
enum class SystemMouse { kMove, kLeft, kRight, kMiddle, kWheel };
void PushSystemMouse(SystemMouse what, int32_t x, int32_t y, int32_t value);
// The window's close gadget pressed.
void PushSystemWindowClose(Window* window);

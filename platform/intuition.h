// intuition and graphics stand-in: the game window, a full screen, the pointer, the window's
// input messages and the easy requester.
#pragma once

#include <cstdint>

struct Window;
struct Screen;

// Input message classes (IDCMP flags).
constexpr uint32_t IDCMP_MOUSEBUTTONS = 0x00000008;
constexpr uint32_t IDCMP_MOUSEMOVE = 0x00000010;
constexpr uint32_t IDCMP_CLOSEWINDOW = 0x00000200;
constexpr uint32_t IDCMP_RAWKEY = 0x00000400;
constexpr uint32_t IDCMP_ACTIVEWINDOW = 0x00040000;
constexpr uint32_t IDCMP_INACTIVEWINDOW = 0x00080000;
constexpr uint32_t IDCMP_EXTENDEDMOUSE = 0x08000000;

// Mouse button codes; bit 0x80 marks the release.
constexpr uint16_t SELECTDOWN = 0x68;
constexpr uint16_t MENUDOWN = 0x69;
constexpr uint16_t MIDDLEDOWN = 0x6A;
constexpr uint16_t IECODE_UP_PREFIX = 0x80;

// A raw-key message that only carries typed text (no key of its own).
constexpr uint16_t kTypedTextRawKey = 0x7F;
// The code of a close message that came from the system's quit request (Ctrl+C or SIGTERM in a
// terminal, the session ending) rather than from the window's close gadget (code 0).
constexpr uint16_t kCloseFromSystem = 1;

struct IntuiMessage {
  uint32_t messageClass;
  uint16_t code;
  uint16_t qualifier;
  int16_t mouseX, mouseY;  // window coordinates
  int32_t wheelY;          // extended mouse: vertical wheel direction, negative is up
  char typed[5];           // what the key map gives for this raw key-down, NUL-terminated
};

struct WindowSpec {
  int32_t innerWidth = 640;
  int32_t innerHeight = 480;
  Screen* customScreen = nullptr;  // full screen when set
  const char* title = nullptr;
  bool dragBar = false, closeGadget = false, depthGadget = false, sizeGadget = false;
  bool borderless = false;
  uint32_t idcmp = 0;
};

// Full screen on a display mode id; null when it cannot open.
Screen* OpenScreenTags(uint32_t displayId);
void CloseScreen(Screen* screen);
Window* OpenWindowTags(const WindowSpec& request);
void CloseWindow(Window* window);
void SetWindowTitles(Window* window, const char* title);
void ModifyIDCMP(Window* window, uint32_t idcmp);
// Empty pointer image, and back to the system pointer.
void SetPointerEmpty(Window* window);
void ClearPointer(Window* window);
int32_t WindowInnerWidth(const Window* window);
int32_t WindowInnerHeight(const Window* window);
bool WindowPointerHidden(const Window* window);
const char* WindowTitle(const Window* window);
bool WindowIsFullScreen(const Window* window);
// True when SDL shows the window's surface through a renderer of its own (a GL texture) rather
// than copying it; a software window never should.
bool WindowSurfaceUsesRenderer(const Window* window);

// The game window whose port the input layer drains; set by the display.
void SetGameWindow(Window* window);
Window* GameWindow();

// Takes the next message of the window's port (GetMsg and ReplyMsg in one); false when empty.
bool GetWindowMessage(Window* window, IntuiMessage* out);
// Sleeps until the window's port has a message (WaitPort). False when none can ever arrive
// (a test window with nothing injected).
bool WaitWindowPort(Window* window);

// An easy requester with one button. The body is shown as it stands: always on standard error
// as "title: body", and in a box when a display can be reached, waiting for the user to close
// it or for SIGTERM or SIGINT (which close it too).
void ShowEasyRequester(const char* title, const char* body, const char* button);

// Tests: a window without a display whose port holds only injected messages, and injection.
Window* OpenTestWindow();
void PushWindowMessage(const IntuiMessage& message);

/*
 * Turns SDL events into IntuiMessage records and lets tests and tools post synthetic events that
 * take the same road. PollTranslatedEvent drives the reading side: it first hands out typed text
 * left from an earlier event, then takes events from SDL until Translate accepts one, dropping
 * those it refuses. The Push functions do not build messages; they fill in SDL events, which pass
 * through SDL's queue and the same translation. The scancode table serves both directions, and the
 * pending text is the state kept here between calls.
 */
#include "platform/input_events.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <deque>

#include "platform/intuition.h"
#include "platform/keymap.h"
#include "platform/reset_internal.h"
#include "platform/window_internal.h"

namespace {

// One pair of the keyboard map. A scancode appears once, but two may share a raw number: left Ctrl
// and the left logo key both give 0x66. RawKeyOfScancode searches by scancode, PushSystemKey by
// raw number; the latter takes the first match, so the order of such pairs decides which key it
// posts.
struct ScancodeRaw {
  SDL_Scancode scancode;
  uint8_t raw;
};

// The original keyboard's raw numbers. Ctrl and the logo keys take the numbers of the two
// system keys (the game's "lctrl"/"rctrl"); F12 takes 0x6F.
constexpr ScancodeRaw kScancodeMap[] = {
    {SDL_SCANCODE_GRAVE, 0x00},
    {SDL_SCANCODE_1, 0x01},
    {SDL_SCANCODE_2, 0x02},
    {SDL_SCANCODE_3, 0x03},
    {SDL_SCANCODE_4, 0x04},
    {SDL_SCANCODE_5, 0x05},
    {SDL_SCANCODE_6, 0x06},
    {SDL_SCANCODE_7, 0x07},
    {SDL_SCANCODE_8, 0x08},
    {SDL_SCANCODE_9, 0x09},
    {SDL_SCANCODE_0, 0x0A},
    {SDL_SCANCODE_MINUS, 0x0B},
    {SDL_SCANCODE_EQUALS, 0x0C},
    {SDL_SCANCODE_BACKSLASH, 0x0D},
    {SDL_SCANCODE_KP_0, 0x0F},
    {SDL_SCANCODE_Q, 0x10},
    {SDL_SCANCODE_W, 0x11},
    {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},
    {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_KP_1, 0x1D},
    {SDL_SCANCODE_KP_2, 0x1E},
    {SDL_SCANCODE_KP_3, 0x1F},
    {SDL_SCANCODE_A, 0x20},
    {SDL_SCANCODE_S, 0x21},
    {SDL_SCANCODE_D, 0x22},
    {SDL_SCANCODE_F, 0x23},
    {SDL_SCANCODE_G, 0x24},
    {SDL_SCANCODE_H, 0x25},
    {SDL_SCANCODE_J, 0x26},
    {SDL_SCANCODE_K, 0x27},
    {SDL_SCANCODE_L, 0x28},
    {SDL_SCANCODE_SEMICOLON, 0x29},
    {SDL_SCANCODE_APOSTROPHE, 0x2A},
    {SDL_SCANCODE_KP_4, 0x2D},
    {SDL_SCANCODE_KP_5, 0x2E},
    {SDL_SCANCODE_KP_6, 0x2F},
    {SDL_SCANCODE_Z, 0x31},
    {SDL_SCANCODE_X, 0x32},
    {SDL_SCANCODE_C, 0x33},
    {SDL_SCANCODE_V, 0x34},
    {SDL_SCANCODE_B, 0x35},
    {SDL_SCANCODE_N, 0x36},
    {SDL_SCANCODE_M, 0x37},
    {SDL_SCANCODE_COMMA, 0x38},
    {SDL_SCANCODE_PERIOD, 0x39},
    {SDL_SCANCODE_SLASH, 0x3A},
    {SDL_SCANCODE_KP_PERIOD, 0x3C},
    {SDL_SCANCODE_KP_7, 0x3D},
    {SDL_SCANCODE_KP_8, 0x3E},
    {SDL_SCANCODE_KP_9, 0x3F},
    {SDL_SCANCODE_SPACE, 0x40},
    {SDL_SCANCODE_BACKSPACE, 0x41},
    {SDL_SCANCODE_TAB, 0x42},
    {SDL_SCANCODE_KP_ENTER, 0x43},
    {SDL_SCANCODE_RETURN, 0x44},
    {SDL_SCANCODE_ESCAPE, 0x45},
    {SDL_SCANCODE_DELETE, 0x46},
    {SDL_SCANCODE_INSERT, 0x47},
    {SDL_SCANCODE_PAGEUP, 0x48},
    {SDL_SCANCODE_PAGEDOWN, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_F11, 0x4B},
    {SDL_SCANCODE_UP, 0x4C},
    {SDL_SCANCODE_DOWN, 0x4D},
    {SDL_SCANCODE_RIGHT, 0x4E},
    {SDL_SCANCODE_LEFT, 0x4F},
    {SDL_SCANCODE_F1, 0x50},
    {SDL_SCANCODE_F2, 0x51},
    {SDL_SCANCODE_F3, 0x52},
    {SDL_SCANCODE_F4, 0x53},
    {SDL_SCANCODE_F5, 0x54},
    {SDL_SCANCODE_F6, 0x55},
    {SDL_SCANCODE_F7, 0x56},
    {SDL_SCANCODE_F8, 0x57},
    {SDL_SCANCODE_F9, 0x58},
    {SDL_SCANCODE_F10, 0x59},
    {SDL_SCANCODE_KP_DIVIDE, 0x5C},
    {SDL_SCANCODE_KP_MULTIPLY, 0x5D},
    {SDL_SCANCODE_KP_PLUS, 0x5E},
    {SDL_SCANCODE_LSHIFT, 0x60},
    {SDL_SCANCODE_RSHIFT, 0x61},
    {SDL_SCANCODE_CAPSLOCK, 0x62},
    {SDL_SCANCODE_LALT, 0x64},
    {SDL_SCANCODE_RALT, 0x65},
    {SDL_SCANCODE_LCTRL, 0x66},
    {SDL_SCANCODE_RCTRL, 0x67},
    {SDL_SCANCODE_LGUI, 0x66},
    {SDL_SCANCODE_RGUI, 0x67},
    {SDL_SCANCODE_PRINTSCREEN, 0x6D},
    {SDL_SCANCODE_PAUSE, 0x6E},
    {SDL_SCANCODE_F12, 0x6F},
    {SDL_SCANCODE_HOME, 0x70},
    {SDL_SCANCODE_END, 0x71},
};

// Keys whose typed character SDL's text input does not deliver.
char ControlCharacterOf(SDL_Scancode scancode) {
  // Zero means no character in the key message; printable keys get theirs from a separate
  // SDL_TEXTINPUT event.
  switch (scancode) {
    case SDL_SCANCODE_BACKSPACE:
      return 8;
    case SDL_SCANCODE_TAB:
      return 9;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return 13;
    default:
      return 0;
  }
}

// Typed text beyond one message's room waits here for the next messages.
std::deque<char>& PendingText() {
  static std::deque<char> text;
  return text;
}

IntuiMessage Blank(uint32_t messageClass, uint16_t code) {
  IntuiMessage message;
  // Fields the caller does not fill stay zero, so typed text shorter than four characters is
  // followed by zeros.
  memset(&message, 0, sizeof message);
  message.messageClass = messageClass;
  message.code = code;
  return message;
}

bool TakePendingText(IntuiMessage* out) {
  if (PendingText().empty()) return false;
  *out = Blank(IDCMP_RAWKEY, kTypedTextRawKey);
  // One message carries at most four characters: five pending ones go out as four and then one,
  // over two calls.
  for (int i = 0; i < 4 && !PendingText().empty(); ++i) {
    out->typed[i] = PendingText().front();
    PendingText().pop_front();
  }
  return true;
}

bool TranslateKey(const SDL_KeyboardEvent& key, IntuiMessage* out) {
  int32_t raw = RawKeyOfScancode(key.keysym.scancode);
  if (raw < 0) return false;
  bool up = key.type == SDL_KEYUP;
  *out = Blank(IDCMP_RAWKEY, uint16_t(raw | (up ? IECODE_UP_PREFIX : 0)));
  // Only the press carries the character, or Backspace, Tab and Enter would type again on release.
  // Key repeat is not filtered, so a held key gives a further press message for each repeat event.
  if (!up) out->typed[0] = ControlCharacterOf(key.keysym.scancode);
  return true;
}

bool TranslateButton(const SDL_MouseButtonEvent& button, IntuiMessage* out) {
  uint16_t code;
  switch (button.button) {
    case SDL_BUTTON_LEFT:
      code = SELECTDOWN;
      break;
    case SDL_BUTTON_RIGHT:
      code = MENUDOWN;
      break;
    case SDL_BUTTON_MIDDLE:
      code = MIDDLEDOWN;
      break;
    default:
      return false;
  }
  // A release is the press code with the same up prefix that keys use, so the switch needs press
  // codes only.
  if (button.type == SDL_MOUSEBUTTONUP) code |= IECODE_UP_PREFIX;
  *out = Blank(IDCMP_MOUSEBUTTONS, code);
  out->mouseX = int16_t(button.x);
  out->mouseY = int16_t(button.y);
  return true;
}

bool TranslateWindowEvent(const SDL_WindowEvent& window, IntuiMessage* out) {
  switch (window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      *out = Blank(IDCMP_CLOSEWINDOW, 0);
      return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      *out = Blank(IDCMP_ACTIVEWINDOW, 0);
      return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      *out = Blank(IDCMP_INACTIVEWINDOW, 0);
      return true;
    default:
      return false;
  }
}

bool Translate(const SDL_Event& event, IntuiMessage* out) {
  switch (event.type) {
    case SDL_QUIT:
      *out = Blank(IDCMP_CLOSEWINDOW, kCloseFromSystem);
      return true;
    case SDL_WINDOWEVENT:
      return TranslateWindowEvent(event.window, out);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return TranslateKey(event.key, out);
    case SDL_TEXTINPUT:
      // The text goes through the queue because one event can fill several messages; the first is
      // handed out now and the rest by later polls. If nothing is pending after this, the event
      // gives no message.
      AppendTypedText(event.text.text, PendingText());
      return TakePendingText(out);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return TranslateButton(event.button, out);
    case SDL_MOUSEMOTION:
      *out = Blank(IDCMP_MOUSEMOVE, 0);
      out->mouseX = int16_t(event.motion.x);
      out->mouseY = int16_t(event.motion.y);
      return true;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.y == 0) return false;
      // A flipped wheel reports the opposite sign, so it is turned back first. Only the direction
      // survives: y = 1 and y = 3 both give wheelY -1, while a flipped 3 becomes -3 and gives 1.
      int32_t y = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      *out = Blank(IDCMP_EXTENDEDMOUSE, 0);
      out->wheelY = y > 0 ? -1 : 1;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

int32_t RawKeyOfScancode(int32_t scancode) {
  for (const ScancodeRaw& entry : kScancodeMap)
    if (entry.scancode == scancode) return entry.raw;
  return -1;
}

bool PollTranslatedEvent(IntuiMessage* out) {
  // Leftover text goes before new events, so a long text stays in order ahead of keys pressed
  // after it. It does not need SDL's event subsystem, so it also comes before that check.
  if (TakePendingText(out)) return true;
  if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return false;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0)
    if (Translate(event, out)) return true;
  return false;
}

void WaitForEvent() {
  // The null pointer leaves the event queued for PollTranslatedEvent. The wait ends after 100 ms
  // even with no event, so the caller regains control; without the event subsystem there is no
  // wait at all.
  if (SDL_WasInit(SDL_INIT_EVENTS) != 0) SDL_WaitEventTimeout(nullptr, 100);
}

// The raw number is turned back into a scancode because TranslateKey reads that field; a number
// outside the map posts nothing.
void PushSystemKey(int32_t raw, bool down) {
  for (const ScancodeRaw& entry : kScancodeMap) {
    if (entry.raw != raw) continue;
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = entry.scancode;
    SDL_PushEvent(&event);
    return;
  }
}

void PushSystemText(const char* text) {
  SDL_Event event = {};
  event.type = SDL_TEXTINPUT;
  // The text is copied into the event's own array, so the caller's string need not outlive the
  // call; null counts as empty.
  snprintf(event.text.text, sizeof event.text.text, "%s", text != nullptr ? text : "");
  SDL_PushEvent(&event);
}

void PushSystemMouse(SystemMouse what, int32_t x, int32_t y, int32_t value) {
  SDL_Event event = {};
  switch (what) {
    case SystemMouse::kMove:
      event.type = SDL_MOUSEMOTION;
      event.motion.x = x;
      event.motion.y = y;
      break;
    case SystemMouse::kLeft:
    case SystemMouse::kRight:
    case SystemMouse::kMiddle:
      event.type = value != 0 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      event.button.button = what == SystemMouse::kLeft    ? SDL_BUTTON_LEFT
                            : what == SystemMouse::kRight ? SDL_BUTTON_RIGHT
                                                          : SDL_BUTTON_MIDDLE;
      event.button.state = value != 0 ? SDL_PRESSED : SDL_RELEASED;
      event.button.clicks = 1;
      event.button.x = x;
      event.button.y = y;
      break;
    case SystemMouse::kWheel:
      if (value == 0) return;
      event.type = SDL_MOUSEWHEEL;
      // The sign is turned here and again in Translate: value 2 posts y = -2, which comes out as
      // wheelY 1.
      event.wheel.y = -value;
      event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
      break;
  }
  SDL_PushEvent(&event);
}

void PushSystemMouseMove(int32_t x, int32_t y) { PushSystemMouse(SystemMouse::kMove, x, y, 0); }

void PushSystemMouseButton(int32_t x, int32_t y, int32_t button, bool down) {
  // A number other than 1 or 3 counts as the middle button.
  const SystemMouse which = button == 1   ? SystemMouse::kLeft
                            : button == 3 ? SystemMouse::kRight
                                          : SystemMouse::kMiddle;
  PushSystemMouse(which, x, y, down ? 1 : 0);
}

void PushSystemQuit() {
  SDL_Event event = {};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
}

void PushSystemWindowClose(Window* window) {
  // Without an SDL window there is no window ID to put in the event, so nothing is posted.
  if (window == nullptr || window->sdl == nullptr) return;
  SDL_Event event = {};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  event.window.windowID = SDL_GetWindowID(window->sdl);
  SDL_PushEvent(&event);
}

void ResetInputEventState() {
  // Both stores must be emptied: characters already taken from SDL wait here, outside its queue.
  // The flush covers the full range of event types, not just input.
  PendingText().clear();
  if (SDL_WasInit(SDL_INIT_EVENTS) != 0) SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

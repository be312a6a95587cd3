/*
 * Checks the platform layer that gives the game its libraries, timer, keyboard, windows, display
 * modes and GL context. Many cases switch on a failure with SetPlatformFailure, expect a null or
 * error result, and switch it off with ClearPlatformFailures. These switches, like the keymap and
 * the mode list, are shared by the whole process, so a case that left one changed could upset
 * those after it. The input cases push messages or system events and read them back in order
 * through GetWindowMessage.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/exec.h"
#include "platform/fail_on_demand.h"
#include "platform/input_events.h"
#include "platform/intuition.h"
#include "platform/keymap.h"
#include "platform/minigl_context.h"
#include "platform/picasso96.h"
#include "platform/warp3d.h"

namespace {

TEST(Exec, LibrariesOpenUpToTheirVersionAndFailOnDemand) {
  Library* graphics = OpenLibrary("graphics.library", 54);
  ASSERT_NE(graphics, nullptr);
  Interface* main = GetInterface(graphics, "main", 1);
  EXPECT_NE(main, nullptr);
  EXPECT_EQ(GetInterface(graphics, "other", 1), nullptr);
  // The interface goes back before the library it came from is closed.
  DropInterface(main);
  CloseLibrary(graphics);
  // The version is a minimum that the library must reach: 54 was met above, 55 is not.
  EXPECT_EQ(OpenLibrary("graphics.library", 55), nullptr);
  EXPECT_EQ(OpenLibrary("no.library", 0), nullptr);
  SetPlatformFailure(PlatformCall::kPicasso96Library, true);
  EXPECT_EQ(OpenLibrary("Picasso96API.library", 0), nullptr);
  ClearPlatformFailures();
  Library* picasso = OpenLibrary("Picasso96API.library", 0);
  EXPECT_NE(picasso, nullptr);
  // Library and interface have separate switches, so the library opened just before stays valid
  // and still has to be closed.
  SetPlatformFailure(PlatformCall::kPicasso96Interface, true);
  EXPECT_EQ(GetInterface(picasso, "main", 1), nullptr);
  ClearPlatformFailures();
  CloseLibrary(picasso);
  // Every successful open above has its close, and the failed ones must not have been counted.
  EXPECT_EQ(OpenLibraryCount(), 0);
}

TEST(Exec, TimerObjectsFailOnDemandInTheirOrder) {
  MsgPort* port = AllocMessagePort();
  IORequest* request = AllocIORequest(port, 40);
  // Zero means success here, unlike the calls around it, which answer null on failure.
  EXPECT_EQ(OpenDevice("timer.device", UNIT_MICROHZ, request, 0), 0);
  Interface* timer = GetDeviceInterface(request);
  EXPECT_NE(timer, nullptr);
  DropInterface(timer);
  CloseDevice(request);
  EXPECT_NE(OpenDevice("other.device", 0, request, 0), 0);
  // Switches add up until they are cleared. Going backwards, from device to request to port, lets
  // each check meet its own switch while the objects made earlier remain usable.
  SetPlatformFailure(PlatformCall::kTimerDevice, true);
  EXPECT_NE(OpenDevice("timer.device", UNIT_VBLANK, request, 0), 0);
  SetPlatformFailure(PlatformCall::kTimerRequest, true);
  EXPECT_EQ(AllocIORequest(port, 40), nullptr);
  SetPlatformFailure(PlatformCall::kTimerPort, true);
  EXPECT_EQ(AllocMessagePort(), nullptr);
  ClearPlatformFailures();
  // Freed in reverse order, as the request was allocated with the port.
  FreeIORequest(request);
  FreeMessagePort(port);
}

TEST(Exec, EnvironmentNamesTheCallsThatFail) {
  setenv("QUARNEL_FAIL", "window,minigl", 1);
  EXPECT_TRUE(PlatformCallFails(PlatformCall::kWindow));
  EXPECT_TRUE(PlatformCallFails(PlatformCall::kMiniGLLibrary));
  // The name "minigl" covers the library alone; creating a context is a separate call with its own
  // switch.
  EXPECT_FALSE(PlatformCallFails(PlatformCall::kMiniGLContext));
  unsetenv("QUARNEL_FAIL");  // the cases after this one read it again after their reset
}

TEST(Keymap, TypedTextBecomesTheGameCodePage) {
  std::deque<char> out;
  AppendTypedText("a\xc5\x82\xc4\x85\xe2\x82\xac\xe4\xb8\xad", out);  // a ł ą € and a CJK sign
  // Five characters go in and four bytes come out: the CJK sign has no place in the code page and
  // is dropped. The expected bytes are those of Windows-1250.
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(uint8_t(out[0]), 'a');
  // The cast matters where char is signed, since 0xB3 would otherwise compare as a negative
  // number.
  EXPECT_EQ(uint8_t(out[1]), 0xB3);
  EXPECT_EQ(uint8_t(out[2]), 0xB9);
  EXPECT_EQ(uint8_t(out[3]), 0x80);
  EXPECT_EQ(CodePageByte(0x0160), 0x8A);
  // Zero is the answer for a character without a byte.
  EXPECT_EQ(CodePageByte(0x4E2D), 0);
}

TEST(Keymap, MapRawKeyGivesTheMessageCharactersOnlyWhenOpen) {
  IntuiMessage message = {};
  message.typed[0] = 13;
  char buffer[5];
  // Before the keymap is opened the answer is -1, even though the message already holds a
  // character.
  EXPECT_EQ(MapRawKey(message, buffer, 5), -1);
  SetPlatformFailure(PlatformCall::kKeymapLibrary, true);
  EXPECT_FALSE(OpenKeymap());
  ClearPlatformFailures();
  // The forced failure left the keymap closed, so it takes a second, successful open before
  // characters come through.
  ASSERT_TRUE(OpenKeymap());
  EXPECT_EQ(MapRawKey(message, buffer, 5), 1);
  EXPECT_EQ(buffer[0], 13);
  // Closes the shared keymap again, the state in which this case expects to start.
  CloseKeymap();
}

TEST(InputEvents, ScancodesTakeTheRawNumbersOfTheOriginalKeyboard) {
  // The left numbers are SDL scancodes, the right ones Amiga raw keys, which follow key positions
  // rather than the alphabet. An unknown key must give -1 and not 0, because 0x00 is the raw
  // number of the grave key.
  struct Case {
    int32_t scancode, raw;
  } cases[] = {{44, 0x40} /*space*/,
               {41, 0x45} /*escape*/,
               {58, 0x50} /*f1*/,
               {69, 0x6F} /*f12*/,
               {224, 0x66} /*lctrl*/,
               {228, 0x67} /*rctrl*/,
               {4, 0x20} /*a*/,
               {29, 0x31} /*z*/,
               {53, 0x00} /*grave*/,
               {70, 0x6D} /*printscreen*/,
               {0, -1}};
  for (const Case& c : cases) EXPECT_EQ(RawKeyOfScancode(c.scancode), c.raw) << c.scancode;
}

TEST(InputEvents, InjectedMessagesComeFirstOnATestWindow) {
  Window* window = OpenTestWindow();
  IntuiMessage message = {};
  message.messageClass = IDCMP_CLOSEWINDOW;
  PushWindowMessage(message);
  IntuiMessage out;
  ASSERT_TRUE(GetWindowMessage(window, &out));
  EXPECT_EQ(out.messageClass, IDCMP_CLOSEWINDOW);
  // Reading takes the message out, so the second call finds nothing.
  EXPECT_FALSE(GetWindowMessage(window, &out));
  CloseWindow(window);
}

// What the scripted game pushes for a click comes back as the window's messages, in order: the
// move, then each button's press and release with their codes, at the position pushed.
TEST(InputEvents, PushedPointerEventsComeBackAsMouseMessages) {
  // The last argument 0 keeps a driver that the caller's environment already names.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowSpec request;
  request.title = "test";
  Window* window = OpenWindowTags(request);
  ASSERT_NE(window, nullptr);
  IntuiMessage out;
  // Opening a window may leave messages of its own; they are drained so that the first one checked
  // below is the pushed move.
  while (GetWindowMessage(window, &out)) {
  }
  PushSystemMouseMove(30, 40);
  struct Case {
    int32_t button;
    uint16_t code;
  } cases[] = {{1, SELECTDOWN}, {3, MENUDOWN}, {2, MIDDLEDOWN}};
  for (const Case& c : cases) {
    PushSystemMouseButton(300, 200, c.button, true);
    // Released at another point than pressed, so each message has to carry the position of its own
    // event and not the latest one.
    PushSystemMouseButton(301, 202, c.button, false);
  }
  ASSERT_TRUE(GetWindowMessage(window, &out));
  EXPECT_EQ(out.messageClass, IDCMP_MOUSEMOVE);
  EXPECT_EQ(out.mouseX, 30);
  EXPECT_EQ(out.mouseY, 40);
  for (const Case& c : cases) {
    ASSERT_TRUE(GetWindowMessage(window, &out));
    EXPECT_EQ(out.messageClass, IDCMP_MOUSEBUTTONS);
    EXPECT_EQ(out.code, c.code);
    EXPECT_EQ(out.mouseX, 300);
    EXPECT_EQ(out.mouseY, 200);
    ASSERT_TRUE(GetWindowMessage(window, &out));
    // A release has the code of its press with the up bit added.
    EXPECT_EQ(out.code, c.code | IECODE_UP_PREFIX);
    EXPECT_EQ(out.mouseX, 301);
    EXPECT_EQ(out.mouseY, 202);
  }
  CloseWindow(window);
}

TEST(Picasso96, ModesAttributesAndTheBestMode) {
  DisplayModeInfo modes[] = {{0x100, 320, 200, 16}, {0x200, 800, 600, 16}, {0x300, 640, 480, 32}};
  SetDisplayModesForTests(modes, 3);
  EXPECT_EQ(p96GetModeIDAttr(0x200, P96IDA_WIDTH), 800);
  EXPECT_EQ(p96GetModeIDAttr(0x200, P96IDA_DEPTH), 16);
  // An unknown mode reads as 0 for its size but as -1 for its board number, so callers must test
  // the two differently.
  EXPECT_EQ(p96GetModeIDAttr(0x999, P96IDA_HEIGHT), 0);
  EXPECT_EQ(p96GetModeIDAttr(0x999, P96IDA_BOARDNUMBER), -1);
  // Depth counts before size: 640x480 exists only at 32 bits and 320x200 is too small, so the
  // larger 800x600 at 16 bits wins.
  EXPECT_EQ(p96BestModeIDTags(640, 480, 16), 0x200u);
  W3DScreenMode* list = W3DGetScreenModeList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->modeId, 0x100u);
  // The list keeps the order of the table; the caller has to free it.
  EXPECT_EQ(list->next->next->modeId, 0x300u);
  W3DFreeScreenModeList(list);
  // Null drops the test table and brings back the system's own list, which later cases read.
  SetDisplayModesForTests(nullptr, 0);
  EXPECT_GE(DisplayModeCount(), 1);
  EXPECT_EQ(DisplayModeAt(0).width, 640);  // the game's own size comes first
}

TEST(Picasso96, BitMapsFailOnDemand) {
  BitMap* bitMap = p96AllocBitMap(640, 480, 16, 2, nullptr, RGBFB_R5G6B5);
  EXPECT_NE(bitMap, nullptr);
  p96FreeBitMap(bitMap);
  SetPlatformFailure(PlatformCall::kBitMap, true);
  EXPECT_EQ(p96AllocBitMap(640, 480, 16, 2, nullptr, RGBFB_R5G6B5), nullptr);
  ClearPlatformFailures();
}

TEST(MiniGL, ContextFailsOnDemand) {
  SetPlatformFailure(PlatformCall::kMiniGLContext, true);
  EXPECT_EQ(mglCreateContext(MglContextSpec()), nullptr);
  ClearPlatformFailures();
}

// The environment variables of a scope: set (or unset, for null) and put back afterwards.
class Environment {
 public:
  // Each old value is copied before the variable changes, since the pointer from getenv may not
  // survive setenv. List a name only once: values are put back in list order, so a repeated name
  // would end with the value its first entry set.
  Environment(std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const auto& [name, value] : values) {
      const char* old = getenv(name);
      saved_.push_back({name, old != nullptr, old != nullptr ? old : ""});
      if (value != nullptr)
        setenv(name, value, 1);
      else
        unsetenv(name);
    }
  }
  ~Environment() {
    for (const Saved& s : saved_) {
      if (s.set)
        setenv(s.name.c_str(), s.value.c_str(), 1);
      else
        unsetenv(s.name.c_str());
    }
  }
  // A copy would put the variables back a second time, at the end of its own life.
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

 private:
  struct Saved {
    std::string name;
    // Tells a variable that was unset from one that was set to an empty text; both are saved with
    // an empty value.
    bool set;
    std::string value;
  };
  std::vector<Saved> saved_;
};

// Without a windowing system and without a driver asked for, intuition still opens (its
// windows fail on the display's own path) and GL does not; SDL's offscreen driver is taken
// only when SDL_VIDEODRIVER names it. The system's list then ends in its one window mode.
TEST(Intuition, WithoutADisplayOnlyAnAskedForDriverOpensWindows) {
  struct Case {
    const char* driver;
    bool window;
  } cases[] = {{nullptr, false}, {"offscreen", true}, {"x11,offscreen", true}};
  for (const Case& c : cases) {
    // Stands before the opens so that they see these variables, and is destroyed at the end of
    // each round, after the closes. With both display variables gone, the machine's own desktop
    // cannot serve; in "x11,offscreen" the first driver then fails and SDL goes on to the second.
    Environment environment{
        {"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", c.driver}};
    const char* driver = c.driver != nullptr ? c.driver : "(none)";
    Library* intuition = OpenLibrary("intuition.library", 50);
    ASSERT_NE(intuition, nullptr) << driver;
    Library* minigl = OpenLibrary("minigl.library", 0);
    EXPECT_EQ(minigl != nullptr, c.window) << driver;
    Window* window = OpenWindowTags(WindowSpec());
    EXPECT_EQ(window != nullptr, c.window) << driver;
    DisplayModeInfo last = DisplayModeAt(DisplayModeCount() - 1);
    EXPECT_TRUE(last.windowed) << driver;
    EXPECT_EQ(last.width, 640);
    // Stops before the last mode, the only one allowed to be windowed.
    for (int32_t i = 0; i + 1 < DisplayModeCount(); ++i) EXPECT_FALSE(DisplayModeAt(i).windowed);
    // In the round without a driver, window and minigl are null here, so both close calls must
    // accept null.
    CloseWindow(window);
    CloseLibrary(minigl);
    CloseLibrary(intuition);
  }
}

TEST(Intuition, WindowAndScreenFailOnDemand) {
  SetPlatformFailure(PlatformCall::kWindow, true);
  EXPECT_EQ(OpenWindowTags(WindowSpec()), nullptr);
  // The window switch is still on, but the screen call is checked against its own.
  SetPlatformFailure(PlatformCall::kScreen, true);
  EXPECT_EQ(OpenScreenTags(0x100), nullptr);
  ClearPlatformFailures();
}

}  // namespace

// The display stand-ins as the render system uses them: a software window shows its frame with
// one plain copy, what it shows can be read back, the mouse a tool pushes arrives as the
// window's messages, and the vertical blank is timed.
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <vector>

#include "platform/exec.h"
#include "platform/input_events.h"
#include "platform/intuition.h"
#include "platform/picasso96.h"
#include "platform/screen_readback.h"
#include "platform/vertical_blank.h"

namespace {

class SoftwareWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowSpec request;
    request.title = "test";
    window = OpenWindowTags(request);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override { CloseWindow(window); }
  Window* window = nullptr;
};

// Every pixel differs from its neighbours in each channel, so a wrong pitch, offset or channel
// order shows.
std::vector<uint16_t> Pattern(int32_t width, int32_t height, uint32_t seed) {
  std::vector<uint16_t> pixels(size_t(width) * size_t(height));
  uint32_t state = seed;
  for (uint16_t& pixel : pixels) {
    state = state * 1664525u + 1013904223u;
    pixel = uint16_t(state >> 16);
  }
  return pixels;
}

TEST_F(SoftwareWindowTest, PixelArrayWritesShowInTheWindowExactly) {
  std::vector<uint16_t> frame = Pattern(640, 480, 1);
  p96WritePixelArray(frame.data(), 1280, window, 0, 0, 640, 480);
  std::vector<uint16_t> shown(640 * 480);
  ASSERT_TRUE(ReadShownPixels(window, shown.data(), 640, 480));
  EXPECT_EQ(shown, frame);
}

// A part written at an offset lands there, clipped at the window's edge, and leaves the rest.
TEST_F(SoftwareWindowTest, PartialWritesLandAtTheirOffsetAndClipAtTheEdge) {
  std::vector<uint16_t> background = Pattern(640, 480, 2);
  p96WritePixelArray(background.data(), 1280, window, 0, 0, 640, 480);
  std::vector<uint16_t> part = Pattern(64, 32, 3);
  p96WritePixelArray(part.data(), 128, window, 600, 460, 64, 32);
  std::vector<uint16_t> shown(640 * 480);
  ASSERT_TRUE(ReadShownPixels(window, shown.data(), 640, 480));
  for (int32_t y = 0; y < 480; ++y) {
    for (int32_t x = 0; x < 640; ++x) {
      bool inPart = x >= 600 && y >= 460;
      uint16_t expected = inPart ? part[size_t(y - 460) * 64 + size_t(x - 600)]
                                 : background[size_t(y) * 640 + size_t(x)];
      ASSERT_EQ(shown[size_t(y) * 640 + size_t(x)], expected) << x << "," << y;
    }
  }
}

// SDL's default shows a window surface through a GL texture, which starts a GL driver and its
// threads for a window that draws nothing with GL.
TEST_F(SoftwareWindowTest, TheSurfaceIsCopiedWithoutARenderer) {
  std::vector<uint16_t> frame = Pattern(640, 480, 4);
  p96WritePixelArray(frame.data(), 1280, window, 0, 0, 640, 480);
  EXPECT_FALSE(WindowSurfaceUsesRenderer(window));
}

// What a tool pushes as the user's mouse comes back as the window's messages: the move and the
// buttons at their place, the wheel one message a notch with its direction.
TEST_F(SoftwareWindowTest, PushedMouseEventsBecomeTheWindowsMessages) {
  PushSystemMouse(SystemMouse::kMove, 100, 200, 0);
  PushSystemMouse(SystemMouse::kLeft, 101, 201, 1);
  PushSystemMouse(SystemMouse::kRight, 102, 202, 0);
  PushSystemMouse(SystemMouse::kWheel, 0, 0, 1);
  PushSystemMouse(SystemMouse::kWheel, 0, 0, -1);
  PushSystemMouse(SystemMouse::kWheel, 0, 0, 0);  // no turn, no message
  struct Expected {
    uint32_t messageClass;
    uint16_t code;
    int16_t x, y;
    int32_t wheel;
  };
  const Expected expected[] = {
      {IDCMP_MOUSEMOVE, 0, 100, 200, 0},
      {IDCMP_MOUSEBUTTONS, SELECTDOWN, 101, 201, 0},
      {IDCMP_MOUSEBUTTONS, uint16_t(MENUDOWN | IECODE_UP_PREFIX), 102, 202, 0},
      {IDCMP_EXTENDEDMOUSE, 0, 0, 0, 1},
      {IDCMP_EXTENDEDMOUSE, 0, 0, 0, -1},
  };
  std::vector<IntuiMessage> got;
  IntuiMessage message;
  while (PollTranslatedEvent(&message))
    if (message.messageClass != IDCMP_ACTIVEWINDOW && message.messageClass != IDCMP_INACTIVEWINDOW)
      got.push_back(message);
  ASSERT_EQ(got.size(), std::size(expected));
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].messageClass, expected[i].messageClass);
    EXPECT_EQ(got[i].code, expected[i].code);
    if (expected[i].messageClass != IDCMP_EXTENDEDMOUSE) {
      EXPECT_EQ(got[i].mouseX, expected[i].x);
      EXPECT_EQ(got[i].mouseY, expected[i].y);
    }
    EXPECT_EQ(got[i].wheelY, expected[i].wheel);
  }
}

int32_t ThreadCount() {
  int32_t count = 0;
  if (DIR* tasks = opendir("/proc/self/task")) {
    while (dirent* entry = readdir(tasks))
      if (entry->d_name[0] != '.') ++count;
    closedir(tasks);
  }
  return count;
}

// The display opens minigl on the software path too; that must not start a GL driver (on X11,
// GLX's loader makes a probe context, and llvmpipe starts a thread a core for it).
TEST(MiniGLLibrary, OpeningItStartsNoThreads) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Library* intuition = OpenLibrary("intuition.library", 50);  // video up, as in the game
  ASSERT_NE(intuition, nullptr);
  int32_t before = ThreadCount();
  Library* miniGL = OpenLibrary("minigl.library", 0);
  EXPECT_NE(miniGL, nullptr);
  EXPECT_EQ(ThreadCount(), before);
  CloseLibrary(miniGL);
  CloseLibrary(intuition);
}

TEST(ScreenReadback, NothingToReadGivesFalse) {
  uint16_t pixel = 0;
  EXPECT_FALSE(ReadShownPixels(nullptr, &pixel, 1, 1));
  Window* testWindow = OpenTestWindow();
  EXPECT_FALSE(ReadShownPixels(testWindow, &pixel, 1, 1));
  CloseWindow(testWindow);
}

TEST(VerticalBlank, TheNextBlankFollowsTheFixedPhase) {
  struct Case {
    uint64_t now, origin, period, expected;
  } cases[] = {
      {1000, 1000, 16666, 17666},     // at the origin: a whole period
      {1001, 1000, 16666, 17666},     // just after it
      {17665, 1000, 16666, 17666},    // just before the next blank
      {17666, 1000, 16666, 34332},    // on a blank: the one after
      {100000, 1000, 16666, 100996},  // several periods late: the next on the phase, no burst
      {500, 1000, 16666, 1000},       // before the origin
      {5000, 1000, 0, 1000},          // no period yet
  };
  for (const Case& c : cases)
    EXPECT_EQ(NextVerticalBlank(c.now, c.origin, c.period), c.expected) << c.now;
}

TEST(VerticalBlank, DisplaysWithoutARefreshRateRunAt60Hz) {
  EXPECT_EQ(kFallbackRefreshRate, 60);
  EXPECT_EQ(DisplayRefreshRate(nullptr), 60);
  Window* testWindow = OpenTestWindow();
  EXPECT_EQ(DisplayRefreshRate(testWindow), 60);
  CloseWindow(testWindow);
}

}  // namespace

/*
 * Drives the render system from the choice of a screen mode to shutdown and checks what reaches
 * the platform layer. A test sets the display modes and forced failures, StartRenderSystem creates
 * the system, and initVideo then opens the display, on which frames are locked, drawn and
 * presented. Results are read from globals, presentation counters, the error text and the pixels
 * of the window. This state belongs to the whole process, so TearDown shuts the display down, and
 * the reset tests check that a second start finds nothing left over.
 */
#include "renderapi/render_system.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/gr2d/kanwa/font.h"
#include "core/gr2d/kanwa/kanwa.h"
#include "core/input.h"
#include "core/rdzen/log.h"
#include "core/rdzen/message_procs.h"
#include "core/rdzen/state_reset.h"
#include "core/startup_globals.h"
#include "platform/exec.h"
#include "platform/fail_on_demand.h"
#include "platform/intuition.h"
#include "platform/picasso96.h"
#include "platform/presentation_stats.h"
#include "platform/screen_readback.h"
#include "renderapi/render_amiga/display.h"
#include "renderapi/render_amiga/gl_loader.h"
#include "tests/support/gl_display.h"

namespace {

// Not cleared between tests; a test that needs it empty clears it itself.
std::map<std::string, uint32_t> written;
void RecordConfig(const char* key, uint32_t value) { written[key] = value; }

constexpr size_t kFramePixels = size_t(kScreenWidth) * size_t(kScreenHeight);

// A frame whose every pixel differs from its neighbours in each channel, so a wrong pitch,
// offset, row order or channel order shows.
void FillFrameBuffer(uint32_t seed) {
  // A linear congruential generator: the same seed gives the same frame. The upper 16 bits are
  // used because the low bits of such a generator repeat in short cycles.
  uint32_t state = seed;
  for (size_t i = 0; i < kFramePixels; ++i) {
    state = state * 1664525u + 1013904223u;
    FrameBuffer[i] = uint16_t(state >> 16);
  }
}

std::vector<uint16_t> ShownPixels() {
  std::vector<uint16_t> pixels(kFramePixels);
  // EXPECT and not ASSERT, because gtest's ASSERT macros need a function that returns void.
  EXPECT_TRUE(ReadShownPixels(GameWindow(), pixels.data(), kScreenWidth, kScreenHeight));
  return pixels;
}

// The index of the first pixel the window shows differently from the frame buffer; -1 for none.
int64_t FirstDifferenceFromFrameBuffer(const std::vector<uint16_t>& shown) {
  // The vector has to hold kFramePixels values, as ShownPixels returns; its size is not checked
  // here.
  for (size_t i = 0; i < kFramePixels; ++i)
    if (shown[i] != FrameBuffer[i]) return int64_t(i);
  return -1;
}

// Draws the frame buffer with GL into the window's top-left 640x480, rows top-down.
void DrawFrameBufferWithGL() {
  constexpr GLenum kGlRgb = 0x1907, kGlUnsignedShort565 = 0x8363, kGlUnpackAlignment = 0x0CF5;
  GLFunctionTable.glDisable(kGlTexture2D);
  GLFunctionTable.glDisable(kGlDepthTest);
  // Pixels are 2 bytes wide and a row takes 1280 bytes, so an alignment of 2 adds no padding
  // between rows.
  GLFunctionTable.glPixelStorei(kGlUnpackAlignment, 2);
  // With identity matrices (-1, 1) is the top-left corner. GL stacks rows upward from the raster
  // position, so the vertical zoom of -1 is needed to make them run down.
  GLFunctionTable.glRasterPos2f(-1.0f, 1.0f);
  GLFunctionTable.glPixelZoom(1.0f, -1.0f);
  GLFunctionTable.glDrawPixels(kScreenWidth, kScreenHeight, kGlRgb, kGlUnsignedShort565,
                               FrameBuffer);
}

int32_t lockHookCalls = 0;
void CountLocks(FrameBufferLock*, int32_t*) { ++lockHookCalls; }

class RenderSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseTestWindow();
    // Installed for each test, since a full reset drops the writer.
    SetDisplayConfigWriter(RecordConfig);
  }
  // A choice of 1 asks for MiniGL and 0 for the software renderer. No window is opened yet; a test
  // calls initVideo for that.
  void StartRenderSystem(int32_t choice) {
    RendererChoice = choice;
    ChooseScreenModes();
    CreateRenderSystem();
  }
  // gtest runs this after a failed ASSERT as well, so the display does not stay open for the next
  // test. A test may already have sent the message, so the handlers must stand a second one.
  void TearDown() override { CallMessageProcsReverse(MSG_SHUTDOWN, 0); }
  static bool Collected(const char* text) { return strstr(KernelErrorText, text) != nullptr; }
};

TEST_F(RenderSystemTest, TwoDescriptorsLinkedWhileTheGLLibraryIsOpen) {
  // Larger than 640x480, so the widths tell the two entries apart: the GL entry takes the size of
  // the mode, the software entry keeps 640.
  DisplayModeInfo modes[] = {{0x1000, 1024, 768, 16}};
  SetDisplayModesForTests(modes, 1);
  StartRenderSystem(1);
  RendererDescriptor* list = DisplayModeList();
  ASSERT_NE(list, nullptr);
  EXPECT_STREQ(list->name, "Software Renderer");
  EXPECT_EQ(list->width, 640);
  EXPECT_EQ(list->bitsPerPixel, 16);
  EXPECT_EQ(list->accelerated, 0);
  EXPECT_EQ(list->windowCapable, 1);
  ASSERT_NE(list->next, nullptr);
  EXPECT_STREQ(list->next->name, "MiniGL Renderer");
  EXPECT_EQ(list->next->width, 1024);
  EXPECT_EQ(list->next->accelerated, 1);
  EXPECT_EQ(HardwareScreenModeId, 0x1000);
  // Creating the system only lists the renderers; an entry becomes current when initVideo opens a
  // display.
  EXPECT_EQ(CurrentDescriptor, nullptr);
}

TEST_F(RenderSystemTest, NoGLLibraryLeavesOneDescriptor) {
  // Set before the start, because creating the render system already tries the library.
  SetPlatformFailure(PlatformCall::kMiniGLLibrary, true);
  StartRenderSystem(1);
  EXPECT_EQ(DisplayModeList()->next, nullptr);
  EXPECT_TRUE(Collected("Could not load minigl.library"));
}

TEST_F(RenderSystemTest, ScreenModesAreValidatedOrReplaced) {
  // An id of -1 stands for no stored choice. The first row then takes 0x20, which has room for
  // 640x480 and is listed before 0x30. A stored id that is in the list is kept, even for a mode as
  // small as 320x240.
  struct Case {
    std::vector<DisplayModeInfo> modes;
    int32_t hardwareId;
    int32_t expected;
  } cases[] = {
      {{{0x10, 320, 240, 16}, {0x20, 800, 600, 16}, {0x30, 1024, 768, 16}}, -1, 0x20},
      {{{0x10, 320, 240, 16}, {0x11, 400, 300, 16}}, -1, 0x10},
      // An id Picasso96 does not know, with no mode that large: the first one listed.
      {{{0x10, 320, 240, 16}, {0x11, 400, 300, 16}}, 0x99, 0x10},
      {{{0x10, 320, 240, 16}, {0x20, 800, 600, 16}}, 0x10, 0x10},
      {{}, -1, -1},
  };
  for (const Case& c : cases) {
    // The data pointer of an empty vector may be null, so a real entry is passed along with a
    // count of 0.
    static const DisplayModeInfo none = {};
    SetDisplayModesForTests(c.modes.empty() ? &none : c.modes.data(), int32_t(c.modes.size()));
    HardwareScreenModeId = c.hardwareId;
    SoftwareScreenModeId = -1;
    RendererChoice = 1;
    ChooseScreenModes();
    EXPECT_EQ(HardwareScreenModeId, c.expected);
  }
  // The mode list is still empty from the last case. 0xFFFFFFFF is -1 as an unsigned number, the
  // mark for no choice, and must not pass as a mode.
  EXPECT_EQ(IsScreenModeUsable(0), 0);
  EXPECT_EQ(IsScreenModeUsable(0xFFFFFFFF), 0);
}

// A display in a window takes a mode that can be shown in one, where the list has any: a mode
// that fills the monitor would make the window cover the screen. Full screen keeps the rule
// above.
TEST_F(RenderSystemTest, AWindowTakesAModeThatCanBeShownInAWindow) {
  const std::vector<DisplayModeInfo> monitorAndWindow = {{0x10, 1024, 768, 16},
                                                         {0x20, 640, 480, 16, true}};
  // Size still matters among the window modes: 0x30 at 800x600 beats the 320x240 mode listed
  // before it. Where the small one is the only window mode, it still beats the 1920x1080 monitor
  // mode.
  struct Case {
    std::vector<DisplayModeInfo> modes;
    uint8_t fullScreen;
    int32_t hardwareId;
    int32_t expected;
  } cases[] = {
      {monitorAndWindow, 0, -1, 0x20},
      {monitorAndWindow, 1, -1, 0x10},
      {monitorAndWindow, 0, 0x10, 0x20},  // a monitor mode kept from before is replaced
      {monitorAndWindow, 1, 0x20, 0x20},  // full screen keeps any usable mode
      {{{0x10, 1920, 1080, 16}, {0x31, 320, 240, 16, true}, {0x30, 800, 600, 16, true}},
       0,
       -1,
       0x30},
      {{{0x10, 1920, 1080, 16}, {0x31, 320, 240, 16, true}}, 0, -1, 0x31},
      {{{0x10, 1024, 768, 16}}, 0, -1, 0x10},  // no mode for a window: the rule above
  };
  for (const Case& c : cases) {
    SetDisplayModesForTests(c.modes.data(), int32_t(c.modes.size()));
    // Has to be set before ChooseScreenModes, as the same list and id give different answers for a
    // window and for full screen.
    FullScreenFlag = c.fullScreen;
    HardwareScreenModeId = c.hardwareId;
    RendererChoice = 1;
    ChooseScreenModes();
    EXPECT_EQ(HardwareScreenModeId, c.expected)
        << "full screen " << int(c.fullScreen) << " from " << c.hardwareId;
  }
  // The GL entry then has the window's size.
  SetDisplayModesForTests(monitorAndWindow.data(), 2);
  FullScreenFlag = 0;
  // The last case left the monitor mode 0x10 here; -1 makes the choice start afresh.
  HardwareScreenModeId = -1;
  StartRenderSystem(1);
  ASSERT_NE(DisplayModeList()->next, nullptr);
  EXPECT_EQ(DisplayModeList()->next->width, 640);
  EXPECT_EQ(DisplayModeList()->next->height, 480);
}

TEST_F(RenderSystemTest, SoftwareModeIdFallsBackToTheBestMode) {
  DisplayModeInfo modes[] = {{0x10, 1920, 1080, 16}, {0x20, 640, 480, 16}};
  SetDisplayModesForTests(modes, 2);
  // This id is not in the list. The exact 640x480 mode replaces it, although 1920x1080 is listed
  // first.
  SoftwareScreenModeId = 0x99;
  StartRenderSystem(0);
  EXPECT_EQ(SoftwareScreenModeId, 0x20);
}

TEST_F(RenderSystemTest, SoftwareDisplayOpensAQuarnelWindow) {
  StartRenderSystem(0);
  initVideo(0);
  ASSERT_EQ(IsDisplayOpen(), 1);
  EXPECT_EQ(IsSoftwareRenderer(), 1);
  // The software entry is the head of the list, and the GL entry, if there is one, follows it.
  EXPECT_EQ(CurrentDescriptor, DisplayModeList());
  EXPECT_STREQ(WindowTitle(GameWindow()), "Quarnel");
  EXPECT_EQ(WindowInnerWidth(GameWindow()), 640);
  EXPECT_EQ(WindowInnerHeight(GameWindow()), 480);
  EXPECT_TRUE(WindowPointerHidden(GameWindow()));
  EXPECT_EQ(DisplayScaled, 0);
  // RGB565 packing: red starts at bit 11, and green keeps 6 of its 8 bits, a loss of 2.
  EXPECT_EQ(ScreenColourShifts.redShift, 11);
  EXPECT_EQ(ScreenColourShifts.greenLoss, 2);
}

TEST_F(RenderSystemTest, FullScreenOpensACustomScreenOrFallsBackToAWindow) {
  StartRenderSystem(0);
  initVideo(1);
  EXPECT_TRUE(WindowIsFullScreen(GameWindow()));
  EXPECT_STREQ(WindowTitle(GameWindow()), "");
  // The same request is made again on top of the open display, now with screens refused. It must
  // end in a titled window and not in an exception.
  SetPlatformFailure(PlatformCall::kScreen, true);
  initVideo(1);
  EXPECT_FALSE(WindowIsFullScreen(GameWindow()));
  EXPECT_STREQ(WindowTitle(GameWindow()), "Quarnel");
}

TEST_F(RenderSystemTest, GLFailuresFallBackToSoftwareForGood) {
  struct Case {
    PlatformCall call;
    const char* text;
  } cases[] = {{PlatformCall::kMiniGLLibrary, "Could not load minigl.library"},
               {PlatformCall::kMiniGLContext, "initVideo failed."}};
  for (const Case& c : cases) {
    ClearErrorText();
    ClearPlatformFailures();
    StartRenderSystem(1);
    // Set after the start, so the library opens normally at creation and the failure strikes
    // inside initVideo.
    SetPlatformFailure(c.call, true);
    initVideo(0);
    EXPECT_EQ(IsSoftwareRenderer(), 1);
    // The choice itself is rewritten, which is why the second initVideo below stays with software
    // although the failures are cleared.
    EXPECT_EQ(RendererChoice, 0);
    // Where the system has no GL at all (the dummy video driver) the library fails first.
    EXPECT_TRUE(Collected(c.text) || Collected("Could not load minigl.library")) << KernelErrorText;
    EXPECT_EQ(IsDisplayOpen(), 1);
    ClearPlatformFailures();
    ClearErrorText();
    initVideo(0);  // the GL path is not tried again
    EXPECT_EQ(IsSoftwareRenderer(), 1);
    EXPECT_EQ(KernelErrorText[0], '\0');
    ShutdownVideo();
  }
}

TEST_F(RenderSystemTest, NoWindowOnTheSoftwarePathIsFatal) {
  StartRenderSystem(0);
  // The software path has nothing further to fall back to, so initVideo throws, and the text set
  // here ends up in the error text.
  SetDisplayMissingText("No display here.");
  SetPlatformFailure(PlatformCall::kWindow, true);
  EXPECT_THROW(initVideo(0), Exception);
  EXPECT_TRUE(Collected("No display here."));
  EXPECT_EQ(IsDisplayOpen(), 0);
}

TEST_F(RenderSystemTest, LocksClearsAndTheDepthBuffer) {
  StartRenderSystem(0);
  initVideo(0);
  FrameBufferLock lock;
  int32_t pitch = 0;
  ASSERT_EQ(LockFrameBuffer(&lock, &pitch, 1, 0), 1);
  EXPECT_EQ(lock.pixels, FrameBuffer);
  // The pitch is in bytes: 640 pixels of 2 bytes.
  EXPECT_EQ(pitch, 1280);
  EXPECT_EQ(CurrentSurface.redMask, 0xF800u);
  // The colour is given as 0xRRGGBB. Here red becomes 31, green 32 and blue 8, packed as 0xFC08.
  ClearScreen(0xFF8040);
  EXPECT_EQ(FrameBuffer[0], uint16_t((0xFF >> 3) << 11 | (0x80 >> 2) << 5 | (0x40 >> 3)));
  EXPECT_EQ(FrameBuffer[640 * 480 - 1], FrameBuffer[0]);
  ASSERT_NE(DepthBuffer, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(DepthBuffer) % 32, 0u);
  // The clear value is the largest 16-bit depth, the far end.
  EXPECT_EQ(DepthBuffer[0], 0xFFFF);
  DepthBuffer[5] = 7;
  ClearDepth();
  EXPECT_EQ(DepthBuffer[5], 0xFFFF);
  uint16_t* before = DepthBuffer;
  ASSERT_EQ(LockDepthBuffer(&lock, &pitch), 1);
  EXPECT_EQ(DepthBuffer, before);  // same pitch and height: kept
  EXPECT_EQ(CurrentSurface.pixels, DepthBuffer);
  // Locking the depth buffer points CurrentSurface at it; depth has no colour channels, so the
  // mask is 0.
  EXPECT_EQ(CurrentSurface.redMask, 0u);
  // Takes the frame buffer lock into GlobalFrameLock, so CurrentSurface no longer matters here;
  // EndScene closes the pair.
  EXPECT_EQ(BeginScene(), 1);
  EXPECT_EQ(GlobalFrameLock.pixels, FrameBuffer);
  EndScene();
}

TEST_F(RenderSystemTest, SoftwarePresentWritesOncePerFrameAndWaitsOnlyWithVsync) {
  StartRenderSystem(0);
  initVideo(0);
  // Reset after initVideo, so that nothing done while opening the display is counted.
  ResetPresentationStats();
  VsyncSetting = 0;
  PresentFrame();
  EXPECT_EQ(GetPresentationStats().pixelArrayWrites, 1);
  EXPECT_EQ(GetPresentationStats().verticalBlankWaits, 0);
  EXPECT_EQ(GetPresentationStats().bitMapBlits, 0);
  // The counters add up over both presents, so the wait and the blit that go from 0 to 1 belong to
  // this one alone.
  VsyncSetting = 1;
  PresentFrame();
  EXPECT_EQ(GetPresentationStats().verticalBlankWaits, 1);
  EXPECT_EQ(GetPresentationStats().bitMapBlits, 1);
}

// After each present the window shows the frame just drawn, with and without vsync, copied
// without a GL renderer behind the window.
TEST_F(RenderSystemTest, SoftwarePresentShowsTheFrameBuffer) {
  StartRenderSystem(0);
  initVideo(0);
  uint32_t seed = 1;
  // Covers switching vsync on and off and two vsync presents in a row. The seed changes each time,
  // so a window that still shows the previous frame is noticed.
  for (int32_t vsync : {0, 1, 1, 0}) {
    VsyncSetting = vsync;
    FillFrameBuffer(seed++);
    PresentFrame();
    EXPECT_EQ(FirstDifferenceFromFrameBuffer(ShownPixels()), -1) << "vsync " << vsync;
  }
  EXPECT_FALSE(WindowSurfaceUsesRenderer(GameWindow()));
}

// The GL path shows what GL drew: here the frame buffer, drawn as a picture.
TEST_F(RenderSystemTest, GLPresentShowsWhatGLDrew) {
  // The mode matches the frame buffer, so pixels can be compared one to one; a larger mode would
  // scale the display.
  DisplayModeInfo modes[] = {{0x20, 640, 480, 16}};
  SetDisplayModesForTests(modes, 1);
  StartRenderSystem(1);
  initVideo(0);
  // Has to follow initVideo, which falls back to software where GL is not available; the checks
  // below hold for the GL path only.
  REQUIRE_GL_PATH();
  uint32_t seed = 7;
  for (int32_t vsync : {0, 1}) {
    VsyncSetting = vsync;
    FillFrameBuffer(seed++);
    ASSERT_EQ(BeginScene(), 1);
    DrawFrameBufferWithGL();
    EndScene();
    PresentFrame();
    EXPECT_EQ(FirstDifferenceFromFrameBuffer(ShownPixels()), -1) << "vsync " << vsync;
  }
}

TEST_F(RenderSystemTest, GLPresentSwapsAndWaitsOneMillisecondWithoutVsync) {
  StartRenderSystem(1);
  initVideo(0);
  REQUIRE_GL_PATH();
  EXPECT_EQ(RendererChoice, 1);
  EXPECT_EQ(CurrentDescriptor, DisplayModeList()->next);
  EXPECT_STREQ(WindowTitle(GameWindow()), "Quarnel");
  ResetPresentationStats();
  VsyncSetting = 0;
  ClearScreen(0);
  PresentFrame();
  EXPECT_EQ(GetPresentationStats().glSwaps, 1);
  EXPECT_EQ(GetPresentationStats().timerWaits, 1);
  EXPECT_EQ(GetPresentationStats().pixelArrayWrites, 0);
  // The wait for the vertical blank takes the place of the timer wait, so timerWaits stays at the
  // 1 from the first present.
  VsyncSetting = 1;
  PresentFrame();
  EXPECT_EQ(GetPresentationStats().verticalBlankWaits, 1);
  EXPECT_EQ(GetPresentationStats().timerWaits, 1);
  EXPECT_EQ(LimitedVideoMemory, 0);
}

TEST_F(RenderSystemTest, LargerGLModesScaleTheDisplayAndTheMouse) {
  DisplayModeInfo modes[] = {{0x20, 800, 600, 16}};
  SetDisplayModesForTests(modes, 1);
  StartRenderSystem(1);
  initVideo(0);
  REQUIRE_GL_PATH();
  EXPECT_EQ(DisplayScaled, 1);
  // The scale is 16.16 fixed point: 800 / 640 is 1.25, and 1.25 * 65536 is 81920. 600 / 480 gives
  // the same.
  EXPECT_EQ(DisplayScaleX, 81920);
  EXPECT_EQ(DisplayScaleY, 81920);
  EXPECT_EQ(DisplayMouseScale.width, 800);
  EXPECT_EQ(DisplayMouseScale.gameHeight, 480);
}

// A later 640x480 software display must not keep the larger GL display's mouse scale.
TEST_F(RenderSystemTest, SoftwareDisplayAfterALargerGLDisplayDropsTheMouseScale) {
  DisplayModeInfo modes[] = {{0x20, 800, 600, 16}};
  SetDisplayModesForTests(modes, 1);
  StartRenderSystem(1);
  initVideo(0);
  REQUIRE_GL_PATH();
  ASSERT_EQ(DisplayMouseScale.width, 800);
  // There is no ShutdownVideo in between, so initVideo itself has to drop the old scale.
  RendererChoice = 0;
  initVideo(0);
  ASSERT_EQ(IsSoftwareRenderer(), 1);
  EXPECT_EQ(DisplayScaled, 0);
  EXPECT_EQ(DisplayMouseScale.width, 0);
  IntuiMessage move = {};
  move.messageClass = IDCMP_MOUSEMOVE;
  // A leftover 800x600 scale would turn 600 into 480 and 400 into 320.
  move.mouseX = 600;
  move.mouseY = 400;
  InitInputTimer(16, 0.0);
  PushWindowMessage(move);
  ASSERT_EQ(PollInputFrame(), 1);
  ASSERT_EQ(PollInputFrame(), 0);
  EXPECT_EQ(MouseX, 600);
  EXPECT_EQ(MouseY, 400);
}

TEST_F(RenderSystemTest, PresentWithoutAWindowDoesNothing) {
  // Without initVideo there is a render system but no window.
  StartRenderSystem(0);
  ResetPresentationStats();
  PresentFrame();
  EXPECT_EQ(IsDisplayOpen(), 0);
  EXPECT_EQ(GetPresentationStats().pixelArrayWrites, 0);
}

TEST_F(RenderSystemTest, ShutdownWritesTheDisplaySettingsAndRestoresThePointer) {
  StartRenderSystem(0);
  initVideo(0);
  // Changed after the display opened: shutdown must save the values as they are now, not as they
  // were at the start.
  FullScreenFlag = 1;
  VsyncSetting = 1;
  Window* window = GameWindow();
  ASSERT_NE(window, nullptr);
  CallMessageProcsReverse(MSG_SHUTDOWN, 0);
  EXPECT_EQ(written["fullscreen"], 1u);
  EXPECT_EQ(written["vsync"], 1u);
  EXPECT_EQ(IsDisplayOpen(), 0);
  EXPECT_EQ(FrameBuffer, nullptr);
  EXPECT_EQ(DepthBuffer, nullptr);
  EXPECT_EQ(DepthBufferPitch, 0);
}

// Cases that run in one process start from program start: whatever a case left open is closed
// and what the render system made is given back.
TEST_F(RenderSystemTest, ResetClosesTheDisplayAndForgetsWhatTheRenderSystemMade) {
  for (int32_t choice : {0, 1}) {
    DisplayModeInfo modes[] = {{0x20, 800, 600, 16}};
    SetDisplayModesForTests(modes, 1);
    // The reset at the end of the previous round dropped the writer, so SetUp alone is not enough.
    SetDisplayConfigWriter(RecordConfig);
    StartRenderSystem(choice);
    initVideo(0);
    if (choice == 1) {
      REQUIRE_GL_PATH();
      // Makes sure GL has moved these off their starting values; otherwise the same checks after
      // the reset would prove nothing.
      ASSERT_EQ(LimitedVideoMemory, 0);
      ASSERT_EQ(DisplayScaled, 1);
    }
    // Gamma, lock hook and message are all moved off their defaults here, and each is checked
    // again after the reset.
    SetGamma(2.0f);
    SetSurfaceLockHook(CountLocks);
    SetDisplayMissingText("No display here.");
    ResetAllSubsystemState();
    EXPECT_EQ(IsDisplayOpen(), 0);
    EXPECT_EQ(GameWindow(), nullptr);
    EXPECT_EQ(IsSoftwareRenderer(), 0);
    EXPECT_EQ(DisplayModeList(), nullptr);
    EXPECT_EQ(CurrentDescriptor, nullptr);
    EXPECT_EQ(FrameBuffer, nullptr);
    EXPECT_EQ(DepthImageBuffer, nullptr);
    EXPECT_EQ(DepthBuffer, nullptr);
    EXPECT_EQ(DepthBufferPitch, 0);
    EXPECT_EQ(CurrentSurface.pixels, nullptr);
    EXPECT_EQ(ScreenColourShifts.redShift, 0);
    EXPECT_EQ(HardwareCompositing, 1);
    EXPECT_EQ(LimitedVideoMemory, 1);
    EXPECT_EQ(DisplayScaled, 0);
    EXPECT_EQ(DisplayScaleX, 0);
    EXPECT_EQ(DisplayMouseScale.width, 0);
    EXPECT_FLOAT_EQ(GetGamma(), 1.0f);
    // The count falls to 0 only if every library opened on the way was closed again.
    EXPECT_EQ(OpenLibraryCount(), 0) << "choice " << choice;
    FrameBufferLock lock;
    int32_t pitch = 0;
    // Zeroed after the reset, so a hook that survived would show up as 1 after the lock below.
    lockHookCalls = 0;
    LockFrameBuffer(&lock, &pitch, 1, 0);
    EXPECT_EQ(lockHookCalls, 0);
    // Shutting down would fill this again if RecordConfig were still installed.
    written.clear();
    StartRenderSystem(0);
    initVideo(0);
    ShutdownVideo();
    EXPECT_TRUE(written.empty());  // the program installs its writer again after a reset
    // Failing the window brings out the message for a missing display, which must be the default
    // again and not the one set above.
    SetPlatformFailure(PlatformCall::kWindow, true);
    EXPECT_THROW(initVideo(0), Exception);
    EXPECT_TRUE(Collected("DirectX not detected. Run install program."));
    ResetAllSubsystemState();
  }
}

// The screen canvas starts as Kanwa::Reset leaves a canvas (mask glyphs, colour tags), at
// program start and after a reset.
TEST_F(RenderSystemTest, TheScreenCanvasStartsFromACanvasReset) {
  StartRenderSystem(0);
  initVideo(0);
  // The first pass checks the canvas of a fresh start and then spoils three of its fields. The
  // second shows that a reset and a new start bring the values back.
  for (int pass = 0; pass < 2; ++pass) {
    FrameBufferLock lock;
    int32_t pitch = 0;
    // The canvas is read after a lock, and its pixels are then those of the frame buffer.
    LockFrameBuffer(&lock, &pitch, 1, 0);
    Kanwa* canvas = GetScreenCanvas();
    EXPECT_EQ(canvas->glyphMode, 1) << "pass " << pass;
    EXPECT_EQ(canvas->tagSwitch, 1);
    EXPECT_EQ(canvas->charSpacing, 0);
    EXPECT_EQ(canvas->font, BuiltinFont());
    EXPECT_EQ(canvas->pixels, reinterpret_cast<uint8_t*>(FrameBuffer));
    EXPECT_EQ(canvas->width, 640);
    canvas->glyphMode = 0;
    canvas->tagSwitch = 2;
    canvas->charSpacing = 3;
    ResetAllSubsystemState();
    StartRenderSystem(0);
    initVideo(0);
  }
}

TEST(Gamma, StoredWithALowerBound) {
  // 0.05 lies below the bound and comes back as 0.1, while 1.5 is kept as it is.
  SetGamma(0.05f);
  EXPECT_FLOAT_EQ(GetGamma(), 0.1f);
  SetGamma(1.5f);
  EXPECT_FLOAT_EQ(GetGamma(), 1.5f);
}

}  // namespace

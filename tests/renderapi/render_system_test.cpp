#include "renderapi/render_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/rdzen/log.h"
#include "core/rdzen/message_procs.h"
#include "core/startup_globals.h"
#include "platform/fail_on_demand.h"
#include "platform/intuition.h"
#include "platform/picasso96.h"
#include "platform/presentation_stats.h"
#include "renderapi/render_amiga/display.h"

namespace {

std::map<std::string, uint32_t> written;
void RecordConfig(const char* key, uint32_t value) { written[key] = value; }

class RenderSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    FullScreenFlag = 0;
    SetDisplayConfigWriter(RecordConfig);
  }
  void StartRenderSystem(int32_t choice) {
    RendererChoice = choice;
    ChooseScreenModes();
    CreateRenderSystem();
  }
  void TearDown() override { CallMessageProcsReverse(MSG_SHUTDOWN, 0); }
  static bool Collected(const char* text) { return strstr(KernelErrorText, text) != nullptr; }
};

TEST_F(RenderSystemTest, TwoDescriptorsLinkedWhileTheGLLibraryIsOpen) {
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
  EXPECT_EQ(CurrentDescriptor, nullptr);
}

TEST_F(RenderSystemTest, NoGLLibraryLeavesOneDescriptor) {
  SetPlatformFailure(PlatformCall::kMiniGLLibrary, true);
  StartRenderSystem(1);
  EXPECT_EQ(DisplayModeList()->next, nullptr);
  EXPECT_TRUE(Collected("Could not load minigl.library"));
}

TEST_F(RenderSystemTest, ScreenModesAreValidatedOrReplaced) {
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
    static const DisplayModeInfo none = {};
    SetDisplayModesForTests(c.modes.empty() ? &none : c.modes.data(), int32_t(c.modes.size()));
    HardwareScreenModeId = c.hardwareId;
    SoftwareScreenModeId = -1;
    RendererChoice = 1;
    ChooseScreenModes();
    EXPECT_EQ(HardwareScreenModeId, c.expected);
  }
  EXPECT_EQ(IsScreenModeUsable(0), 0);
  EXPECT_EQ(IsScreenModeUsable(0xFFFFFFFF), 0);
}

TEST_F(RenderSystemTest, SoftwareModeIdFallsBackToTheBestMode) {
  DisplayModeInfo modes[] = {{0x10, 1920, 1080, 16}, {0x20, 640, 480, 16}};
  SetDisplayModesForTests(modes, 2);
  SoftwareScreenModeId = 0x99;
  StartRenderSystem(0);
  EXPECT_EQ(SoftwareScreenModeId, 0x20);
}

TEST_F(RenderSystemTest, SoftwareDisplayOpensAQuarnelWindow) {
  StartRenderSystem(0);
  initVideo(0);
  ASSERT_EQ(IsDisplayOpen(), 1);
  EXPECT_EQ(IsSoftwareRenderer(), 1);
  EXPECT_EQ(CurrentDescriptor, DisplayModeList());
  EXPECT_STREQ(WindowTitle(GameWindow()), "Quarnel");
  EXPECT_EQ(WindowInnerWidth(GameWindow()), 640);
  EXPECT_EQ(WindowInnerHeight(GameWindow()), 480);
  EXPECT_TRUE(WindowPointerHidden(GameWindow()));
  EXPECT_EQ(DisplayScaled, 0);
  EXPECT_EQ(ScreenColourShifts.redShift, 11);
  EXPECT_EQ(ScreenColourShifts.greenLoss, 2);
}

TEST_F(RenderSystemTest, FullScreenOpensACustomScreenOrFallsBackToAWindow) {
  StartRenderSystem(0);
  initVideo(1);
  EXPECT_TRUE(WindowIsFullScreen(GameWindow()));
  EXPECT_STREQ(WindowTitle(GameWindow()), "");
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
    SetPlatformFailure(c.call, true);
    initVideo(0);
    EXPECT_EQ(IsSoftwareRenderer(), 1);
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
  EXPECT_EQ(pitch, 1280);
  EXPECT_EQ(CurrentSurface.redMask, 0xF800u);
  ClearScreen(0xFF8040);
  EXPECT_EQ(FrameBuffer[0], uint16_t((0xFF >> 3) << 11 | (0x80 >> 2) << 5 | (0x40 >> 3)));
  EXPECT_EQ(FrameBuffer[640 * 480 - 1], FrameBuffer[0]);
  ASSERT_NE(DepthBuffer, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(DepthBuffer) % 32, 0u);
  EXPECT_EQ(DepthBuffer[0], 0xFFFF);
  DepthBuffer[5] = 7;
  ClearDepth();
  EXPECT_EQ(DepthBuffer[5], 0xFFFF);
  uint16_t* before = DepthBuffer;
  ASSERT_EQ(LockDepthBuffer(&lock, &pitch), 1);
  EXPECT_EQ(DepthBuffer, before);  // same pitch and height: kept
  EXPECT_EQ(CurrentSurface.pixels, DepthBuffer);
  EXPECT_EQ(CurrentSurface.redMask, 0u);
  EXPECT_EQ(BeginScene(), 1);
  EXPECT_EQ(GlobalFrameLock.pixels, FrameBuffer);
  EndScene();
}

TEST_F(RenderSystemTest, SoftwarePresentWritesOncePerFrameAndWaitsOnlyWithVsync) {
  StartRenderSystem(0);
  initVideo(0);
  ResetPresentationStats();
  VsyncSetting = 0;
  PresentFrame();
  EXPECT_EQ(GetPresentationStats().pixelArrayWrites, 1);
  EXPECT_EQ(GetPresentationStats().verticalBlankWaits, 0);
  EXPECT_EQ(GetPresentationStats().bitMapBlits, 0);
  VsyncSetting = 1;
  PresentFrame();
  EXPECT_EQ(GetPresentationStats().verticalBlankWaits, 1);
  EXPECT_EQ(GetPresentationStats().bitMapBlits, 1);
}

TEST_F(RenderSystemTest, GLPresentSwapsAndWaitsOneMillisecondWithoutVsync) {
  StartRenderSystem(1);
  initVideo(0);
  if (IsSoftwareRenderer()) GTEST_SKIP() << "no GL here: " << KernelErrorText;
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
  if (IsSoftwareRenderer()) GTEST_SKIP() << "no GL here: " << KernelErrorText;
  EXPECT_EQ(DisplayScaled, 1);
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
  if (IsSoftwareRenderer()) GTEST_SKIP() << "no GL here: " << KernelErrorText;
  ASSERT_EQ(DisplayMouseScale.width, 800);
  RendererChoice = 0;
  initVideo(0);
  ASSERT_EQ(IsSoftwareRenderer(), 1);
  EXPECT_EQ(DisplayScaled, 0);
  EXPECT_EQ(DisplayMouseScale.width, 0);
  IntuiMessage move = {};
  move.messageClass = IDCMP_MOUSEMOVE;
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
  StartRenderSystem(0);
  ResetPresentationStats();
  PresentFrame();
  EXPECT_EQ(IsDisplayOpen(), 0);
  EXPECT_EQ(GetPresentationStats().pixelArrayWrites, 0);
}

TEST_F(RenderSystemTest, ShutdownWritesTheDisplaySettingsAndRestoresThePointer) {
  StartRenderSystem(0);
  initVideo(0);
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

TEST(Gamma, StoredWithALowerBound) {
  SetGamma(0.05f);
  EXPECT_FLOAT_EQ(GetGamma(), 0.1f);
  SetGamma(1.5f);
  EXPECT_FLOAT_EQ(GetGamma(), 1.5f);
}

}  // namespace

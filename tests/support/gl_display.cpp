/*
 * Opens a display on the software renderer or GL and reads its picture back as 16-bit pixels,
 * branching on the renderer where the two paths differ. The window settings and the offered mode
 * have to be in place before OpenDisplay, and the frame and depth helpers need the display it
 * opens. DisplayTest wraps this for one case, from fresh render states to the shutdown procedures.
 */
#include "tests/support/gl_display.h"

#include <cstdlib>
#include <cstring>

#include "core/rdzen/log.h"
#include "core/rdzen/message_procs.h"
#include "core/startup_globals.h"
#include "platform/intuition.h"
#include "platform/picasso96.h"
#include "platform/screen_readback.h"
#include "renderapi/background_depth.h"
#include "renderapi/compositor.h"
#include "renderapi/render_state.h"
#include "renderapi/render_system.h"
#include "renderapi/renderer_switch.h"

bool GLPathStarted() { return IsDisplayOpen() && !IsSoftwareRenderer(); }

bool NoGLAllowed() {
  const char* allow = getenv("QUARNEL_ALLOW_NO_GL");
  return allow != nullptr && strcmp(allow, "1") == 0;
}

std::string GLFailure() { return KernelErrorText; }

void UseTestWindow() {
  // The last argument, 0, keeps a driver that the environment already names.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  FullScreenFlag = 0;
}

void OfferOneDisplayMode(int32_t width, int32_t height) {
  const DisplayModeInfo modes[] = {{0x20, width, height, 16}};
  SetDisplayModesForTests(modes, 1);
}

void OpenDisplay(int32_t renderer) {
  RendererChoice = renderer;
  ChooseScreenModes();
  CreateRenderSystem();
  initVideo(0);
}

std::vector<uint16_t> ShownFrame() {
  std::vector<uint16_t> pixels(size_t(kScreenWidth) * kScreenHeight);
  if (IsSoftwareRenderer())
    memcpy(pixels.data(), FrameBuffer, pixels.size() * 2);
  else
    GrabScreen(pixels.data());
  return pixels;
}

std::vector<uint16_t> PresentedFrame() {
  std::vector<uint16_t> pixels(size_t(kScreenWidth) * kScreenHeight);
  if (IsSoftwareRenderer()) {
    memcpy(pixels.data(), FrameBuffer, pixels.size() * 2);
  } else {
    // The picture has to reach the window before it can be read back from there.
    PresentFrame();
    EXPECT_TRUE(ReadShownPixels(GameWindow(), pixels.data(), kScreenWidth, kScreenHeight));
  }
  return pixels;
}

void LoadTestBackgroundDepth(const std::vector<uint16_t>& depth, const DepthRowSpan* spans) {
  if (!IsSoftwareRenderer()) {
    for (int32_t y = 0; y < kScreenHeight; ++y)
      memcpy(DepthImageBuffer + size_t(kScreenHeight - 1 - y) * kScreenWidth,
             &depth[size_t(y) * kScreenWidth], kScreenWidth * 2);
    SetLevelRowSpans(spans);
    RaiseBackgroundDepthLimit(1.0f);  // as if the last frame drew that deep
    ResetDepthLineRebuild();
    LoadBackgroundDepth();
    return;
  }
  // DepthBufferPitch counts bytes, so each row is found from a byte pointer and only its 1280
  // bytes of picture are written.
  for (int32_t y = 0; y < kScreenHeight; ++y)
    memcpy(reinterpret_cast<uint8_t*>(DepthBuffer) + size_t(y) * DepthBufferPitch,
           &depth[size_t(y) * kScreenWidth], kScreenWidth * 2);
}

void DisplayTest::SetUp() {
  UseTestWindow();
  // States cached by an earlier case could otherwise be taken for those of the new display.
  RenderStates = RenderStateCache{};
}

void DisplayTest::TearDown() { CallMessageProcsReverse(MSG_SHUTDOWN, 0); }

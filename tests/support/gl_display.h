// Displays opened for the tests that draw the way the game does: the software renderer or GL
// (on Mesa through SDL's offscreen driver), in a window.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

struct DepthRowSpan;

// CI has Mesa, so a GL path that does not start is a failure there. Only a machine without GL
// may skip these cases, by setting QUARNEL_ALLOW_NO_GL=1.
#define REQUIRE_GL_PATH()                                               \
  do {                                                                  \
    if (!GLPathStarted()) {                                             \
      if (NoGLAllowed()) GTEST_SKIP() << "no GL here: " << GLFailure(); \
      FAIL() << "the GL path did not start: " << GLFailure();           \
    }                                                                   \
  } while (0)

// The display is open and on GL.
bool GLPathStarted();
bool NoGLAllowed();
// Why the display is not on GL, as the render system reported it.
std::string GLFailure();

// SDL's offscreen driver (unless the environment names another) and a window, not the full
// screen: what every display test sets before it opens one.
void UseTestWindow();
// The display's only mode: width x height in 16 bits.
void OfferOneDisplayMode(int32_t width = 640, int32_t height = 480);
// Opens the display on renderer 0 (software) or 1 (GL) as the game starts it.
void OpenDisplay(int32_t renderer);
// The 640x480 frame as the path shows it: the frame buffer (software) or GL's picture.
std::vector<uint16_t> ShownFrame();
// The 640x480 frame just drawn as the window shows it: the frame buffer on the software path; on
// GL, presented and read back from the window (a failed read fails the test).
std::vector<uint16_t> PresentedFrame();
// Puts a 640x480 background depth picture (raw depth words, rows top-down) into the path's depth
// surface as a level's background leaves it: GL's depth image (bottom-up, its lines drawn
// within `spans`) or the software rasteriser's z-buffer.
void LoadTestBackgroundDepth(const std::vector<uint16_t>& depth, const DepthRowSpan* spans);

// A test window with fresh render states, shut down after each case.
class DisplayTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // renderer 0 software, 1 GL; a second call re-initialises the video as a mode change does.
  static void Start(int32_t renderer) { OpenDisplay(renderer); }
  static std::vector<uint16_t> Shown() { return ShownFrame(); }
};

// A display opened for the tests that draw the way the game does: the software renderer or GL
// (on Mesa through SDL's offscreen driver), shut down after each case.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// CI has Mesa, so a GL path that does not start is a failure there. Only a machine without GL
// may skip these cases, by setting QUARNEL_ALLOW_NO_GL=1.
#define REQUIRE_GL_PATH()                                     \
  do {                                                        \
    if (!GLPathStarted()) {                                   \
      if (NoGLAllowed()) GTEST_SKIP() << "no GL here";        \
      FAIL() << "the GL path did not start: " << GLFailure(); \
    }                                                         \
  } while (0)

bool GLPathStarted();
bool NoGLAllowed();
std::string GLFailure();

class DisplayTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // renderer 0 software, 1 GL; a second call re-initialises the video as a mode change does.
  static void Start(int32_t renderer);
  // The 640x480 frame as the path shows it: the frame buffer (software) or GL's picture.
  static std::vector<uint16_t> Shown();
};

// Writes test-pictures/NAME.bmp in the build folder (640x480 RGB565 unless sized otherwise).
void WriteTestPicture(const std::string& name, const std::vector<uint16_t>& pixels,
                      int32_t width = 640, int32_t height = 480);

// Screen transitions: grey and tint levels, captures by kind, fills, mixes and the steps of a
// fade, on the software frame buffer and on GL (captures read GL's picture, mixes are shown).
#include "main/bitmapengine/screen_transitions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/gr2d/kanwa/pixel_format.h"
#include "core/rdzen/message_procs.h"
#include "core/rdzen/sterta.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "renderapi/render_amiga/gl_loader.h"
#include "renderapi/render_system.h"
#include "tests/support/gl_display.h"
#include "tests/support/test_pictures.h"

namespace {

constexpr size_t kPixels = size_t(kScreenFxPixels);

void PrepareScreenFormat() {
  SetScreenColourShifts();
  ScreenPixelFormat.SetLayout(2, 11, 5, 5, 6, 0, 5);
}

// Every pixel different from its neighbours, so a wrong row, column or channel shows.
std::vector<uint16_t> Noise(uint32_t seed) {
  std::vector<uint16_t> pixels(kPixels);
  for (uint16_t& p : pixels) {
    seed = seed * 1664525u + 1013904223u;
    p = uint16_t(seed >> 16);
  }
  return pixels;
}

std::vector<uint16_t> Picture(int32_t n) {
  const uint16_t* p = ScreenFxPicture(n);
  return p != nullptr ? std::vector<uint16_t>(p, p + kPixels) : std::vector<uint16_t>();
}

TEST(ScreenTransitionSpans, GreyAndTintLevels) {
  PrepareScreenFormat();
  struct Case {
    uint16_t pixel, grey, tint;
  } cases[] = {{0xFFFF, 0xFFDF, 0xF800},
               {0x07E0, 0x4A49, 0x4800},
               {0xF800, 0x9492, 0x9000},
               {0x001F, 0x18C3, 0x1800},
               {0x0000, 0x0000, 0x0000}};
  for (const Case& c : cases) {
    uint16_t grey = 0, tint = 0;
    GreySpan16(&grey, &c.pixel, 1);
    TintSpan16(&tint, &c.pixel, 1);
    EXPECT_EQ(grey, c.grey) << std::hex << c.pixel;
    EXPECT_EQ(tint, c.tint) << std::hex << c.pixel;
  }
}

TEST(ScreenTransitionSpans, MixesWeighTheFirstPictureByTheFactor) {
  PrepareScreenFormat();
  const uint16_t white[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, black[4] = {};
  struct Case {
    int32_t factor;
    uint16_t expected;
  } cases[] = {{256, 0xFFFF}, {0, 0x0000}, {128, 0x7BEF}, {64, 0x39E7}, {300, 0xFFFF}, {-5, 0}};
  for (const Case& c : cases) {
    uint16_t out[3] = {1, 1, 1};
    BlendSpan16(out, white, black, 3, c.factor);
    EXPECT_EQ(out[0], c.expected) << c.factor;
    EXPECT_EQ(out[1], c.expected) << c.factor;
    EXPECT_EQ(out[2], 1) << "two pixels at a time: an odd last one stays";
  }
}

class ScreenTransitions : public DisplayTest {};

TEST_F(ScreenTransitions, NothingHappensBeforeTheBuffersExist) {
  Start(0);
  const std::vector<uint16_t> frame = Noise(1);
  memcpy(FrameBuffer, frame.data(), kPixels * 2);
  CaptureScreen();
  CaptureScreenGrey(0);
  CaptureScreenTinted(1);
  FillScreenFxBuffer(0, 0);
  BlendScreenFxToScreen(0, 0);
  EXPECT_EQ(ScreenFxPicture(0), nullptr);
  EXPECT_EQ(memcmp(FrameBuffer, frame.data(), kPixels * 2), 0);
}

TEST_F(ScreenTransitions, ACaptureMixedAtFullWeightGivesTheFrameBack) {
  Start(0);
  AllocScreenFxBuffers();
  const std::vector<uint16_t> frame = Noise(2);
  memcpy(FrameBuffer, frame.data(), kPixels * 2);
  CaptureScreen();
  EXPECT_EQ(Picture(0), frame);
  memset(FrameBuffer, 0x55, kPixels * 2);
  BlendScreenFxToScreen(0, 256);
  EXPECT_EQ(Shown(), frame);
  FillScreenFxBuffer(1, 0);
  BlendScreenFxToScreen(0, 0);
  EXPECT_EQ(Shown(), std::vector<uint16_t>(kPixels, 0));
}

// Which pictures each kind fills: the frame, its grey or tinted version, or nothing.
TEST_F(ScreenTransitions, CapturesFillThePicturesOfTheirKind) {
  Start(0);
  AllocScreenFxBuffers();
  const std::vector<uint16_t> frame = Noise(3);
  std::vector<uint16_t> grey(kPixels), tint(kPixels);
  GreySpan16(grey.data(), frame.data(), int32_t(kPixels));
  TintSpan16(tint.data(), frame.data(), int32_t(kPixels));
  const std::vector<uint16_t> marker(kPixels, 0x0BAD);
  struct Case {
    bool tinted;
    int32_t kind;
    const std::vector<uint16_t>* expected[4];  // null: left as it was
  } cases[] = {
      {false, 0, {&frame, &grey, nullptr, nullptr}},
      {false, 1, {nullptr, nullptr, &grey, &frame}},
      {false, 2, {nullptr, nullptr, &frame, nullptr}},
      {false, 3, {nullptr, nullptr, nullptr, nullptr}},
      {false, -1, {nullptr, nullptr, nullptr, nullptr}},
      {true, 0, {&frame, &tint, nullptr, nullptr}},
      {true, 1, {nullptr, nullptr, &tint, &frame}},
      {true, 2, {nullptr, nullptr, &frame, nullptr}},
      {true, 7, {nullptr, nullptr, nullptr, nullptr}},
  };
  for (const Case& c : cases) {
    for (int32_t n = 0; n < 4; ++n) FillScreenFxBuffer(n, 0x0BAD);
    memcpy(FrameBuffer, frame.data(), kPixels * 2);
    if (c.tinted)
      CaptureScreenTinted(c.kind);
    else
      CaptureScreenGrey(c.kind);
    for (int32_t n = 0; n < 4; ++n) {
      const std::vector<uint16_t>& want = c.expected[n] != nullptr ? *c.expected[n] : marker;
      EXPECT_EQ(Picture(n), want) << (c.tinted ? "tinted" : "grey") << " kind " << c.kind
                                  << " picture " << n;
    }
    EXPECT_EQ(memcmp(FrameBuffer, frame.data(), kPixels * 2), 0) << "captures leave the frame";
  }
}

TEST_F(ScreenTransitions, FillsAndMixesPickTheirPictures) {
  Start(0);
  AllocScreenFxBuffers();
  FillScreenFxBuffer(0, 0x0001);
  FillScreenFxBuffer(1, 0x0002);
  FillScreenFxBuffer(2, -1);  // white
  FillScreenFxBuffer(3, 0x0004);
  FillScreenFxBuffer(4, 0x0BAD);
  FillScreenFxBuffer(-1, 0x0BAD);
  EXPECT_EQ(Picture(2), std::vector<uint16_t>(kPixels, 0xFFFF));
  struct Case {
    int32_t kind;
    uint16_t first, second;  // at factor 256 and at factor 0
  } cases[] = {{0, 1, 2}, {1, 2, 0xFFFF}, {2, 0xFFFF, 4}, {3, 1, 2}, {-2, 1, 2}};
  for (const Case& c : cases) {
    BlendScreenFxToScreen(c.kind, 256);
    EXPECT_EQ(FrameBuffer[1234], c.first) << c.kind;
    BlendScreenFxToScreen(c.kind, 0);
    EXPECT_EQ(FrameBuffer[1234], c.second) << c.kind;
  }
}

// The level's grey fade-out: capture with the grey version, then over five ticks weigh the
// colour picture by ticks left x 256 / 5; every step moves from pure green towards its grey
// (red and blue rise, green falls), ending on the grey picture.
TEST_F(ScreenTransitions, AGreyFadeOutStepsFromColourToGrey) {
  Start(0);
  AllocScreenFxBuffers();
  for (size_t i = 0; i < kPixels; ++i) FrameBuffer[i] = 0x07E0;
  CaptureScreenGrey(0);
  std::vector<uint16_t> steps;
  for (int32_t ticksLeft = 5; ticksLeft >= 0; --ticksLeft) {
    BlendScreenFxToScreen(0, ticksLeft * 256 / 5);
    steps.push_back(FrameBuffer[kPixels / 2]);
    EXPECT_EQ(Shown(), std::vector<uint16_t>(kPixels, steps.back())) << ticksLeft;
  }
  EXPECT_EQ(steps.front(), 0x07E0);
  EXPECT_EQ(steps.back(), 0x4A49);
  for (size_t i = 1; i < steps.size(); ++i) {
    EXPECT_GE(steps[i] >> 11, steps[i - 1] >> 11) << i;
    EXPECT_LT((steps[i] >> 5) & 63, (steps[i - 1] >> 5) & 63) << i;
    EXPECT_GE(steps[i] & 31, steps[i - 1] & 31) << i;
  }
}

TEST_F(ScreenTransitions, ASecondAllocationReplacesTheFirstAndExitFreesThem) {
  Start(0);
  const int64_t before = Sterta::aktlb;
  AllocScreenFxBuffers();
  AllocScreenFxBuffers();
  EXPECT_EQ(Sterta::aktlb, before + 1);
  uint16_t* picture = ScreenFxPicture(0);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(picture) % 32, 0u);
  EXPECT_EQ(ScreenFxPicture(3), picture + 3 * kPixels);
  FreeScreenFxBuffers();
  EXPECT_EQ(Sterta::aktlb, before);
  FreeScreenFxBuffers();
  AllocScreenFxBuffers();
  CallMessageProcsReverse(MSG_SHUTDOWN, 0);
  EXPECT_EQ(ScreenFxPicture(0), nullptr);
}

// On GL the capture reads what GL drew, not the frame buffer in memory, and a mix is drawn
// over the GL frame.
TEST_F(ScreenTransitions, OnGLCapturesReadGLsPictureAndMixesAreShown) {
  Start(1);
  REQUIRE_GL_PATH();
  AllocScreenFxBuffers();
  BeginScene();
  GLFunctionTable.glClearColor(0.0f, 1.0f, 0.0f, 1.0f);  // green
  GLFunctionTable.glClear(0x4000);
  memset(FrameBuffer, 0x00, kPixels * 2);  // what the 2D layers hold: black
  CaptureScreen();
  EXPECT_EQ(Picture(0), std::vector<uint16_t>(kPixels, 0x07E0));
  FillScreenFxBuffer(1, 0xF800);
  GLFunctionTable.glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  GLFunctionTable.glClear(0x4000);
  BlendScreenFxToScreen(0, 0);
  const std::vector<uint16_t> shown = Shown();
  WriteTestPicture("ScreenTransitions_gl_mix", shown);
  EXPECT_EQ(shown, std::vector<uint16_t>(kPixels, 0xF800));
  // The mix covers the screen whatever the zoom, which it leaves as it was.
  TheBitmapEngine.SetZoom(0, 2.0f);
  BlendScreenFxToScreen(0, 256);
  EXPECT_EQ(Shown(), std::vector<uint16_t>(kPixels, 0x07E0));
  EXPECT_EQ(TheBitmapEngine.zoom, 2.0f);
  PresentFrame();
}

}  // namespace

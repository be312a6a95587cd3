// 24-bit pictures in off-screen bitmaps: writes and fills clipped to the bitmap, and blits into
// a software window and a GL window (as a texture), exact to the byte, with the GL state left as
// it was found; and the two kinds of close message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/graphics.h"
#include "platform/input_events.h"
#include "platform/intuition.h"
#include "platform/minigl_context.h"
#include "platform/minigl_procs.h"
#include "platform/picasso96.h"
#include "platform/screen_readback.h"

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;

// Every byte differs from its neighbours, so a wrong pitch, offset or channel order shows.
std::vector<uint8_t> Pattern(int32_t width, int32_t height, uint32_t seed) {
  std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
  uint32_t state = seed;
  for (uint8_t& byte : rgb) {
    state = state * 1664525u + 1013904223u;
    byte = uint8_t(state >> 24);
  }
  return rgb;
}

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

Rgb At(const std::vector<uint8_t>& rgb, int32_t width, int32_t x, int32_t y) {
  const uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
  return {p[0], p[1], p[2]};
}

// The picture the steps of DrawPicture make: the pattern written at (-10, -20) with a filled
// rectangle over it, black elsewhere.
std::vector<uint8_t> PictureOf(const std::vector<uint8_t>& part) {
  std::vector<uint8_t> picture(size_t(kWidth) * kHeight * 3, 0);
  for (int32_t y = 0; y < 200; ++y)
    for (int32_t x = 0; x < 300; ++x) {
      const int32_t px = x - 10, py = y - 20;
      if (px < 0 || py < 0) continue;
      memcpy(&picture[(size_t(py) * kWidth + px) * 3], &part[(size_t(y) * 300 + x) * 3], 3);
    }
  for (int32_t y = 50; y < 60; ++y)
    for (int32_t x = 5; x < 25; ++x) {
      uint8_t* p = &picture[(size_t(y) * kWidth + x) * 3];
      p[0] = 0x12, p[1] = 0x34, p[2] = 0x56;
    }
  return picture;
}

// What a window shows of the picture blitted at (100, -30): black where it does not reach.
std::vector<uint8_t> Expected(const std::vector<uint8_t>& part) {
  const std::vector<uint8_t> picture = PictureOf(part);
  std::vector<uint8_t> shown(picture.size(), 0);
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) {
      const int32_t px = x - 100, py = y + 30;
      if (px < 0 || py >= kHeight) continue;
      memcpy(&shown[(size_t(y) * kWidth + x) * 3], &picture[(size_t(py) * kWidth + px) * 3], 3);
    }
  return shown;
}

BitMap* DrawPicture(const std::vector<uint8_t>& part) {
  BitMap* picture = p96AllocBitMap(kWidth, kHeight, 24, 0, nullptr, RGBFB_R8G8B8);
  p96WriteRGBPixelArrayToBitMap(part.data(), 300 * 3, picture, -10, -20, 300, 200);
  p96RectFill(picture, 5, 50, 20, 10, 0xFF123456);
  return picture;
}

TEST(RgbPicture, BlitsIntoASoftwareWindowExactly) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowSpec request;
  request.title = "rgb";
  Window* window = OpenWindowTags(request);
  ASSERT_NE(window, nullptr);
  const std::vector<uint8_t> part = Pattern(300, 200, 1);
  BitMap* picture = DrawPicture(part);
  BltBitMapRastPort(picture, 0, 0, window, 100, -30, kWidth, kHeight);
  std::vector<uint8_t> shown(size_t(kWidth) * kHeight * 3);
  ASSERT_TRUE(ReadShownRgb(window, shown.data(), kWidth, kHeight));
  EXPECT_TRUE(shown == Expected(part));
  // Scaled by 2 from (10, 10): each picture pixel covers 2 x 2, over what was shown before.
  BltBitMapScaled(picture, window, 10, 10, 2 << 16);
  ASSERT_TRUE(ReadShownRgb(window, shown.data(), kWidth, kHeight));
  const std::vector<uint8_t> before = Expected(part), source = PictureOf(part);
  int32_t wrong = 0;
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) {
      const bool scaled = x >= 10 && y >= 10;
      const Rgb expected =
          scaled ? At(source, kWidth, (x - 10) / 2, (y - 10) / 2) : At(before, kWidth, x, y);
      wrong += !(At(shown, kWidth, x, y) == expected);
    }
  EXPECT_EQ(wrong, 0);
  p96FreeBitMap(picture);
  CloseWindow(window);
}

// The GL picture path draws through the GL state the renderer keeps; each state it touches is
// the same afterwards.
using GetIntegerv = void (*)(unsigned, int*);
using Enable = void (*)(unsigned);
using PixelStorei = void (*)(unsigned, int);
using Viewport = void (*)(int, int, int, int);
using MatrixMode = void (*)(unsigned);

struct GlStates {
  int blend, depthTest, texture2D, unpackAlignment, matrixMode, viewport[4];
  bool operator==(const GlStates&) const = default;
};

GlStates ReadGlStates() {
  auto get = reinterpret_cast<GetIntegerv>(MiniGLProcAddress("glGetIntegerv"));
  GlStates s{};
  get(0x0BE2, &s.blend);
  get(0x0B71, &s.depthTest);
  get(0x0DE1, &s.texture2D);
  get(0x0CF5, &s.unpackAlignment);
  get(0x0BA0, &s.matrixMode);
  get(0x0BA2, s.viewport);
  return s;
}

TEST(RgbPicture, BlitsIntoAGLWindowAsATextureAndLeavesItsStates) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  MglContextSpec request;
  GLContext* context = mglCreateContext(request);
  if (context == nullptr) {
    if (getenv("QUARNEL_ALLOW_NO_GL") != nullptr) GTEST_SKIP() << "no GL here";
    FAIL() << "no GL context";
  }
  Window* window = mglGetWindowHandle(context);
  auto enable = reinterpret_cast<Enable>(MiniGLProcAddress("glEnable"));
  enable(0x0BE2);  // blending
  enable(0x0B71);  // depth test
  reinterpret_cast<PixelStorei>(MiniGLProcAddress("glPixelStorei"))(0x0CF5, 2);
  reinterpret_cast<Viewport>(MiniGLProcAddress("glViewport"))(1, 2, 300, 200);
  reinterpret_cast<MatrixMode>(MiniGLProcAddress("glMatrixMode"))(0x1702);  // texture
  const GlStates before = ReadGlStates();

  const std::vector<uint8_t> part = Pattern(300, 200, 2);
  BitMap* picture = DrawPicture(part);
  BltBitMapRastPort(picture, 0, 0, window, 100, -30, kWidth, kHeight);
  std::vector<uint8_t> shown(size_t(kWidth) * kHeight * 3);
  ASSERT_TRUE(ReadShownRgb(window, shown.data(), kWidth, kHeight));
  EXPECT_TRUE(shown == Expected(part));
  EXPECT_TRUE(ReadGlStates() == before);
  // Shown again, the texture is reused and filled anew.
  const std::vector<uint8_t> other = Pattern(300, 200, 3);
  p96WriteRGBPixelArrayToBitMap(other.data(), 300 * 3, picture, -10, -20, 300, 200);
  p96RectFill(picture, 5, 50, 20, 10, 0xFF123456);
  BltBitMapRastPort(picture, 0, 0, window, 100, -30, kWidth, kHeight);
  ASSERT_TRUE(ReadShownRgb(window, shown.data(), kWidth, kHeight));
  EXPECT_TRUE(shown == Expected(other));
  p96FreeBitMap(picture);
  mglDeleteContext(context);
}

TEST(RgbPicture, WritesAndFillsStayInsideTheBitmap) {
  // Far outside on every side: nothing lands (the sanitizer build checks no byte is touched
  // outside), and a fill of the whole bitmap still covers it.
  BitMap* picture = p96AllocBitMap(8, 4, 24, 0, nullptr, RGBFB_R8G8B8);
  const std::vector<uint8_t> part = Pattern(16, 16, 4);
  for (int32_t x : {-20, -8, -4, 0, 4, 7, 8, 30})
    for (int32_t y : {-20, -16, -2, 0, 3, 4, 30})
      p96WriteRGBPixelArrayToBitMap(part.data(), 16 * 3, picture, x, y, 16, 16);
  p96RectFill(picture, -100, -100, 1000, 1000, 0xFF000000);
  p96RectFill(picture, 7, 3, 5, 5, 0xFFFFFFFF);
  p96FreeBitMap(picture);
  // A 16-bit bitmap takes no 24-bit write.
  BitMap* screen = p96AllocBitMap(8, 4, 16, 0, nullptr, RGBFB_R5G6B5);
  p96WriteRGBPixelArrayToBitMap(part.data(), 16 * 3, screen, 0, 0, 16, 16);
  p96FreeBitMap(screen);
}

TEST(CloseMessages, TheWindowsCloseAndTheSystemsQuitAreToldApart) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowSpec request;
  request.title = "close";
  Window* window = OpenWindowTags(request);
  ASSERT_NE(window, nullptr);
  PushSystemWindowClose(window);
  PushSystemQuit();
  std::vector<uint16_t> codes;
  IntuiMessage message;
  while (GetWindowMessage(window, &message))
    if (message.messageClass == IDCMP_CLOSEWINDOW) codes.push_back(message.code);
  EXPECT_EQ(codes, (std::vector<uint16_t>{0, kCloseFromSystem}));
  CloseWindow(window);
}

}  // namespace

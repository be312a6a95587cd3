// The compositor on Mesa (SDL's offscreen driver): a scene of background, sprites and texts is
// drawn through GL, grabbed with GrabScreen and compared with the same scene composed on the
// CPU. Both pictures go to the build's test-pictures/, side by side.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/gr2d/kanwa/font.h"
#include "core/gr2d/kanwa/kanwa.h"
#include "core/gr2d/kanwa/spans.h"
#include "core/rdzen/message_procs.h"
#include "core/startup_globals.h"
#include "renderapi/background_picture.h"
#include "renderapi/compositor.h"
#include "renderapi/compositor_internal.h"
#include "renderapi/render_system.h"
#include "tests/renderapi/compositor_fixture.h"
#include "tests/support/gl_display.h"
#include "tests/support/test_pictures.h"

namespace {

constexpr int32_t kWidth = kScreenWidth, kHeight = kScreenHeight;
using Picture = std::vector<uint16_t>;

uint16_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
  return uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

class CompositorOnMesa : public testing::Test {
 protected:
  void SetUp() override { UseTestWindow(); }
  void TearDown() override { CallMessageProcsReverse(MSG_SHUTDOWN, 0); }
  static void OpenGLDisplay(int32_t width, int32_t height) {
    OfferOneDisplayMode(width, height);
    OpenDisplay(1);
  }
  static Picture Grab() {
    Picture picture(size_t(kWidth) * kHeight, 0xDEAD);
    GrabScreen(picture.data());
    return picture;
  }
};

// A canvas over a picture in the screen's format, for the CPU side.
struct PictureCanvas {
  explicit PictureCanvas(Picture& picture) {
    format.SetLayout(2, 11, 5, 5, 6, 0, 5);
    canvas.Reset();
    canvas.Attach(picture.data(), kWidth, kHeight, kWidth * 2, format);
  }
  KanwaPixelFormat format{};
  Kanwa canvas{};
};

// How far apart two pictures are: pixels with any channel off by more than one step.
int32_t CountDifferences(const Picture& a, const Picture& b) {
  int32_t different = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const int32_t dr = std::abs((a[i] >> 11) - (b[i] >> 11));
    const int32_t dg = std::abs(((a[i] >> 5) & 63) - ((b[i] >> 5) & 63));
    const int32_t db = std::abs((a[i] & 31) - (b[i] & 31));
    different += dr > 1 || dg > 1 || db > 1;
  }
  return different;
}

void WriteSideBySide(const char* name, const Picture& left, const Picture& right) {
  Picture both(size_t(kWidth) * 2 * kHeight);
  for (int32_t y = 0; y < kHeight; ++y) {
    memcpy(&both[size_t(y) * kWidth * 2], &left[size_t(y) * kWidth], kWidth * 2);
    memcpy(&both[size_t(y) * kWidth * 2 + kWidth], &right[size_t(y) * kWidth], kWidth * 2);
  }
  WriteTestPicture(name, both, kWidth * 2, kHeight);
}

// Text as the compositor draws it: the shadow at (x, y), the text one pixel up and left.
void DrawTextLikeTheCompositor(Kanwa& canvas, int32_t x, int32_t y, const char* text,
                               uint16_t colour, bool shadow) {
  canvas.charSpacing = -1;
  if (shadow) {
    canvas.textColour = Rgb(8, 8, 8);
    canvas.tagSwitch = 2;
    canvas.DrawText(BuiltinFont(), x, y, text);
  }
  canvas.tagSwitch = 1;
  canvas.textColour = colour;
  canvas.DrawText(BuiltinFont(), x - 1, y - 1, text);
  canvas.charSpacing = 0;
}

TEST_F(CompositorOnMesa, ASceneMatchesTheSameSceneComposedOnTheCPU) {
  OpenGLDisplay(640, 480);
  REQUIRE_GL_PATH();
  // A 1024x512 background of two tiles, scrolled to (100, 16).
  constexpr int32_t kBackgroundWidth = 1024, kBackgroundHeight = 512;
  auto backgroundColour = [](int32_t x, int32_t y) {
    return Rgb(uint32_t(x / 4) & 255, uint32_t(y / 2) & 255, x < 512 ? 64 : 192);
  };
  std::vector<uint16_t> tilePixels;
  for (int32_t half = 0; half < 2; ++half)
    for (int32_t y = 0; y < kBackgroundHeight; ++y)
      for (int32_t x = 0; x < 512; ++x) tilePixels.push_back(backgroundColour(512 * half + x, y));
  const BackgroundTile tiles[2] = {{0, 0, 512, 512, 0}, {512, 0, 512, 512, 512 * 512 * 2}};
  BackgroundPicture background;
  background.width = kBackgroundWidth;
  background.height = kBackgroundHeight;
  background.tiles = tiles;
  background.tileCount = 2;
  background.tileBase = reinterpret_cast<const uint8_t*>(tilePixels.data());
  background.tileBaseBytes = tilePixels.size() * 2;
  SetBackgroundPicture(&background);
  SetBackgroundScroll(100, 16);

  // A keyed 40x30 frame (a checker of the key), a run-length frame and a 300x100 opaque frame.
  const uint16_t key = 0xF81F;
  std::vector<uint16_t> keyed(40 * 30), wide(300 * 100);
  for (int32_t i = 0; i < 40 * 30; ++i)
    keyed[i] = ((i % 40) / 5 + (i / 40) / 5) % 2 ? key : Rgb(255, 255, uint32_t(i % 40) * 6);
  for (int32_t i = 0; i < 300 * 100; ++i) wide[i] = Rgb(uint32_t(i % 300) * 255 / 300, 40, 200);
  const uint16_t red = Rgb(255, 0, 0), green = Rgb(0, 255, 0);
  const std::vector<std::vector<uint16_t>> runRows = {
      {5, 0xC002, red, green, 0x8003, red}, {0x8014, green}, {2, 0xC001, red}};
  BuiltBlock sprites(SpriteBlock()
                         .Raw(40, 30, key, false, keyed)
                         .RunLength(20, 3, runRows)
                         .Raw(300, 100, 0, true, wide));
  const int32_t slot = AllocSpriteSlot(sprites.bytes.get(), sprites.size);
  ASSERT_GE(slot, 0);

  ASSERT_EQ(BeginScene(), 1);
  ClearScreen(0);
  DrawBackgroundGL();
  DrawSpriteFrame(slot, 50, 60, 0, nullptr);
  DrawSpriteFrame(slot, 150, 61, 1, nullptr);
  DrawSpriteFrame(slot, 300, 300, 2, nullptr);
  const uint16_t yellow = Rgb(255, 255, 0);
  DrawTextGL(BuiltinFont(), 20, 400, "Quarnel <red>123", yellow, 1);
  DrawTextGL(BuiltinFont(), 20, 400, "Quarnel <red>123", yellow, 1);  // from the cache
  // The screen canvas hands Printf to the compositor on the GL path.
  FrameBufferLock lock;
  int32_t pitch = 0;
  LockFrameBuffer(&lock, &pitch, 1, 0);
  Kanwa* screen = GetScreenCanvas();
  screen->textColour = Rgb(0, 255, 255);
  screen->Printf(400, 20, "frame %d", 7);
  UnlockFrameBuffer(&lock);
  EndScene();
  const Picture shown = Grab();

  Picture expected(size_t(kWidth) * kHeight);
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x)
      expected[size_t(y) * kWidth + x] = backgroundColour(x + 100, y + 16);
  PictureCanvas cpu(expected);
  for (int32_t y = 0; y < 30; ++y)
    CopySpanKeyed16(&expected[size_t(60 + y) * kWidth + 50], &keyed[size_t(y) * 40], 40, key);
  for (int32_t row = 0; row < 3; ++row) {
    std::vector<uint16_t> codes = runRows[row];
    codes.push_back(0);
    RunLengthSpan16(&expected[size_t(61 + row) * kWidth + 150], codes.data(), int32_t(codes.size()),
                    0, 20);
  }
  for (int32_t y = 0; y < 100; ++y)
    CopySpan16(&expected[size_t(300 + y) * kWidth + 300], &wide[size_t(y) * 300], 300);
  DrawTextLikeTheCompositor(cpu.canvas, 20, 400, "Quarnel <red>123", yellow, true);
  DrawTextLikeTheCompositor(cpu.canvas, 400, 20, "frame 7", Rgb(0, 255, 255), false);

  WriteSideBySide("compositor_scene_cpu_and_gl", expected, shown);
  EXPECT_EQ(CountDifferences(expected, shown), 0);
  EXPECT_EQ(shown[size_t(60) * kWidth + 55], backgroundColour(155, 76));  // a key pixel
  FreeSpriteSlot(slot);
}

// A display of another size is grabbed back to 640x480; a canvas slot comes back after a
// video restart with its picture.
TEST_F(CompositorOnMesa, CanvasSlotsSurviveAVideoRestartAndLargerDisplaysAreScaledBack) {
  OpenGLDisplay(800, 600);
  REQUIRE_GL_PATH();
  Picture blocks(size_t(kWidth) * kHeight);
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x)
      blocks[size_t(y) * kWidth + x] = Rgb(uint32_t(x / 32) * 12, uint32_t(y / 32) * 16, 128);
  PictureCanvas source(blocks);
  const int32_t slot = CreateSpriteSlotFromPixels(&source.canvas);
  ASSERT_GE(slot, 0);
  for (int32_t restart = 0; restart < 2; ++restart) {
    if (restart == 1) initVideo(0);
    REQUIRE_GL_PATH();
    ASSERT_EQ(BeginScene(), 1);
    ClearScreen(0);
    DrawSpriteFrame(slot, 0, 0, 0, nullptr);
    EndScene();
    const Picture shown = Grab();
    if (restart == 1) WriteSideBySide("compositor_canvas_slot_800x600", blocks, shown);
    int32_t wrong = 0;
    for (int32_t y = 16; y < kHeight; y += 32)
      for (int32_t x = 16; x < kWidth; x += 32)
        wrong += shown[size_t(y) * kWidth + x] != blocks[size_t(y) * kWidth + x];
    EXPECT_EQ(wrong, 0) << "restart " << restart;
  }
  FreeSpriteSlot(slot);
}

// Two backgrounds of one tile each: a large one in two colourings and one smaller than the screen.
struct KeptBackgrounds {
  static constexpr int32_t kLarge = 1024, kSmall = 300;
  KeptBackgrounds() {
    for (int32_t colouring = 0; colouring < 2; ++colouring)
      for (int32_t y = 0; y < kLarge; ++y)
        for (int32_t x = 0; x < kLarge; ++x)
          large[colouring].push_back(
              Rgb(uint32_t(x * 3 + colouring * 90) & 255, uint32_t(y / 3) & 255, uint32_t(x ^ y)));
    for (int32_t i = 0; i < kSmall * kSmall; ++i)
      small.push_back(Rgb(200, uint32_t(i % kSmall), 40));
  }
  void Show(int32_t which) {
    const std::vector<uint16_t>& pixels = which < 2 ? large[which] : small;
    const int32_t size = which < 2 ? kLarge : kSmall;
    tile = {0, 0, size, size, 0};
    picture = BackgroundPicture{};
    picture.width = picture.height = size;
    picture.tiles = &tile;
    picture.tileCount = 1;
    picture.tileBase = reinterpret_cast<const uint8_t*>(pixels.data());
    picture.tileBaseBytes = pixels.size() * 2;
    SetBackgroundPicture(&picture);
  }
  std::vector<uint16_t> large[2], small;
  BackgroundTile tile{};
  BackgroundPicture picture;
};

// The frames of one run: a scroll shown twice, another scroll, the other colouring at that
// scroll, and the small picture with the cleared screen around it.
std::vector<Picture> KeptBackgroundFrames(KeptBackgrounds& backgrounds, std::vector<bool>* kept) {
  struct Frame {
    int32_t picture, x, y;
  };
  const Frame frames[] = {{0, 100, 60}, {0, 100, 60}, {0, 229, 301}, {1, 229, 301}, {2, 0, 0}};
  std::vector<Picture> shown;
  for (const Frame& frame : frames) {
    if (shown.empty() || frame.picture != frames[shown.size() - 1].picture)
      backgrounds.Show(frame.picture);
    SetBackgroundScroll(frame.x, frame.y);
    EXPECT_EQ(BeginScene(), 1);
    ClearScreen(0);
    DrawBackgroundGL();
    EndScene();
    kept->push_back(compositor::CachedBackgroundHeld());
    shown.emplace_back(size_t(kWidth) * kHeight, 0xDEAD);
    GrabScreen(shown.back().data());
  }
  return shown;
}

// The background kept in a framebuffer object between frames gives the very pixels the cells
// give when drawn every frame (the driver's framebuffer objects turned off by their variable),
// through scrolls and picture changes; a picture that leaves the screen uncovered, and a larger
// display (pixels scaled), are drawn as cells.
TEST_F(CompositorOnMesa, AKeptBackgroundShowsWhatTheCellsDrawEachFrame) {
  for (const auto& [width, height] : {std::pair{640, 480}, std::pair{800, 600}}) {
    setenv("GL_ARB_framebuffer_object", "0", 1);
    OpenGLDisplay(width, height);
    REQUIRE_GL_PATH();
    KeptBackgrounds backgrounds;
    std::vector<bool> keptWithout, keptWith;
    const std::vector<Picture> drawn = KeptBackgroundFrames(backgrounds, &keptWithout);
    unsetenv("GL_ARB_framebuffer_object");
    initVideo(0);
    REQUIRE_GL_PATH();
    const std::vector<Picture> copied = KeptBackgroundFrames(backgrounds, &keptWith);
    EXPECT_EQ(keptWithout, std::vector<bool>(5, false));
    const std::vector<bool> expectKept = width == 640
                                             ? std::vector<bool>{true, true, true, true, false}
                                             : std::vector<bool>(5, false);
    EXPECT_EQ(keptWith, expectKept) << width;
    for (size_t i = 0; i < drawn.size(); ++i)
      EXPECT_TRUE(drawn[i] == copied[i]) << "frame " << i << " at " << width << "x" << height;
    if (width == 640) WriteSideBySide("compositor_kept_background", drawn[2], copied[2]);
    SetBackgroundPicture(nullptr);
    CallMessageProcsReverse(MSG_SHUTDOWN, 0);
  }
}

}  // namespace

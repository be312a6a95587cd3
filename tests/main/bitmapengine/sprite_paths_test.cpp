// Sprites through the background engine's view on both renderers: one scene of keyed, opaque,
// run-length, clipped and tiled frames drawn by the software path and by GL (compositor slots on
// Mesa), compared pixel by pixel; depth patches written into the depth surface of each path; the
// view's scroll, clip and row limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "main/bitmapengine/bitmap_engine.h"
#include "main/bitmapengine/sprite.h"
#include "renderapi/render_amiga/gl_loader.h"
#include "renderapi/render_system.h"
#include "renderapi/renderer_switch.h"
#include "tests/main/bitmapengine/sprite_fixture.h"
#include "tests/support/gl_display.h"
#include "tests/support/test_pictures.h"

namespace {

constexpr uint16_t kKey = 0xF81F;

std::vector<uint16_t> Pattern(int32_t width, int32_t height, uint32_t seed, bool holes) {
  std::vector<uint16_t> pixels(size_t(width) * size_t(height));
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      uint16_t p =
          uint16_t(((x * 5 + seed) & 31) << 11 | ((y * 3 + seed) & 63) << 5 | ((x + y) & 31));
      if (holes && ((x / 4 + y / 3) % 3 == 0)) p = kKey;
      if (x % 16 >= 10 && x % 16 < 14) p = uint16_t(0x0400 + y);  // repeats
      if (p == kKey && !holes) p = 0;
      pixels[size_t(y) * width + x] = p;
    }
  return pixels;
}

struct Placed {
  const char* what;
  std::string block;
  int32_t x, y;
  bool withRect;
};

// Frames inside, across every edge of the screen and across the 256-pixel tiles of GL.
std::vector<Placed> Scene() {
  return {
      {"opaque raw", SpriteWriter().Raw(40, 30, 0, true, Pattern(40, 30, 1, false)).Bytes(), 20, 20,
       false},
      {"keyed raw", SpriteWriter().Raw(50, 40, kKey, false, Pattern(50, 40, 2, true)).Bytes(), 100,
       50, false},
      {"run-length", SpriteWriter().RunLengthOf(60, 45, Pattern(60, 45, 3, true), kKey).Bytes(),
       200, 100, false},
      {"run-length off the top left",
       SpriteWriter().RunLengthOf(70, 50, Pattern(70, 50, 4, true), kKey).Bytes(), -20, -10, false},
      {"keyed raw off the bottom right",
       SpriteWriter().Raw(64, 48, kKey, false, Pattern(64, 48, 5, true)).Bytes(), 600, 450, false},
      {"raw with a source rectangle",
       SpriteWriter().Raw(32, 32, 0, true, Pattern(32, 32, 6, false)).Bytes(), 400, 40, true},
      {"run-length over two tiles",
       SpriteWriter().RunLengthOf(300, 90, Pattern(300, 90, 7, true), kKey).Bytes(), 300, 360,
       false},
  };
}

const SpriteSourceRect kRect = {8, 4, 16, 20};

void DrawScene(const std::vector<Sprite*>& sprites, const std::vector<Placed>& scene) {
  FrameBufferLock lock{};
  int32_t pitch = 0;
  LockFrameBuffer(&lock, &pitch, 1, 0);  // the engine's view follows the lock
  for (size_t i = 0; i < scene.size(); ++i)
    sprites[i]->Draw(scene[i].x, scene[i].y, 0, scene[i].withRect ? &kRect : nullptr);
  UnlockFrameBuffer(&lock);
}

class SpritePaths : public DisplayTest {
 protected:
  void TearDown() override {
    TheBitmapEngine.Free();
    DisplayTest::TearDown();
  }
};

TEST_F(SpritePaths, BothRenderersDrawTheSameScene) {
  const std::vector<Placed> scene = Scene();
  SpriteBlocks blocks;
  std::vector<Sprite*> sprites;
  for (const Placed& p : scene) sprites.push_back(&blocks.Attach(p.block, p.what));

  Start(0);
  TheBitmapEngine.Init();
  ClearScreen(0);
  DrawScene(sprites, scene);
  const std::vector<uint16_t> software = Shown();
  WriteTestPicture("SpritePaths_scene_software", software);

  Start(1);
  REQUIRE_GL_PATH();
  TheBitmapEngine.Init();
  BeginScene();
  GLFunctionTable.glClearColor(0, 0, 0, 1);
  ClearScreen(0);
  DrawScene(sprites, scene);
  const std::vector<uint16_t> gl = Shown();
  PresentFrame();
  WriteTestPicture("SpritePaths_scene_gl", gl);

  // Every frame's pixels where the reference decoding puts them, on the software picture.
  TestPicture expected(640, 480, 0);
  const int32_t screen[4] = {0, 0, 639, 479};
  for (const Placed& p : scene) {
    if (p.withRect) {
      for (int32_t y = 0; y < kRect.height; ++y)
        for (int32_t x = 0; x < kRect.width; ++x)
          expected.pixels[size_t(p.y + y) * 640 + p.x + x] =
              Pattern(32, 32, 6, false)[size_t(kRect.y + y) * 32 + kRect.x + x];
      continue;
    }
    expected.pixels = ExpectedPicture(expected, p.block, 0, p.x, p.y, screen);
  }
  EXPECT_EQ(software, expected.pixels);

  // GL agrees within one step of each channel; no pixel may differ by more.
  int64_t differing = 0, worst = 0;
  for (size_t i = 0; i < software.size(); ++i) {
    const uint16_t a = software[i], b = gl[i];
    const int64_t d =
        std::max({std::abs((a >> 11) - (b >> 11)), std::abs(((a >> 5) & 63) - ((b >> 5) & 63)),
                  std::abs((a & 31) - (b & 31))});
    worst = std::max(worst, d);
    differing += d > 0;
  }
  EXPECT_LE(worst, 1);
  EXPECT_LE(differing, 64) << "of " << software.size();
  // Chosen points: a keyed hole shows the background, a repeat run, both tiles of the wide frame.
  struct Point {
    int32_t x, y;
  } points[] = {{20, 20},   {100, 50},  {110, 50},  {215, 100}, {0, 0},
                {639, 479}, {555, 400}, {300, 360}, {410, 41}};
  for (const Point& p : points) {
    const size_t i = size_t(p.y) * 640 + p.x;
    EXPECT_EQ(software[i], expected.pixels[i]) << p.x << ", " << p.y;
    EXPECT_EQ(gl[i], expected.pixels[i]) << "GL at " << p.x << ", " << p.y;
  }
}

// A depth patch lands in the depth surface of each path: top-down in the software z-buffer,
// bottom-up in GL's depth image; keyed values leave the depth as it was.
TEST_F(SpritePaths, DepthPatchesGoIntoEachPathsDepthSurface) {
  constexpr uint16_t kFar = 0x7777, kDepthKey = 0xFFFF;
  std::vector<uint16_t> depths(24 * 10);
  for (size_t i = 0; i < depths.size(); ++i)
    depths[i] = i % 5 == 0 ? kDepthKey : uint16_t(1000 + i);
  SpriteBlocks blocks;
  const Sprite& patch = blocks.Attach(SpriteWriter().Raw(24, 10, kDepthKey, false, depths).Bytes());
  const int32_t x = 30, y = 474, scrollX = 7, scrollY = 3;  // cut by the bottom edge

  std::vector<uint16_t> rows[2];
  for (int32_t renderer : {0, 1}) {
    Start(renderer);
    if (renderer == 1) REQUIRE_GL_PATH();
    TheBitmapEngine.Init();
    FrameBufferLock lock{};
    int32_t pitch = 0;
    ASSERT_EQ(LockDepthBuffer(&lock, &pitch), 1);
    for (int32_t row = 0; row < 480; ++row)
      std::fill_n(reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(lock.pixels) + row * pitch),
                  640, kFar);
    TheBitmapEngine.scrollX = scrollX;
    TheBitmapEngine.scrollY = scrollY;
    patch.DrawIntoBackground(x + scrollX, y + scrollY, 0);
    // Screen rows top-down, whichever order the surface holds them in.
    for (int32_t screenRow = 0; screenRow < 480; ++screenRow) {
      const int32_t surfaceRow = renderer == 1 ? 479 - screenRow : screenRow;
      const auto* from = reinterpret_cast<const uint16_t*>(static_cast<uint8_t*>(lock.pixels) +
                                                           surfaceRow * pitch);
      rows[renderer].insert(rows[renderer].end(), from, from + 640);
    }
  }
  EXPECT_EQ(rows[0], rows[1]);
  TestPicture before(640, 480, kFar);
  const int32_t screen[4] = {0, 0, 639, 479};
  const std::string block = SpriteWriter().Raw(24, 10, kDepthKey, false, depths).Bytes();
  EXPECT_EQ(rows[0], ExpectedPicture(before, block, 0, x, y, screen));
  EXPECT_EQ(rows[0][size_t(474) * 640 + 31], 1001);
  EXPECT_EQ(rows[0][size_t(474) * 640 + 30], kFar) << "a keyed depth";
}

// Without a display: the engine's own 640x480 view at zoom 1.
class EngineView : public testing::Test {
 protected:
  void SetUp() override {
    SetSoftwareRenderer(1);
    TheBitmapEngine.Init();
  }
  void TearDown() override { TheBitmapEngine.Free(); }
  static uint16_t At(int32_t x, int32_t y) { return TheBitmapEngine.view[size_t(y) * 640 + x]; }
};

TEST_F(EngineView, ScrolledDrawsSubtractTheScrollAndObeyTheRowLimits) {
  std::vector<BackgroundRowLimit> limits(480, BackgroundRowLimit{0, 639});
  limits[101] = {12, 13};
  TheBitmapEngine.rowLimits = limits.data();
  TheBitmapEngine.scrollX = 100;
  TheBitmapEngine.scrollY = 50;
  SpriteBlocks blocks;
  const Sprite& sprite =
      blocks.Attach(SpriteWriter().Raw(4, 2, 0, true, {1, 2, 3, 4, 5, 6, 7, 8}).Bytes());
  sprite.DrawScrolled(110, 150, 0);
  EXPECT_EQ(At(10, 100), 1);
  EXPECT_EQ(At(13, 100), 4);
  EXPECT_EQ(At(10, 101), 0) << "cut by the row's limits";
  EXPECT_EQ(At(12, 101), 7);
  EXPECT_EQ(At(13, 101), 8);
  sprite.Draw(10, 300, 0);  // a screen position: neither scroll nor limits
  EXPECT_EQ(At(10, 300), 1);
  EXPECT_EQ(At(10, 301), 5);
}

TEST_F(EngineView, NothingRightOfOrBelowTheClipAndNoShadowOnGL) {
  TheBitmapEngine.SetZoom(0, 2.0f);  // the clip becomes (160, 120, 480, 360)
  ASSERT_EQ(TheBitmapEngine.clipRight, 480);
  SpriteBlocks blocks;
  const Sprite& sprite = blocks.Attach(SpriteWriter().Raw(2, 2, 0, true, {1, 1, 1, 1}).Bytes());
  sprite.Draw(481, 200, 0);
  sprite.Draw(200, 361, 0);
  sprite.Draw(200, 200, 1);
  sprite.Draw(159, 119, 0);  // only its bottom-right pixel is inside
  EXPECT_EQ(std::count(TheBitmapEngine.view, TheBitmapEngine.view + 640 * 480, 1), 1);
  EXPECT_EQ(At(160, 120), 1);

  const std::vector<uint16_t> before(TheBitmapEngine.view, TheBitmapEngine.view + 640 * 480);
  std::vector<std::vector<uint16_t>> rows(8, std::vector<uint16_t>{0x8004, 9});
  const Sprite& shaped = blocks.Attach(SpriteWriter().RunLength(4, 8, rows).Bytes());
  SetSoftwareRenderer(0);
  shaped.DrawShadow(200, 200, 0);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), TheBitmapEngine.view));
}

}  // namespace

// A location from its source data files to the screen: the sprite data is converted (twice;
// the second run converts nothing), the background is loaded and drawn scrolled with sprites
// on the software path and on GL (Mesa through SDL's offscreen driver), and its depth goes
// into each path's depth surface. Both pictures go to the build's test-pictures/ folder; they
// must agree and show the expected pixels at chosen points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/gr2d/kanwa/pixel_format.h"
#include "core/rdzen/log.h"
#include "core/rdzen/message_procs.h"
#include "core/startup_globals.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/bitmapengine/konwgraf/conversion_cache.h"
#include "main/bitmapengine/sprite.h"
#include "main/bitmapengine/sprites.h"
#include "main/other/datafile_amiga/data_file.h"
#include "platform/intuition.h"
#include "platform/screen_readback.h"
#include "renderapi/render_system.h"
#include "renderapi/renderer_switch.h"
#include "tests/support/background_writer.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/gl_display.h"
#include "tests/support/sprite_writer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_pictures.h"

namespace {

using Picture = std::vector<uint16_t>;
constexpr int32_t kBgWidth = 800, kBgHeight = 600;
constexpr int32_t kScrollX = 80, kScrollY = 60;
constexpr uint16_t kKey = 0x7C1F;  // RGB555 magenta
constexpr size_t kPixels = size_t(kScreenWidth) * kScreenHeight;

uint16_t Rgb555(int32_t r, int32_t g, int32_t b) { return uint16_t(r << 10 | g << 5 | b); }
// What the conversion makes of an RGB555 pixel: green's five bits become the top of six.
uint16_t Screen565(uint16_t p) {
  return uint16_t(((p >> 10) & 31) << 11 | ((p >> 5) & 31) << 6 | (p & 31));
}

// Red across, green down, a blue checker of 16 pixels: a shifted copy shows at once.
uint16_t Ground(int32_t x, int32_t y) {
  return Rgb555(x * 31 / (kBgWidth - 1), y * 31 / (kBgHeight - 1), ((x / 16 + y / 16) & 1) * 31);
}
// Raw depth: far sky above row 200, a floor coming nearer below it.
uint16_t RawDepth(int32_t x, int32_t y) {
  return y < 200 ? 0 : uint16_t(1000 + (y - 200) * 100 + (x & 7));
}

uint16_t Barrel(int32_t x, int32_t y) {
  int32_t dx = x - 12, dy = y - 12;
  return dx * dx + dy * dy < 100 ? Rgb555(20, 10, 5) : kKey;
}

struct Scene {
  Sprite barrel, cursor;
};

class LocationPictureTest : public InTempDirTest {
 protected:
  void SetUp() override {
    InTempDirTest::SetUp();
    ClearErrorText();
    ScreenPixelFormat.SetLayout(2, 11, 5, 5, 6, 0, 5);  // as the render system prepares it
    UseTestWindow();
    OfferOneDisplayMode();
    WriteSources();
  }
  void TearDown() override {
    scene_.barrel.Free();
    scene_.cursor.Free();
    CallMessageProcsReverse(MSG_SHUTDOWN, 0);
    InTempDirTest::TearDown();
  }

  // The location "yard" in RGB555 with a compressed depth picture, a height map and a camera
  // 8000 units from its target (tl 2000: depths from 32,000 down to 25,600), and the common
  // sprite data with a run-length cursor.
  static void WriteSources() {
    std::vector<uint16_t> ground(size_t(kBgWidth) * kBgHeight), depth(ground.size());
    for (int32_t y = 0; y < kBgHeight; ++y)
      for (int32_t x = 0; x < kBgWidth; ++x) {
        ground[size_t(y) * kBgWidth + x] = Ground(x, y);
        depth[size_t(y) * kBgWidth + x] = RawDepth(x, y);
      }
    std::vector<uint16_t> barrel;
    for (int32_t y = 0; y < 24; ++y)
      for (int32_t x = 0; x < 24; ++x) barrel.push_back(Barrel(x, y));
    std::vector<uint16_t> cursor(12 * 16, kKey);
    for (int32_t y = 0; y < 16; ++y)
      for (int32_t x = 0; x <= y * 12 / 16; ++x) cursor[size_t(y) * 12 + x] = Rgb555(31, 31, 0);
    WriteLocationSpriteData(
        "yard", ground, depth, kBgWidth, kBgHeight, 256,
        {{"barrel.spr", SpriteWriter(1).Raw(24, 24, kKey, false, barrel).Bytes()}},
        {{"cursor.spr", SpriteWriter(1).RunLengthOf(12, 16, cursor, kKey).Bytes()}});
  }

  static bool Convert() {
    return ConvertGraphics(CommonSpriteDataFile, "dat\\Common\\sprite.kdt",
                           "dat\\Common\\sprite.dat", "dat\\Common\\Gfx", nullptr) == 1 &&
           ConvertLocationGraphics(LocationSpriteDataFile, "dat\\yard\\sprite.kdt",
                                   "dat\\yard\\sprite.dat", "dat\\yard\\gfx",
                                   "background\\yard") == 1;
  }

  static void StartDisplay(int32_t choice) {
    OpenDisplay(choice);
    TheBitmapEngine.Init();
  }

  // One frame: the depth pass, then the colour pass with the background and three sprites.
  Picture DrawFrame() {
    FrameBufferLock lock;
    int32_t pitch = 0;
    EXPECT_EQ(BeginScene(), 1);
    ClearScreen(0);
    EXPECT_EQ(LockDepthBuffer(&lock, &pitch), 1);
    TheBitmapEngine.CopyDepthTiles();
    depth_.assign(kPixels, 0);
    for (int32_t y = 0; y < kScreenHeight; ++y)
      memcpy(&depth_[size_t(y) * kScreenWidth], static_cast<uint8_t*>(lock.pixels) + y * pitch,
             kScreenWidth * 2);
    EXPECT_EQ(LockFrameBuffer(&lock, &pitch, 1, 0), 1);
    TheBitmapEngine.DrawBackgroundTiles();
    scene_.barrel.Draw(200, 150, 0);
    scene_.barrel.DrawScrolled(kScrollX + 400, kScrollY + 300, 0);  // at screen (400, 300)
    scene_.cursor.Draw(-5, 470, 0);                                 // cut by the edges
    UnlockFrameBuffer(&lock);
    EndScene();
    return PresentedFrame();
  }

  // The depth surface at screen (x, y): top-down in software, bottom-up in GL's depth image.
  uint16_t DepthAt(bool software, int32_t x, int32_t y) const {
    return depth_[size_t(software ? y : kScreenHeight - 1 - y) * kScreenWidth + x];
  }

  Scene scene_;
  std::vector<uint16_t> depth_;
};

TEST_F(LocationPictureTest, ConvertedLoadedAndDrawnAlikeOnBothPaths) {
  ASSERT_TRUE(Convert()) << KernelErrorText;
  GraphicsCacheActivity first = CacheActivity();
  EXPECT_EQ(first.pixelConversions, 2);
  EXPECT_EQ(first.depthConversions, 1);
  ASSERT_TRUE(Convert());
  EXPECT_EQ(CacheActivity().copies, first.copies);
  EXPECT_EQ(CacheActivity().pixelConversions, first.pixelConversions);
  EXPECT_EQ(CacheActivity().depthConversions, first.depthConversions);

  StartDisplay(1);
  REQUIRE_GL_PATH();
  ASSERT_EQ(TheBitmapEngine.LoadBackground("yard"), 1) << KernelErrorText;
  TheBitmapEngine.SetScroll(kScrollX, kScrollY);
  SpriteList().Load(scene_.barrel, "barrel.spr");
  SpriteList().Load(scene_.cursor, "cursor.spr");
  Picture gl = DrawFrame();
  std::vector<uint16_t> glDepth = depth_;
  WriteTestPicture("location_picture_gl", gl);

  RendererChoice = 0;
  initVideo(0);
  ASSERT_TRUE(IsSoftwareRenderer());
  Picture software = DrawFrame();
  WriteTestPicture("location_picture_software", software);

  auto at = [](const Picture& p, int32_t x, int32_t y) { return p[size_t(y) * kScreenWidth + x]; };
  const uint16_t barrelColour = Screen565(Rgb555(20, 10, 5));
  for (const Picture* p : {&software, &gl}) {
    bool soft = p == &software;
    const char* side = soft ? "software" : "GL";
    for (auto [x, y] : {std::pair{5, 5}, {639, 0}, {320, 240}, {100, 479}, {639, 479}})
      EXPECT_EQ(at(*p, x, y), Screen565(Ground(x + kScrollX, y + kScrollY)))
          << side << " background at " << x << "," << y;
    EXPECT_EQ(at(*p, 212, 162), barrelColour) << side << ": the barrel";
    EXPECT_EQ(at(*p, 200, 150), Screen565(Ground(280, 210))) << side << ": the barrel's key";
    EXPECT_EQ(at(*p, 412, 312), barrelColour) << side << ": the scrolled barrel";
    // The cursor's frame column 5 is screen column 0; its rows past 479 are cut.
    EXPECT_EQ(at(*p, 0, 479), Screen565(Rgb555(31, 31, 0))) << side << ": the cursor";
    EXPECT_EQ(at(*p, 2, 470), Screen565(Ground(82, 530))) << side << ": the cursor's skip";
    EXPECT_EQ(at(*p, 11, 479), Screen565(Ground(91, 539))) << side << ": beside the cursor";
  }
  // The depth: far sky, the floor's depth through the camera's table (1.0 to 0.8), rows
  // bottom-up in GL's depth image.
  std::vector<uint16_t> softwareDepth = depth_;
  for (bool soft : {true, false}) {
    depth_ = soft ? softwareDepth : glDepth;
    for (auto [x, y] : {std::pair{10, 10}, {100, 300}, {639, 479}}) {
      int32_t raw = RawDepth(x + kScrollX, y + kScrollY);
      double expected = (1.0 - 0.2 * raw / 65536.0) * 32000.0;
      EXPECT_NEAR(DepthAt(soft, x, y), expected, 1.0)
          << (soft ? "software" : "GL") << " depth at " << x << "," << y;
    }
  }
  int32_t differing = 0;
  for (size_t i = 0; i < kPixels; ++i) {
    uint16_t a = gl[i], b = software[i];
    int32_t dr = std::abs((a >> 11) - (b >> 11)), dg = std::abs(((a >> 5) & 63) - ((b >> 5) & 63)),
            db = std::abs((a & 31) - (b & 31));
    differing += dr > 1 || dg > 2 || db > 1;
  }
  EXPECT_LE(differing, int32_t(kPixels / 1000)) << "pixels differing beyond 1/32 of a level";
}

// The sample data's location (made by the build with samplegfx) converts, loads and draws: what
// the running game will show of it.
TEST_F(LocationPictureTest, TheSampleLocationLoadsAndDraws) {
  std::filesystem::path samples =
      std::filesystem::path(QUARNEL_TEST_BINARY_DIR).parent_path() / "sample-data" / "dat";
  for (const char* file : {"common/sprite.dat", "01_port/sprite.dat"}) {
    ASSERT_TRUE(std::filesystem::exists(samples / file)) << "build the sample data first";
    std::filesystem::path copy = std::filesystem::path("dat") / file;
    std::filesystem::create_directories(copy.parent_path());
    std::filesystem::copy_file(samples / file, copy,
                               std::filesystem::copy_options::overwrite_existing);
  }
  ASSERT_EQ(ConvertGraphics(CommonSpriteDataFile, "dat\\Common\\sprite.kdt",
                            "dat\\Common\\sprite.dat", "dat\\Common\\Gfx", nullptr),
            1);
  ASSERT_EQ(ConvertLocationGraphics(LocationSpriteDataFile, "dat\\01_port\\sprite.kdt",
                                    "dat\\01_port\\sprite.dat", "dat\\01_port\\gfx",
                                    "background\\01_port"),
            1)
      << KernelErrorText;
  StartDisplay(0);
  ASSERT_EQ(TheBitmapEngine.LoadBackground("01_port"), 1) << KernelErrorText;
  EXPECT_EQ(TheBitmapEngine.backgroundWidth, 960);
  EXPECT_EQ(TheBitmapEngine.backgroundHeight, 600);
  EXPECT_NE(TheBitmapEngine.heightMap, nullptr);
  TheBitmapEngine.SetScroll(160, 60);
  for (const char* name : {"barrel.spr", "flag.spr", "lamp.spr", "cursor.spr"}) {
    Sprite sprite;
    SpriteList().Load(sprite, name);
    EXPECT_GT(sprite.frameCount, 0) << name;
  }
  SpriteList().Load(scene_.barrel, "barrel.spr");
  SpriteList().Load(scene_.cursor, "flag.spr");
  FrameBufferLock lock;
  int32_t pitch = 0;
  ASSERT_EQ(BeginScene(), 1);
  ASSERT_EQ(LockDepthBuffer(&lock, &pitch), 1);
  TheBitmapEngine.CopyDepthTiles();
  EXPECT_EQ(DepthBuffer[0], 32000);                          // the sky is far
  EXPECT_LT(DepthBuffer[size_t(479) * (pitch / 2)], 20000);  // the floor's front is near
  ASSERT_EQ(LockFrameBuffer(&lock, &pitch, 1, 0), 1);
  TheBitmapEngine.DrawBackgroundTiles();
  scene_.barrel.DrawScrolled(500, 420, 0);
  scene_.cursor.DrawScrolled(470, 110, 1);
  EndScene();
  Picture picture(FrameBuffer, FrameBuffer + kPixels);
  WriteTestPicture("sample_location_software", picture);
  EXPECT_GT(picture[0] & 31, picture[0] >> 11) << "a blue sky at the top";
}

}  // namespace

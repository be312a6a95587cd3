// The text cache through a recording GL table: what is rendered, what is reused, what is
// evicted, and how texts larger than the canvas are cut.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/gr2d/kanwa/font.h"
#include "core/gr2d/kanwa/kanwa.h"
#include "renderapi/compositor.h"
#include "renderapi/render_state.h"
#include "renderapi/renderer_switch.h"
#include "tests/renderapi/compositor_fixture.h"

namespace {

constexpr uint32_t kRed = 0xF800, kWhite = 0xFFFF;

class TextCache : public testing::Test {
 protected:
  void SetUp() override {
    RenderStates = RenderStateCache{};
    SetSoftwareRenderer(0);
    InstallGLRecorder();
  }
  // How many texts were rendered (each upload starts with tile 0 at skip 0, 0).
  static int32_t Renders() {
    int32_t renders = 0;
    for (const RecordedImage& image : Recorded.images)
      renders += image.skipPixels == 0 && image.skipRows == 0 && !image.pixels.empty();
    return renders;
  }
};

TEST_F(TextCache, ATextDrawnTwiceIsRenderedOnce) {
  DrawTextGL(BuiltinFont(), 10, 20, "Hello", kWhite, 0);
  DrawTextGL(BuiltinFont(), 30, 40, "Hello", kWhite, 0);
  EXPECT_EQ(Renders(), 1);
  ASSERT_EQ(Recorded.quads.size(), 2u);
  EXPECT_EQ(Recorded.quads[0].texture, Recorded.quads[1].texture);
  EXPECT_FLOAT_EQ(Recorded.quads[1].Left(), 29);  // one pixel up and left
  EXPECT_FLOAT_EQ(Recorded.quads[1].Top(), 39);
}

// The entry is keyed by the text, its font, colour and shadow: any difference renders anew.
TEST_F(TextCache, EveryPartOfTheKeyCounts) {
  KanwaFont other = *BuiltinFont();
  struct Draw {
    const KanwaFont* font;
    const char* text;
    uint32_t colour;
    int32_t shadow;
    int32_t rendersAfter;
  } draws[] = {
      {BuiltinFont(), "AB", kWhite, 0, 1},
      {BuiltinFont(), "AB", kWhite, 0, 1},
      {BuiltinFont(), "AB", kRed, 0, 2},
      {BuiltinFont(), "AB", kRed, 1, 3},
      {&other, "AB", kRed, 1, 4},
      {BuiltinFont(), "AB", kWhite, 0, 4},
      {BuiltinFont(), "AB", kWhite + 0x10000, 0, 4},  // only RGB565 is compared
  };
  for (const Draw& d : draws) {
    DrawTextGL(d.font, 0, 0, d.text, d.colour, d.shadow);
    EXPECT_EQ(Renders(), d.rendersAfter) << d.text << " " << d.colour << " " << d.shadow;
  }
}

// "AB" and "@R" share their hash; each must show its own picture.
TEST_F(TextCache, TextsWithTheSameHashShowTheirOwnPicture) {
  DrawTextGL(BuiltinFont(), 0, 0, "AB", kWhite, 0);
  DrawTextGL(BuiltinFont(), 0, 0, "@R", kWhite, 0);
  ASSERT_EQ(Renders(), 2);
  EXPECT_NE(Recorded.images[0].pixels, Recorded.images[1].pixels);
  DrawTextGL(BuiltinFont(), 0, 0, "AB", kWhite, 0);
  EXPECT_EQ(Renders(), 2);
  ASSERT_EQ(Recorded.quads.size(), 3u);
  EXPECT_EQ(Recorded.quads[2].texture, Recorded.quads[0].texture);
  EXPECT_NE(Recorded.quads[1].texture, Recorded.quads[0].texture);
}

TEST_F(TextCache, TheSeventeenthTextEvictsTheLeastRecentlyDrawn) {
  std::vector<std::string> texts;
  for (int32_t i = 0; i < kTextCacheEntries + 1; ++i) texts.push_back("text " + std::to_string(i));
  for (int32_t i = 0; i < kTextCacheEntries; ++i)
    DrawTextGL(BuiltinFont(), 0, 0, texts[i].c_str(), kWhite, 0);
  DrawTextGL(BuiltinFont(), 0, 0, texts[0].c_str(), kWhite, 0);  // text 1 is now the oldest
  ASSERT_EQ(Renders(), kTextCacheEntries);
  const GLuint text1 = Recorded.images[1].texture;
  DrawTextGL(BuiltinFont(), 0, 0, texts[16].c_str(), kWhite, 0);
  EXPECT_EQ(Renders(), kTextCacheEntries + 1);
  EXPECT_EQ(Recorded.deleted, std::vector<GLuint>{text1});
  DrawTextGL(BuiltinFont(), 0, 0, texts[0].c_str(), kWhite, 0);
  DrawTextGL(BuiltinFont(), 0, 0, texts[2].c_str(), kWhite, 0);
  EXPECT_EQ(Renders(), kTextCacheEntries + 1);
  DrawTextGL(BuiltinFont(), 0, 0, texts[1].c_str(), kWhite, 0);
  EXPECT_EQ(Renders(), kTextCacheEntries + 2);
}

// The canvas holds R, G, B, A bytes: the text in its colour, the shadow one pixel right and
// down in dark grey, transparent elsewhere; the texture is the next power of two of the size + 1.
TEST_F(TextCache, TheCanvasHoldsTextAndShadowAsRGBABytes) {
  DrawTextGL(BuiltinFont(), 100, 100, "I", kRed, 1);
  ASSERT_EQ(Recorded.images.size(), 1u);
  const RecordedImage& image = Recorded.images[0];
  ASSERT_EQ(BuiltinFont()->GlyphWidth('I'), 6);
  EXPECT_EQ(image.width, 8);    // 6 - 1 (the spacing) + 1
  EXPECT_EQ(image.height, 16);  // 8 + 1
  EXPECT_EQ(image.format, 0x1908u);
  int32_t text = 0, shadow = 0, clear = 0, other = 0;
  for (int32_t y = 0; y < image.height; ++y) {
    for (int32_t x = 0; x < image.width; ++x) {
      const std::vector<uint8_t> p(image.At(x, y), image.At(x, y) + 4);
      if (p == std::vector<uint8_t>{255, 0, 0, 255})
        ++text;
      else if (p == std::vector<uint8_t>{8, 8, 8, 255})
        ++shadow;
      else if (p == std::vector<uint8_t>{0, 0, 0, 0})
        ++clear;
      else
        ++other;
      if (y >= 9) {
        EXPECT_EQ(p[3], 0) << x << "," << y;  // nothing below the shadow
      }
    }
  }
  EXPECT_GT(text, 0);
  EXPECT_GT(shadow, 0);
  EXPECT_EQ(other, 0);
  ASSERT_EQ(Recorded.quads.size(), 1u);
  EXPECT_FLOAT_EQ(Recorded.quads[0].Left(), 99);
  EXPECT_FLOAT_EQ(Recorded.quads[0].Top(), 99);
}

// A text wider or taller than the 1024x512 canvas is cut to it, never written past it.
TEST_F(TextCache, TextsLargerThanTheCanvasAreCut) {
  struct Case {
    std::string text;
    int32_t textureWidth, textureHeight, tiles;
  } cases[] = {
      {std::string(400, 'M'), 1024, 16, 4},
      {std::string(100, '\n') + "x", 8, 512, 2},
      {std::string(400, 'M') + std::string(100, '\n'), 1024, 512, 8},
  };
  for (const Case& c : cases) {
    InstallGLRecorder();
    DrawTextGL(BuiltinFont(), 0, 0, c.text.c_str(), kWhite, 1);
    ASSERT_EQ(int32_t(Recorded.images.size()), c.tiles) << c.textureWidth << "x" << c.textureHeight;
    EXPECT_EQ(Recorded.images[0].rowLength, c.textureWidth);
    float right = 0, bottom = 0;
    for (const RecordedQuad& q : Recorded.quads) {
      right = std::max(right, q.Right());
      bottom = std::max(bottom, q.Bottom());
    }
    EXPECT_LE(right, 1023);
    EXPECT_LE(bottom, 511);
  }
}

// The canvas hands its formatted text to the compositor only while GL composes the screen.
TEST_F(TextCache, TheCanvasTextPathIsInstalledOnTheGLPathOnly) {
  InitCompositor();
  ASSERT_NE(KanwaGlTextHook, nullptr);
  std::vector<uint16_t> pixels(64 * 16);
  Kanwa canvas{};
  canvas.Reset();
  canvas.Attach(pixels.data(), 64, 16, 128, ScreenPixelFormat);
  canvas.Printf(3, 4, "%d", 42);
  EXPECT_EQ(Renders(), 1);
  EXPECT_EQ(pixels, std::vector<uint16_t>(64 * 16));
  ReleaseCompositor();
  EXPECT_EQ(KanwaGlTextHook, nullptr);
  SetSoftwareRenderer(1);
  InitCompositor();
  EXPECT_EQ(KanwaGlTextHook, nullptr);
}

}  // namespace

// A whole-screen quad of one colour on Mesa: drawn as a clear, it leaves the pixels the quad
// itself leaves (the quad forced by an alpha test that passes everything), and a later quad
// over part of the screen still draws.
#include "renderapi/screen_quad_clear.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/rdzen/message_procs.h"
#include "core/startup_globals.h"
#include "renderapi/compositor.h"
#include "renderapi/render_amiga/gl_loader.h"
#include "renderapi/render_state.h"
#include "renderapi/render_system.h"
#include "renderapi/screen_rects.h"
#include "tests/support/gl_display.h"

namespace {

constexpr GLenum kGlAlphaTest = 0x0BC0;
using Picture = std::vector<uint16_t>;

class ScreenQuadOnMesa : public testing::Test {
 protected:
  void SetUp() override { UseTestWindow(); }
  void TearDown() override { CallMessageProcsReverse(MSG_SHUTDOWN, 0); }
};

struct Colour {
  float r, g, b, a;
};

Picture Frame(const Colour& c, bool forceQuad) {
  EXPECT_EQ(BeginScene(), 1);
  ClearScreen(0);
  PushTextureMode();
  SetTextureMode(2);  // untextured, as the menu draws its grey
  if (forceQuad) {
    GLFunctionTable.glAlphaFunc(kGlAlways, 0.0f);
    GLFunctionTable.glEnable(kGlAlphaTest);
  }
  DrawScreenQuad(0, 0, kScreenWidth, kScreenHeight, c.r, c.g, c.b, c.a);
  if (forceQuad) GLFunctionTable.glDisable(kGlAlphaTest);
  DrawScreenQuad(100, 50, 30, 20, 1.0f, 0.0f, 0.0f, 1.0f);
  PopTextureMode();
  EndScene();
  Picture picture(size_t(kScreenWidth) * kScreenHeight, 0xDEAD);
  GrabScreen(picture.data());
  return picture;
}

TEST_F(ScreenQuadOnMesa, AClearGivesTheWholeScreenQuadsPixels) {
  for (const auto& [width, height] : {std::pair{640, 480}, std::pair{800, 600}}) {
    OfferOneDisplayMode(width, height);
    OpenDisplay(1);
    REQUIRE_GL_PATH();
    const Colour colours[] = {{0.5f, 0.5f, 0.5f, 1.0f},
                              {0.2f, 0.7f, 0.9f, 1.0f},
                              {1.0f, 1.0f, 1.0f, 0.5f},
                              {0.5f / 255.0f, 127.5f / 255.0f, 1.5f / 255.0f, 1.0f}};
    for (const Colour& c : colours) {
      const Picture cleared = Frame(c, false), drawn = Frame(c, true);
      EXPECT_TRUE(cleared == drawn) << c.r << "," << c.g << "," << c.b << " at " << width;
      EXPECT_NE(cleared[size_t(60) * kScreenWidth + 110], cleared[0]) << "the small quad";
      if (c.r > 0.1f) {
        EXPECT_NE(cleared[0], 0) << "the whole-screen quad";
      }
    }
    CallMessageProcsReverse(MSG_SHUTDOWN, 0);
  }
}

// Off the whole screen, or under a state the quad's colour passes through, nothing is cleared.
TEST_F(ScreenQuadOnMesa, OnlyAPlainWholeScreenQuadIsAClear) {
  OfferOneDisplayMode(640, 480);
  OpenDisplay(1);
  REQUIRE_GL_PATH();
  ASSERT_EQ(BeginScene(), 1);
  EXPECT_FALSE(ClearForScreenQuad(0, 0, kScreenWidth - 1, kScreenHeight, 1, 1, 1, 1));
  EXPECT_FALSE(ClearForScreenQuad(1, 0, kScreenWidth, kScreenHeight, 1, 1, 1, 1));
  GLFunctionTable.glEnable(kGlBlend);
  EXPECT_FALSE(ClearForScreenQuad(0, 0, kScreenWidth, kScreenHeight, 1, 1, 1, 1));
  GLFunctionTable.glDisable(kGlBlend);
  PushTextureMode();
  SetTextureMode(2);
  EXPECT_TRUE(ClearForScreenQuad(0, 0, kScreenWidth, kScreenHeight, 1, 1, 1, 1));
  PopTextureMode();
  EndScene();
}

}  // namespace

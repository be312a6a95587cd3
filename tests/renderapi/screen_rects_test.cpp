// Screen rectangles: clipping with the texture coordinates cut in proportion, the GL quads and
// their state, and the software rectangles (textured triangles, keyed flat rectangles, the
// screen-door darkening and the colour-table tint).
#include "renderapi/screen_rects.h"

#include <gtest/gtest.h>

#include "core/gr2d/kanwa/colour_table.h"
#include "core/rdzen/sterta.h"
#include "renderapi/render_state.h"
#include "renderapi/renderer_switch.h"
#include "renderapi/software_texture_table.h"
#include "renderapi/texture_slots.h"
#include "renderapi/vertex_colour.h"
#include "tests/renderapi/draw_fixture.h"
#include "tests/renderapi/gl_call_recorder.h"
#include "tests/renderapi/raster_fixture.h"
#include "tests/renderapi/texture_fixture.h"

namespace {

constexpr double kAlways = 0x0207, kLequal = 0x0203, kBlend = 0x0BE2, kZero = 0, kOne = 1;
constexpr double kSrcAlpha = 0x0302;

float DeviceX(int32_t x) { return float(x - 320) * 0.003125f; }
float DeviceY(int32_t y) { return float(240 - y) * 0.004166667f; }

class ScreenRectsTest : public ::testing::Test {
 protected:
  void TearDown() override { RemoveGLRecorder(); }
};

// Clipping cuts the texture coordinates in proportion; a rectangle of no width, or one wholly
// off the screen, draws nothing.
TEST_F(ScreenRectsTest, TexturedRectClipsToTheScreen) {
  struct Case {
    int32_t x, y, w, h;
    bool drawn;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // where drawn
    float s0 = 0, t0 = 0, s1 = 0, t1 = 0;
  };
  const Case cases[] = {
      {-10, 0, 20, 10, true, 0, 0, 10, 10, 0.5f, 0, 1, 1},
      {630, 0, 20, 10, true, 630, 0, 640, 10, 0, 0, 0.5f, 1},
      {0, -5, 10, 10, true, 0, 0, 10, 5, 0, 0.5f, 1, 1},
      {5, 470, 10, 40, true, 5, 470, 15, 480, 0, 0, 1, 0.25f},
      {-320, -240, 1280, 960, true, 0, 0, 640, 480, 0.25f, 0.25f, 0.75f, 0.75f},
      {10, 10, 0, 10, false},
      {10, 10, -5, 10, false},
      {700, 0, 20, 10, false},
      {-30, 0, 20, 10, false},
      {0, 480, 10, 10, false},
  };
  for (const Case& c : cases) {
    InstallGLRecorder();
    DrawTexturedRect(c.x, c.y, c.w, c.h, 0xFFFFFFFF, 0, 0, 1, 1, 0.5f);
    std::vector<RecordedGLCall> corners = RecordedCalls("glVertex3f");
    std::vector<RecordedGLCall> coords = RecordedCalls("glTexCoord2f");
    if (!c.drawn) {
      EXPECT_TRUE(RecordedGL.empty()) << c.x << "," << c.y << " " << c.w << "x" << c.h;
      continue;
    }
    ASSERT_EQ(corners.size(), 4u);
    ASSERT_EQ(coords.size(), 4u);
    const int32_t xs[4] = {c.x0, c.x1, c.x1, c.x0}, ys[4] = {c.y0, c.y0, c.y1, c.y1};
    const float ss[4] = {c.s0, c.s1, c.s1, c.s0}, ts[4] = {c.t0, c.t0, c.t1, c.t1};
    for (int k = 0; k < 4; ++k) {
      EXPECT_FLOAT_EQ(float(corners[k].args[0]), DeviceX(xs[k])) << c.x << " corner " << k;
      EXPECT_FLOAT_EQ(float(corners[k].args[1]), DeviceY(ys[k])) << c.y << " corner " << k;
      EXPECT_FLOAT_EQ(float(corners[k].args[2]), 0.5f);
      EXPECT_FLOAT_EQ(float(coords[k].args[0]), ss[k]) << c.x << " corner " << k;
      EXPECT_FLOAT_EQ(float(coords[k].args[1]), ts[k]) << c.y << " corner " << k;
    }
  }
}

// The GL colour is the vertex colour word, read in memory order; the secondary colour is black
// when the extension is on.
TEST_F(ScreenRectsTest, TexturedRectColourOnGL) {
  for (bool secondary : {false, true}) {
    InstallGLRecorder(secondary);
    DrawTexturedRect(0, 0, 8, 8, PackGLColour(200, 100, 50, 25), 0, 0, 1, 1, 0);
    std::vector<RecordedGLCall> colours = RecordedCalls("glColor4ub");
    ASSERT_EQ(colours.size(), 1u);
    EXPECT_EQ(colours[0].args, (std::vector<double>{200, 100, 50, 25}));
    std::vector<RecordedGLCall> black = RecordedCalls("glSecondaryColor3ubEXT");
    ASSERT_EQ(black.size(), secondary ? 1u : 0u);
    if (secondary) {
      EXPECT_EQ(black[0].args, (std::vector<double>{0, 0, 0}));
    }
  }
}

// The screen quad switches depth test and writes off around itself and restores them.
TEST_F(ScreenRectsTest, ScreenQuadTurnsDepthOffAndBack) {
  InstallGLRecorder();
  DrawScreenQuad(-5, 470, 20, 20, 0.25f, 0.5f, 0.75f, 1.0f);
  EXPECT_EQ(RecordedNames({"glDepthFunc", "glDepthMask", "glBegin", "glEnd"}),
            (std::vector<std::string>{"glDepthMask", "glDepthFunc", "glBegin", "glEnd",
                                      "glDepthFunc", "glDepthMask"}));
  std::vector<RecordedGLCall> funcs = RecordedCalls("glDepthFunc");
  EXPECT_EQ(funcs[0].args[0], kAlways);
  EXPECT_EQ(funcs[1].args[0], kLequal);
  std::vector<RecordedGLCall> corners = RecordedCalls("glVertex3f");
  ASSERT_EQ(corners.size(), 4u);
  EXPECT_FLOAT_EQ(float(corners[0].args[0]), DeviceX(0));
  EXPECT_FLOAT_EQ(float(corners[2].args[0]), DeviceX(15));
  EXPECT_FLOAT_EQ(float(corners[2].args[1]), DeviceY(480));
  EXPECT_EQ(RecordedCalls("glColor4f")[0].args, (std::vector<double>{0.25, 0.5, 0.75, 1.0}));
  EXPECT_EQ(RenderStates.depthTest, 1);
  EXPECT_EQ(RenderStates.depthWrite, 1);
}

// Tint: colour + frame x alpha; darken: frame x (1 - amount); each restores the blend mode.
TEST_F(ScreenRectsTest, TintAndDarkenBlendOnGL) {
  struct Case {
    bool darken;
    double source, destination;
    std::vector<double> colour;
  };
  for (const Case& c : {Case{false, kOne, kSrcAlpha, {51.0f / 255.0f, 102.0f / 255.0f, 1.0f, 0.2f}},
                        Case{true, kZero, kSrcAlpha, {0, 0, 0, 0.75f}}}) {
    InstallGLRecorder();
    SetBlendMode(kBlendOpaque);
    RecordedGL.clear();
    if (c.darken)
      DarkenRect(0, 0, 10, 10, 0.25f);
    else
      FillRectTinted(0, 0, 10, 10, nullptr, 0, 0, 0, 51, 102, 255, 51);
    std::vector<RecordedGLCall> funcs = RecordedCalls("glBlendFunc");
    ASSERT_EQ(funcs.size(), 2u);
    EXPECT_EQ(funcs[0].args, (std::vector<double>{c.source, c.destination}));
    EXPECT_EQ(funcs[1].args, (std::vector<double>{kOne, kZero}));
    std::vector<RecordedGLCall> colour = RecordedCalls("glColor4f");
    ASSERT_EQ(colour.size(), 1u);
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(float(colour[0].args[k]), float(c.colour[k]));
    EXPECT_EQ(RecordedCalls("glEnable")[0].args[0], kBlend);
    EXPECT_EQ(RecordedCalls("glDisable").back().args[0], kBlend) << "opaque again";
    EXPECT_EQ(GetBlendMode(), kBlendOpaque);
  }
}

// Software, at a depth: the bound texture as two triangles, texels from the clipped
// coordinates (s from 0.5 after a clip of half the width).
TEST_F(ScreenRectsTest, SoftwareTexturedRectAtADepthDrawsTwoTriangles) {
  SoftwareScreen screen;
  TestTexture texture(4, 4, 1, kKeyNone, true);  // 16 x 16
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) texture.SetTexel(x, y, uint8_t(1 + x));
  BindRasterTexture(&texture.texture);
  DrawTexturedRect(-20, 100, 40, 30, PackSoftwareColour(255, 255, 255, 255), 0, 0, 1, 1, 0.5f);
  EXPECT_EQ(screen.CountChanged(), 20 * 30);
  EXPECT_EQ(screen.CountChanged(0, 100, 20, 130), 20 * 30);
  // The left edge samples texel column (int)(15 x 0.5) = 7 at full shade.
  EXPECT_EQ(screen.Pixel(0, 110), uint16_t(texture.table[15 * 256 + 8]));
  EXPECT_EQ(screen.Depth(0, 110), 16000);
}

// Software, at depth 0: only a keyed slot draws, flat, the key's texels left out; texture
// coordinates 0 to 1 cover the whole texture.
class ScreenRectsSlotTest : public TextureFilesTest {};

TEST_F(ScreenRectsSlotTest, SoftwareFlatRectDrawsTheKeyedSlot) {
  TdfTexture tex;
  tex.format = "p8";
  tex.lodSmall = tex.lodLarge = 32;
  tex.palette.assign(256, 0xFF808080);
  tex.palette[255] = 0xFFFFFFFF;
  tex.texels.assign(32 * 32, 7);
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 16; ++x) tex.texels[size_t(y) * 32 + x] = 255;  // the key
  UseFiles({{"g\\keyed.3df", TdfBytes(tex)},
            {"g\\shaded.3df", TdfBytes(tex)},
            {"gfx_3d\\textures\\1.spt", "keyed.3df k_b\n"}});
  LoadSoftwareTextureTable("gfx_3d\\textures\\1.spt");
  SoftwareScreen screen;
  CreateTextureFromFile(0, "g\\keyed.3df", 0);
  CreateTextureFromFile(1, "g\\shaded.3df", 0);
  BindTexture(1);
  DrawTexturedRect(100, 100, 32, 32, PackSoftwareColour(255, 255, 255, 255), 0, 0, 1, 1, 0);
  EXPECT_EQ(screen.CountChanged(), 0) << "a shaded texture draws nothing flat";
  BindTexture(0);
  DrawTexturedRect(100, 100, 32, 32, PackSoftwareColour(255, 255, 255, 255), 0, 0, 1, 1, 0);
  EXPECT_EQ(screen.CountChanged(), 16 * 32);
  EXPECT_EQ(screen.CountChanged(116, 100, 132, 132), 16 * 32);
}

// Software darkening: black through the screen-door pattern of the amount, clipped to the
// surface (amount 0.5 is level 5: 24 of every 64 pixels).
TEST_F(ScreenRectsTest, SoftwareDarkenStipplesInsideTheSurface) {
  SoftwareScreen screen(0xFFFF);
  DarkenRect(-8, -8, 16, 16, 0.5f);
  EXPECT_EQ(screen.CountChanged(), 24);
  EXPECT_EQ(screen.CountChanged(0, 0, 8, 8), 24);
  DarkenRect(632, 472, 100, 100, 1.0f);
  EXPECT_EQ(screen.CountChanged(632, 472, 640, 480), 64);
  DarkenRect(700, 0, 10, 10, 1.0f);
  EXPECT_EQ(screen.CountChanged(), 24 + 64);
}

// Software tint: the rectangle through the colour table; without a table nothing changes.
TEST_F(ScreenRectsTest, SoftwareTintRemapsThroughTheColourTable) {
  SoftwareScreen screen(0xFFFF);
  FillRectTinted(0, 0, 10, 10, nullptr, 0, 0, 0, 255, 0, 0, 255);
  EXPECT_EQ(screen.CountChanged(), 0);
  ColourTable* half = MakeColourTable(ScreenPixelFormat, nullptr, 0.5, 0.0);
  FillRectTinted(630, 470, 20, 20, half, 0, 0, 0, 255, 0, 0, 255);
  ShadeRect(0, 0, 4, 4, half, 1.0f, 128);
  EXPECT_EQ(screen.CountChanged(), 100 + 16);
  EXPECT_EQ(screen.Pixel(635, 475), half->Entries16()[0xFFFF]);
  Sterta::Free(half);
}

}  // namespace

// The interface drawn on both renderers through the GUI driver (Mesa through SDL's offscreen
// driver for GL): the GUI fonts with colour tags, shadows, wrapping and centring, the sheet and
// 3D fonts, the letterbox bars, the signature's fades on the test clock, the tile frames and
// the selection marker of the combat grid, and a scroll bar's thumb. Each case writes its
// pictures to test-pictures/ (gui_*_sw.bmp and gui_*_gl.bmp) and compares the two paths by
// 8x8 block averages.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "main/bitmapengine/sprites.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gui/font/font3d.h"
#include "main/gui/font/gui_fonts.h"
#include "main/gui/font/sheet_font.h"
#include "main/gui/gui_dispatch.h"
#include "main/gui/gui_resources.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_signature.h"
#include "main/gui/gui_utils/tile_marks.h"
#include "main/gui/scroll_bar.h"
#include "renderapi/render_state.h"
#include "renderapi/renderer_switch.h"
#include "renderapi/vertex_colour.h"
#include "tests/support/gl_display.h"
#include "tests/support/gui_driver.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_pictures.h"

namespace {

using Picture = std::vector<uint16_t>;

struct Box {
  int32_t left = 640, top = 480, right = -1, bottom = -1;
  int32_t pixels = 0;
  bool Empty() const { return pixels == 0; }
  int32_t CentreX() const { return (left + right) / 2; }
};

// Where `picture` differs from `background` within the rectangle (right and bottom excluded).
Box Changed(const Picture& picture, const Picture& background, int32_t x0, int32_t y0, int32_t x1,
            int32_t y1) {
  Box box;
  for (int32_t y = std::max(y0, 0); y < std::min(y1, 480); ++y)
    for (int32_t x = std::max(x0, 0); x < std::min(x1, 640); ++x) {
      const size_t i = size_t(y) * 640 + size_t(x);
      if (picture[i] == background[i]) continue;
      ++box.pixels;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  return box;
}

// Pixels of the rectangle close to the colour.
int32_t ColourPixels(const Picture& picture, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                     ScreenRgb colour, int32_t tolerance = 12) {
  int32_t count = 0;
  for (int32_t y = std::max(y0, 0); y < std::min(y1, 480); ++y)
    for (int32_t x = std::max(x0, 0); x < std::min(x1, 640); ++x) {
      ScreenRgb p = RgbOf(picture[size_t(y) * 640 + size_t(x)]);
      count += std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
               std::abs(p.b - colour.b) <= tolerance;
    }
  return count;
}

// The mean brightness (r + g + b) of the rectangle.
double Brightness(const Picture& picture, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  double sum = 0.0;
  for (int32_t y = y0; y < y1; ++y)
    for (int32_t x = x0; x < x1; ++x) {
      ScreenRgb p = RgbOf(picture[size_t(y) * 640 + size_t(x)]);
      sum += p.r + p.g + p.b;
    }
  return sum / double((x1 - x0) * (y1 - y0));
}

class GuiScreenTest : public InTempDirTest {
 protected:
  // Draws with `draw` on each path (software, then GL), each a start of the game on that
  // renderer with a driver of its own, writes the pictures as gui_<name> and runs `check`.
  void BothPaths(const std::string& name, const std::function<Picture(GuiDriver&)>& draw,
                 const std::function<void(GuiDriver&, const Picture&)>& check) {
    for (int32_t renderer : {0, 1}) {
      GuiDriver driver;
      ASSERT_TRUE(driver.Start(renderer));
      if (renderer == 1) REQUIRE_GL_PATH();
      SCOPED_TRACE(driver.PathName());
      Picture picture = draw(driver);
      driver.Picture("gui_" + name, picture);
      check(driver, picture);
      pictures[renderer] = picture;
    }
  }
  void ExpectParity(int32_t tolerance, int32_t bound) const {
    EXPECT_LE(DifferingBlocks(pictures[0], pictures[1], tolerance), bound);
  }
  Picture pictures[2];
};

// White, cyan and yellow letters with a near-black shadow one pixel right and down; an
// unshadowed line without it; a wrapped line on three lines; a centred title on its centre.
TEST_F(GuiScreenTest, GuiFontsDrawTagsShadowsWrappingAndCentring) {
  const uint32_t white = 0xFFFF;
  auto draw = [&](GuiDriver& d) {
    return d.Frame([&] {
      DrawShadowedText(3, 20, 20, "System <cyan>cyan <yellow>yellow", white, 1);
      DrawShadowedText(2, 20, 50, "small text without a shadow", white, 0);
      DrawWrappedText(1, 20, 90, "a dialog line long enough to wrap on three lines here", 250,
                      white, 1, 3);
      DrawShadowedTextCentred(0, 320, 300, "CREDITS", ScreenColour(255, 220, 90), 1);
    });
  };
  BothPaths("fonts", draw, [](GuiDriver& d, const Picture& p) {
    const Picture bg = d.Background();
    EXPECT_GT(ColourPixels(p, 20, 15, 400, 35, {255, 255, 255}), 30);
    EXPECT_GT(ColourPixels(p, 20, 15, 400, 35, {0, 168, 168}), 30);     // <cyan>
    EXPECT_GT(ColourPixels(p, 20, 15, 400, 35, {255, 255, 84}), 30);    // <yellow>
    EXPECT_GT(ColourPixels(p, 20, 15, 400, 35, {10, 10, 10}, 10), 30);  // the shadow
    EXPECT_EQ(ColourPixels(p, 18, 47, 400, 62, {10, 10, 10}, 10), 0);
    EXPECT_GT(ColourPixels(p, 18, 47, 400, 62, {255, 255, 255}), 30);
    // The wrapped line: ink in three bands of 16 rows (font 1's height) and not below.
    for (int32_t line = 0; line < 3; ++line)
      EXPECT_FALSE(Changed(p, bg, 15, 88 + 16 * line, 300, 88 + 16 * (line + 1)).Empty()) << line;
    EXPECT_TRUE(Changed(p, bg, 15, 88 + 48 + 2, 300, 88 + 80).Empty());
    EXPECT_LE(Changed(p, bg, 15, 86, 640, 140).right, 20 + 250 + 12);
    const Box title = Changed(p, bg, 0, 295, 640, 320);
    ASSERT_FALSE(title.Empty());
    EXPECT_NEAR(title.CentreX(), 320, 3);
  });
  // The GL compositor places its texts one pixel up and left of the software's.
  ExpectParity(40, 40);
}

// The sheet fonts stand on their line from their glyph sheets; the 3D message font scales from
// the left, or about each glyph's own middle with the in-place flag, where the centring uses
// the unscaled width.
TEST_F(GuiScreenTest, SheetAndThreeDFontsDrawTheirText) {
  auto draw = [&](GuiDriver& d) {
    return d.Frame(
        [] {
          DrawSheetText(20, 330, "HP 42", 1);
          DrawSheetTextCentred(320, 360, "items 7", 0);
          DrawSheetTextCentredIn(400, 420, "1234", 200, 2);
        },
        [] {
          PushBlendMode();
          SetBlendMode(1);
          GameFont3D->DrawText("3D caption", PackVertexColour(255, 255, 255, 255), 0, 20.0f, 60.0f,
                               1.0f);
          GameFont3D->DrawTextCentered("Scaled", PackVertexColour(90, 255, 120, 255), 0, 320.0f,
                                       160.0f, 2.0f);
          GameFont3D->DrawTextCentered("In place", PackVertexColour(255, 140, 60, 255), 1, 320.0f,
                                       250.0f, 2.0f);
          PopBlendMode();
        });
  };
  BothPaths("sheet_and_3d", draw, [](GuiDriver& d, const Picture& p) {
    const Picture bg = d.Background();
    // The sheet texts: red "HP 42" standing on y = 330, the centred one on 320, the boxed one
    // centred in 400..600.
    const Box hp = Changed(p, bg, 0, 300, 300, 340);
    ASSERT_FALSE(hp.Empty());
    EXPECT_LE(hp.bottom, 331);
    EXPECT_GE(hp.top, 330 - 8);
    EXPECT_GT(ColourPixels(p, 0, 300, 300, 340, RgbOf(0xF9E7), 16), 20);
    EXPECT_NEAR(Changed(p, bg, 0, 345, 640, 365).CentreX(), 320, 4);
    EXPECT_NEAR(Changed(p, bg, 300, 390, 640, 425).CentreX(), 500, 4);
    // The 3D texts: the caption's glyphs rise above y = 60; "Scaled" is centred on its scaled
    // width, "In place" on its unscaled width with each glyph grown about its middle.
    // A glyph's top is three quarters of its height above y: 16 rows from 48.
    const Box caption = Changed(p, bg, 0, 30, 640, 75);
    ASSERT_FALSE(caption.Empty());
    EXPECT_GE(caption.top, 48);
    EXPECT_LE(caption.bottom, 63);
    EXPECT_GE(caption.left, 19);
    const float scaledWidth = GameFont3D->TextWidth("Scaled") * 2.0f;
    const Box scaled = Changed(p, bg, 0, 100, 640, 170);
    EXPECT_NEAR(scaled.left, 320 - scaledWidth / 2, 3) << scaled.left << ".." << scaled.right;
    EXPECT_NEAR(scaled.CentreX(), 320, 14);
    // In place the glyphs keep their unscaled places and grow about their middles by (w + 1)/2
    // each side, so the text spans about its unscaled width and a glyph's growth more.
    const Box inPlace = Changed(p, bg, 0, 190, 640, 260);
    const float unscaled = GameFont3D->TextWidth("In place");
    EXPECT_NEAR(inPlace.CentreX(), 320, 8) << inPlace.left << ".." << inPlace.right;
    EXPECT_GT(inPlace.right - inPlace.left, unscaled);
    EXPECT_LT(inPlace.right - inPlace.left, unscaled + 14);
    EXPECT_GT(scaled.right - scaled.left, 1.7f * GameFont3D->TextWidth("Scaled"));
  });
  ExpectParity(40, 60);
}

// The bars cover rows 0-39 and 439-479; the signature shows at (0, 440) from 2 s to 8 s after
// it was asked for, fading in during its first second and out during its last.
TEST_F(GuiScreenTest, LetterboxBarsAndTheSignaturesFades) {
  std::vector<double> signature[2];
  auto draw = [&](GuiDriver& d) {
    gui_panorama = 1;  // the resources' loading switched it off
    gui_panorama_height = 40;
    ShowSignature(1);
    Picture shown;
    const double times[] = {1.0, 2.5, 5.0, 7.5, 9.0};
    double clock = 0.0;
    std::vector<double>& seen = signature[d.OnGL() ? 1 : 0];
    seen.clear();
    for (double t : times) {
      d.AdvanceClock(t - clock);
      clock = t;
      Picture p = d.Frame();
      seen.push_back(Brightness(p, 2, 442, 62, 458));
      if (t == 5.0) shown = p;
      d.Picture("gui_signature_" + std::to_string(int(t * 10)), p);
    }
    HideSignature();
    EXPECT_EQ(GuiFinalPass, 0);
    return shown;
  };
  BothPaths("letterbox", draw, [&](GuiDriver& d, const Picture& p) {
    for (int32_t y : {0, 39, 439, 479})
      EXPECT_EQ(ColourPixels(p, 100, y, 640, y + 1, {0, 0, 0}, 0), 540) << y;
    for (int32_t y : {40, 438})
      EXPECT_EQ(ColourPixels(p, 100, y, 640, y + 1, {0, 0, 0}, 0), 0) << y;
    const std::vector<double>& s = signature[d.OnGL() ? 1 : 0];
    EXPECT_EQ(s[0], 0.0) << "under the bar before 2 s";
    EXPECT_EQ(s[4], 0.0) << "gone after 8 s";
    EXPECT_GT(s[2], 100.0);  // the green picture, fully shown
    EXPECT_GT(s[1], 0.25 * s[2]);
    EXPECT_LT(s[1], 0.75 * s[2]);
    EXPECT_GT(s[3], 0.25 * s[2]);
    EXPECT_LT(s[3], 0.75 * s[2]);
  });
  ExpectParity(40, 10);
  gui_panorama = 0;
}

// Filled cells and half cells of the grid in the scene pass (the software path tints through
// its ramp, GL blends the colour), and the selection marker's glowing trains around a cell.
TEST_F(GuiScreenTest, TileFramesAndTheSelectionMarker) {
  auto draw = [&](GuiDriver& d) {
    cftSelectedTileFX[0] = 120;
    cftSelectedTileFX[1] = 255;
    cftSelectedTileFX[2] = 160;
    ActorScale = 0.5f;  // the squares' sizes are in actor units
    d.PlaceGridCamera();
    for (int32_t step = 0; step < 20; ++step) StepSelectionMarker(5, 3);
    return d.Frame({}, [] {
      PushBlendMode();
      PushDepthWrite();
      SetBlendMode(2);
      SetDepthWrite(0);
      DrawTileFrame(1.0f, 0.2f, 0.2f, 0.6f, 1, 1, 0);
      for (int32_t style = 1; style <= 4; ++style)
        DrawTileFrame(0.2f, 0.4f, 1.0f, 0.7f, 2 * style - 1, 4, style);
      DrawTileFrame(1.0f, 1.0f, 1.0f, 0.5f, 0, 0, 5);  // no such style: nothing
      PopDepthWrite();
      PopBlendMode();
      DrawSelectionMarker();
    });
  };
  BothPaths("tiles", draw, [](GuiDriver& d, const Picture& p) {
    const Picture bg = d.Background();
    int32_t x = 0, y = 0;
    // The software path blends through a screen-door pattern: most pixels of a filled area
    // change, not all.
    d.CellPixel(1.5f, 1.5f, &x, &y);
    EXPECT_GE(Changed(p, bg, x - 3, y - 3, x + 4, y + 4).pixels, 25) << "the filled cell";
    d.CellPixel(0.5f, 0.5f, &x, &y);
    EXPECT_TRUE(Changed(p, bg, x - 3, y - 3, x + 4, y + 4).Empty()) << "the unknown style";
    // The half cells (corners 0 (c, r), 1 (c + 1, r), 2 (c + 1, r + 1), 3 (c, r + 1)): each
    // shows near the corner its triangle keeps and not near the one it leaves out.
    const struct {
      float col, row;
      bool shown;
    } halves[] = {{1.8f, 4.8f, true},   {1.15f, 4.15f, false},   // 1: 1-2-3 leaves 0 out
                  {3.15f, 4.8f, true},  {3.85f, 4.15f, false},   // 2: 0-2-3 leaves 1 out
                  {5.85f, 4.15f, true}, {5.15f, 4.85f, false},   // 3: 0-1-2 leaves 3 out
                  {7.15f, 4.15f, true}, {7.85f, 4.85f, false}};  // 4: 0-1-3 leaves 2 out
    for (const auto& h : halves) {
      d.CellPixel(h.col, h.row, &x, &y);
      EXPECT_EQ(!Changed(p, bg, x - 1, y - 1, x + 2, y + 2).Empty(), h.shown)
          << h.col << "," << h.row;
    }
    // The marker brightens the edges of cell (5, 3), not its middle.
    int32_t cx = 0, cy = 0, ex = 0, ey = 0;
    d.CellPixel(5.5f, 3.5f, &cx, &cy);
    d.CellPixel(6.0f, 3.5f, &ex, &ey);
    EXPECT_GT(Changed(p, bg, ex - 12, ey - 12, ex + 12, ey + 12).pixels, 20);
    EXPECT_LT(Changed(p, bg, cx - 2, cy - 2, cx + 3, cy + 3).pixels, 25);
  });
  ExpectParity(60, 80);
}

// A list's bar draws only its thumb, from the GUI's "GScrollBar.spr", where its value puts it;
// with an empty range none.
TEST_F(GuiScreenTest, AScrollBarDrawsItsThumbWhereItsValuePutsIt) {
  IL_ScrollBar bar;
  auto draw = [&](GuiDriver& d) {
    bar.Init(1, nullptr);
    bar.SetGeometry(12, 212, 8, 12, 0, 1);
    bar.SetPosition(600, 100);
    bar.SetRange(0.0f, 4.0f);
    bar.SetValue(3);
    return d.Frame([&] { bar.Draw(); });
  };
  BothPaths("scroll_bar", draw, [&](GuiDriver& d, const Picture& p) {
    const Picture bg = d.Background();
    const Box thumb = Changed(p, bg, 560, 60, 640, 360);
    EXPECT_EQ(thumb.left, 602);  // centred across the 12-pixel track
    EXPECT_EQ(thumb.top, 100 + 150);
    EXPECT_EQ(thumb.pixels, 8 * 12);
    bar.SetRange(0.0f, 0.0f);
    EXPECT_TRUE(Changed(d.Frame([&] { bar.Draw(); }), bg, 560, 60, 640, 360).Empty());
  });
}

}  // namespace

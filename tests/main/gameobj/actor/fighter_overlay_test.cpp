// The condition caption over a fighter: what DrawAfter3D hands the 3D font (text, place,
// colour, scale) for each set of conditions, and nothing for a dead fighter or one without a
// captioned condition; and the 3D font's stand-in on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "main/gameobj/actor/combat_tunables.h"
#include "main/gui/gui_services.h"
#include "main/gui/strarray/str_array.h"
#include "renderapi/render_system.h"
#include "tests/main/gameobj/actor/fighter_fixture.h"
#include "tests/support/gl_display.h"
#include "tests/support/gui_double.h"

namespace {

class FighterOverlayTest : public FighterTest {
 protected:
  Font3DRecorder font;
};

TEST_F(FighterOverlayTest, TheCaptionIsCentredAboveTheFighterInItsColour) {
  const std::string stunned = GetText(526), gassed = GetText(527);
  struct Case {
    const char* what;
    int32_t stunnedTurns, gassedTurns, burningTurns, rageReady, dying;
    std::string caption;  // empty: no call
  };
  const Case cases[] = {
      {"stunned and gassed", 2, 1, 0, 0, 0, stunned + " + " + gassed},
      {"burning alone has no caption", 0, 0, 3, 0, 0, ""},
      {"rage ready", 0, 0, 0, 1, 0, GetText(530)},
      {"dead with conditions left", 2, 1, 0, 1, 1, ""},
  };
  fighter_stunned_level = -12;
  fighter_stunned_color[0] = 255;
  fighter_stunned_color[1] = 200;
  fighter_stunned_color[2] = 16;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearWorld(0);
    font.calls.clear();
    Fighter* f = Make("f");
    f->boundingRect = {100, 50, 160, 170};
    f->stunnedTurns = c.stunnedTurns;
    f->gassedTurns = c.gassedTurns;
    f->burningTurns = c.burningTurns;
    f->rageReady = c.rageReady;
    f->combat.dying = c.dying;
    f->display.displayShadow = 0;  // its model was not drawn: no flames either
    f->DrawAfter3D();
    if (c.caption.empty()) {
      EXPECT_TRUE(font.calls.empty());
      continue;
    }
    ASSERT_EQ(font.calls.size(), 1u);
    const Font3DCall& call = font.calls[0];
    EXPECT_EQ(call.text, c.caption);
    EXPECT_TRUE(call.centred);
    EXPECT_EQ(call.x, 130);
    EXPECT_EQ(call.y, 38);
    EXPECT_EQ(call.colour, 0xFFFFC810u);
    EXPECT_FLOAT_EQ(call.scale, 0.5f);
  }
}

}  // namespace

namespace {

class Font3DStandInTest : public DisplayTest {};

// Until the interface has its font, the stand-in draws the text centred with the built-in font
// in the colour asked for, on either path.
TEST_F(Font3DStandInTest, DrawsCentredTextInItsColourOnBothPaths) {
  for (int32_t renderer : {0, 1}) {
    SCOPED_TRACE(renderer);
    Start(renderer);
    if (renderer == 1) REQUIRE_GL_PATH();
    BeginScene();
    ClearScreen(0);
    Gui().DrawTextCentered(320, 200, 0.5f, GameFont3D, "Stunned", 0xFFFFFF00u, 0);
    EndScene();
    std::vector<uint16_t> shown = renderer == 0 ? Shown() : PresentedFrame();
    int left = 640, right = -1, yellow = 0;
    for (int y = 190; y < 220; ++y)
      for (int x = 0; x < 640; ++x)
        if (shown[size_t(y) * 640 + x] == 0xFFE0) {
          ++yellow;
          left = std::min(left, x);
          right = std::max(right, x);
        }
    EXPECT_GT(yellow, 20);
    // Within a glyph: the GL text cache places its picture a few pixels off the canvas.
    EXPECT_NEAR((left + right) / 2, 320, 6) << "centred on x";
  }
}

}  // namespace

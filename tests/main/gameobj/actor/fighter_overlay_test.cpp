// The condition caption over a fighter: what DrawAfter3D hands the 3D font (text, place,
// colour, scale) for each set of conditions, and nothing for a dead fighter or one without a
// captioned condition.
#include <gtest/gtest.h>

#include <string>

#include "main/gameobj/actor/combat_tunables.h"
#include "main/gui/strarray/str_array.h"
#include "renderapi/vertex_colour.h"
#include "tests/main/gameobj/actor/fighter_fixture.h"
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
    EXPECT_EQ(call.colour, PackVertexColour(255, 200, 16, 255));
    EXPECT_FLOAT_EQ(call.scale, 0.5f);
  }
}

}  // namespace

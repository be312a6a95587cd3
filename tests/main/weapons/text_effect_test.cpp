// The floating text: its placement over a fighter and on the screen, the four phases with their
// movement and colours as the 3D font receives them, steps of 0 that end their phases at once,
// the standing start, the text's bound, and the spawn at once or through a Delayer.
#include "main/weapons/text_effect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "main/bitmapengine/bitmap_engine.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/weapons/delayer.h"
#include "renderapi/render_state.h"
#include "renderapi/vertex_colour.h"
#include "tests/main/weapons/weapon_fixture.h"

namespace {

constexpr float kRed[3] = {1.0f, 0.5f, 0.0f};

// Records the font's calls with the blend mode each was drawn in.
class BlendWatchingFont : public Font3DRecorder {
 public:
  BlendWatchingFont() {
    observe = [this](const Font3DCall&) { blendModes.push_back(GetBlendMode()); };
  }
  std::vector<int32_t> blendModes;
};

// The colour word the font got, as 0xAARRGGBB whichever back end is active.
uint32_t Argb(const Font3DCall& call) {
  const ColourBytes c = UnpackVertexColour(call.colour);
  return PackSoftwareColour(c.red, c.green, c.blue, c.alpha);
}

class TextEffectTest : public WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    saved_ = {teff_height,     teff_m1_step, teff_m2_step,
              teff_m2_timelen, teff_m3_step, teff_wait_a_little};
    Steps(0.5f, 0.5f, 2, 0.5f);
    teff_height = 0;
    teff_wait_a_little = 0;
    PerspectiveMode = 0;
    FixedMatrix = IdentityMat3;
  }
  void TearDown() override {
    teff_height = saved_.height;
    Steps(saved_.m1, saved_.m2, saved_.hold, saved_.m3);
    teff_wait_a_little = saved_.wait;
    TheBitmapEngine.scrollX = TheBitmapEngine.scrollY = 0;
    WeaponTest::TearDown();
  }
  static void Steps(float m1, float m2, int32_t hold, float m3) {
    teff_m1_step = m1;
    teff_m2_step = m2;
    teff_m2_timelen = hold;
    teff_m3_step = m3;
  }
  // A text over a fighter standing at the world point (the fixed projection: y on the screen is
  // the world's -y).
  TextEffect* Over(float worldY, const char* text = "hit") {
    Fighter* fighter = Make("f" + std::to_string(++made_));
    *fighter->x = 100.0f;
    *fighter->y = worldY;
    *fighter->z = 0.0f;
    return new TextEffect(*fighter, text, kRed);
  }
  // Updates until the text marks itself, at most 100; the updates made.
  static int32_t UpdatesToEnd(TextEffect& text) {
    int32_t updates = 0;
    while (text.to_kill == 0 && updates < 100) {
      text.Update();
      ++updates;
    }
    return updates;
  }

 private:
  struct Saved {
    int32_t height;
    float m1, m2;
    int32_t hold;
    float m3;
    int32_t wait;
  } saved_ = {};
  int made_ = 0;
};

TEST_F(TextEffectTest, ATextStartsOverItsFighterAndDriftsAwayFromTheTop) {
  struct Case {
    float worldY;
    int32_t x, y, slide;
  };
  // Projected 200 (below the top band) it rises; 79 and 30 start at 50 and sink.
  for (const Case& c : {Case{-200.0f, 100, 200, -1}, Case{-80.0f, 100, 80, -1},
                        Case{-79.0f, 100, 50, 1}, Case{-30.0f, 100, 50, 1}}) {
    SCOPED_TRACE(c.worldY);
    std::unique_ptr<TextEffect> text(Over(c.worldY));
    EXPECT_EQ(text->x, c.x);
    EXPECT_EQ(text->y, c.y);
    EXPECT_EQ(text->slide, c.slide);
    EXPECT_EQ(text->mode, kTextFadeIn);
    EXPECT_EQ(text->intensity, 0.0f);
    EXPECT_EQ(text->scale, 1.0f);
    EXPECT_EQ(text->lockOnScreen, 0);
    EXPECT_EQ(text->GetTypeCode(), kTypeTextEffect);
  }
  // teff_height x the actor scale above the fighter, on a projection where height shows.
  const float savedScale = ActorScale;
  ActorScale = 0.5f;
  teff_height = 40;
  FixedMatrix[5] = -1.0f;  // screen y = -(y - z)
  std::unique_ptr<TextEffect> raised(Over(-200.0f));
  EXPECT_EQ(raised->y, 220);
  ActorScale = savedScale;
  FixedMatrix = IdentityMat3;
  // On the screen: at the point given, rising.
  std::unique_ptr<TextEffect> caption(TextEffect::TextEffectAtScreen(320, 20, "Turn 2", kRed));
  EXPECT_EQ(caption->x, 320);
  EXPECT_EQ(caption->y, 20);
  EXPECT_EQ(caption->slide, -1);
}

// With steps of 0.5 and a hold of 2: fade in over 2 updates, flash over 3, hold 2, fade out 3;
// marked on the 10th update, moving one pixel each. The font gets white while fading in, the
// colour from white in the flash, the colour while holding and fading out; nothing at 0.
TEST_F(TextEffectTest, ThePhasesRunAndTheFontGetsTheirColours) {
  BlendWatchingFont font;
  std::unique_ptr<TextEffect> text(Over(-200.0f));
  text->scale = 0.75f;
  struct Step {
    int32_t mode, y;
    float intensity;
    uint32_t colour;  // what the font gets, 0: not drawn
  };
  const Step steps[] = {
      {1, 200, 0.0f, 0},          {1, 199, 0.5f, 0x7FFFFFFF}, {2, 198, 1.0f, 0xFFFFFFFF},
      {2, 197, 0.5f, 0xFFFFBF7F}, {2, 196, 0.0f, 0},          {3, 195, 1.0f, 0xFFFF7F00},
      {3, 194, 1.0f, 0xFFFF7F00}, {4, 193, 1.0f, 0xFFFF7F00}, {4, 192, 0.5f, 0x7FFF7F00},
      {4, 191, 0.0f, 0},          {4, 190, 0.0f, 0},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE("after update " + std::to_string(i));
    if (i > 0) text->Update();
    EXPECT_EQ(text->mode, steps[i].mode);
    EXPECT_EQ(text->y, steps[i].y);
    EXPECT_EQ(text->intensity, steps[i].intensity);
    EXPECT_EQ(text->to_kill, i == 10 ? 1 : 0);
    font.calls.clear();
    text->DrawAfter3D();
    if (steps[i].colour == 0) {
      EXPECT_TRUE(font.calls.empty());
      continue;
    }
    ASSERT_EQ(font.calls.size(), 1u);
    EXPECT_EQ(Argb(font.calls[0]), steps[i].colour);
    EXPECT_EQ(font.calls[0].text, "hit");
    EXPECT_EQ(font.calls[0].x, 100);
    EXPECT_EQ(font.calls[0].y, steps[i].y);
    EXPECT_EQ(font.calls[0].scale, 0.75f);
    EXPECT_TRUE(font.calls[0].centred);
  }
  ASSERT_FALSE(font.blendModes.empty());
  for (int32_t mode : font.blendModes) EXPECT_EQ(mode, 2);  // alpha blending
  EXPECT_EQ(text->timeLen, 0);
}

TEST_F(TextEffectTest, StepsOfZeroOrLessEndTheirPhasesAtOnce) {
  for (float step : {0.0f, -1.0f, std::nanf("")}) {
    SCOPED_TRACE(step);
    Steps(step, step, 0, step);
    std::unique_ptr<TextEffect> text(Over(-200.0f));
    EXPECT_EQ(UpdatesToEnd(*text), 4);
  }
  Steps(0.5f, 0.5f, 2, 0.5f);
  std::unique_ptr<TextEffect> text(Over(-200.0f));
  EXPECT_EQ(UpdatesToEnd(*text), 10);
  // A saved text of no known phase ends too.
  std::unique_ptr<TextEffect> damaged(Over(-200.0f));
  damaged->mode = 9;
  EXPECT_EQ(UpdatesToEnd(*damaged), 1);
}

// With teff_wait_a_little the text stands during the fade-in and the flash, then moves.
TEST_F(TextEffectTest, WaitingALittleKeepsTheTextStillUntilTheHold) {
  teff_wait_a_little = 1;
  std::unique_ptr<TextEffect> text(Over(-200.0f));
  std::vector<int32_t> ys;
  for (int32_t i = 0; i < 7; ++i) {
    text->Update();
    ys.push_back(text->y);
  }
  EXPECT_EQ(ys, (std::vector<int32_t>{200, 200, 200, 200, 199, 198, 197}));
}

TEST_F(TextEffectTest, TheTextKeepsThirtyOneCharactersAndFollowsTheScrollUnlessLocked) {
  Font3DRecorder font;
  const std::string forty(40, 'x');
  std::unique_ptr<TextEffect> text(Over(-200.0f, forty.c_str()));
  EXPECT_EQ(std::string(text->txt), forty.substr(0, 31));
  text->intensity = 1.0f;
  text->mode = kTextHold;
  TheBitmapEngine.scrollX = 10;
  TheBitmapEngine.scrollY = 20;
  text->DrawAfter3D();
  text->lockOnScreen = 1;
  text->DrawAfter3D();
  ASSERT_EQ(font.calls.size(), 2u);
  EXPECT_EQ(font.calls[0].x * 1000 + font.calls[0].y, 90 * 1000 + 180);
  EXPECT_EQ(font.calls[1].x * 1000 + font.calls[1].y, 100 * 1000 + 200);
  EXPECT_EQ(font.calls[0].text, forty.substr(0, 31));
}

// At once, or a Delayer of the ticks lets the text in; both at the scale asked.
TEST_F(TextEffectTest, SpawnedTextsJoinTheWorldAtOnceOrLater) {
  Fighter* target = Make("target");
  *target->y = -200.0f;
  SpawnTextEffect(*target, "now", kRed, 0.6f, 0);
  auto* now = dynamic_cast<TextEffect*>(WorldObjectListHead());
  ASSERT_NE(now, nullptr);
  EXPECT_STREQ(now->txt, "now");
  EXPECT_EQ(now->scale, 0.6f);
  SpawnTextEffect(*target, "later", kRed, 0.75f, 3);
  auto* delayer = dynamic_cast<Delayer*>(WorldObjectListHead());
  ASSERT_NE(delayer, nullptr);
  EXPECT_EQ(delayer->timeout, 3);
  auto* later = dynamic_cast<TextEffect*>(delayer->object);
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->scale, 0.75f);
  EXPECT_EQ(later->initialised, 1);  // with the Delayer
}

}  // namespace

// Background animations in a location: frame timing, wrapping, the render permission, the
// sprites borrowed from the location's sprite data, and what the frame shows.
#include "main/gameobj/gameobj/bitmap_animation.h"

#include <cstring>

#include "main/bitmapengine/konwgraf/conversion_cache.h"
#include "main/gameobj/gameobj/game_tick.h"
#include "main/script/name_table.h"
#include "tests/main/gameobj/level_fixture.h"
#include "tests/support/sprite_writer.h"

namespace {

// Puts a location with one animated flag on disk, enters it with ChangeLevel and drives the
// resulting object tick by tick. Load does the common setup and hands back the object; the tests
// then set its script variables and fields, call Update or RenderLevel, and read back the frame
// number, the hide flag or a screen pixel. Because the eight frames have one colour each, a single
// pixel tells which of them was drawn. The missing-variable test builds its location by hand,
// since Load expects the level change to succeed.
constexpr int32_t kFrames = 8;
constexpr int32_t kSide = 16;

// Frame 0 gives 0x0810 and frame 7 gives 0x4010, so the eight colours differ from one another and
// from the 0x001F expected of the background.
uint16_t FrameColour(int32_t frame) { return uint16_t(0x0800 * (frame + 1) + 0x0010); }

// kFrames opaque frames of one colour each.
std::string FlagSprite() {
  SpriteWriter writer(0);
  for (int32_t frame = 0; frame < kFrames; ++frame)
    writer.Raw(kSide, kSide, 0, true, std::vector<uint16_t>(kSide * kSide, FrameColour(frame)));
  return writer.Bytes();
}

class BitmapAnimationTest : public level_test::LevelTest {
 protected:
  // The location "yard" with the animation "flag" at (200, 100).
  BitmapAnimation* Load(int32_t speed, const std::string& body = "") {
    locations.Object("yard", "yard.lev", LocationBuilder::LevelScript())
        .Object("yard", "flag.ba", LocationBuilder::AnimationScript(200, 100, speed, "flag", body))
        .Sprite("yard", "flag.spr", FlagSprite());
    locations.Write();
    EXPECT_EQ(CommonDataFile.Open("dat\\common\\other.dat", "dat\\common\\other", 0), 1);
    StartDisplay();
    StartNewGame();
    ChangeLevel("yard", 0, 0);
    // The cast yields null for a missing object and for one of another class alike. EXPECT_NE does
    // not end the test, so callers check the pointer again with ASSERT_NE before they use it.
    auto* flag = dynamic_cast<BitmapAnimation*>(FindObjectByName("flag"));
    EXPECT_NE(flag, nullptr);
    return flag;
  }
  static int32_t& Variable(BitmapAnimation& flag, const char* name) {
    return *flag.scripter->FindIntVariable(InternName(name));
  }
  // Takes location coordinates and removes the scroll: with scrollX 10 and scrollY 20, the point
  // (205, 105) is read from column 195 of row 85. The index is not checked, so the point must lie
  // on the visible screen.
  static uint16_t ShownAt(int32_t x, int32_t y) {
    return FrameBuffer[size_t(y - TheBitmapEngine.scrollY) * kScreenWidth + size_t(x) -
                       size_t(TheBitmapEngine.scrollX)];
  }
};

// The expected numbers amount to 30 ticks a second. Speed 15 moves half a frame a tick; speed 45
// moves one and a half, giving 1.5, 3, 4.5, 6, 7.5 and 9, seen as 1, 3, 4, 6, 7 and, past the
// eighth frame, 1. A negative speed stays at frame 0 and does not run backwards.
TEST_F(BitmapAnimationTest, TheSpeedCountsFramesPerSecondAndTheFramesWrap) {
  struct Case {
    int32_t speed;
    std::vector<int32_t> frames;  // after each tick
  } cases[] = {{15, {0, 1, 1, 2, 2, 3}},
               {45, {1, 3, 4, 6, 7, 1}},
               {240, {0, 0, 0}},  // eight frames a tick: a whole turn
               {-30, {0, 0, 0}}};
  BitmapAnimation* flag = Load(15);
  ASSERT_NE(flag, nullptr);
  ASSERT_EQ(flag->frames->frameCount, kFrames);
  EXPECT_EQ(flag->p[0], 200);
  EXPECT_EQ(flag->p[1], 100);
  for (const Case& c : cases) {
    *flag->speed = c.speed;
    // The counter is reset together with the frame, so that no case starts with timing left over
    // from the one before.
    flag->cnt = 0;
    *flag->cur_frame = 0;
    std::vector<int32_t> seen;
    for (size_t tick = 0; tick < c.frames.size(); ++tick) {
      flag->Update();
      seen.push_back(*flag->cur_frame);
    }
    EXPECT_EQ(seen, c.frames) << c.speed;
  }
}

TEST_F(BitmapAnimationTest, AFrameSetOutsideTheRangeWrapsToANonNegativeOne) {
  BitmapAnimation* flag = Load(15);
  ASSERT_NE(flag, nullptr);
  // Covers a negative within one turn, an exact negative turn, a large positive number and the
  // lowest int32_t, which cannot be negated without overflow.
  for (int32_t set : {-3, -8, 8 * 1000 + 2, INT32_MIN}) {
    *flag->cur_frame = set;
    *flag->speed = 0;
    flag->Update();
    EXPECT_GE(*flag->cur_frame, 0) << set;
    EXPECT_LT(*flag->cur_frame, kFrames) << set;
  }
  *flag->cur_frame = -3;
  *flag->speed = 0;
  // With speed 0 the wrap alone decides the result: -3 + 8 = 5, where a plain C++ remainder would
  // give -3.
  flag->Update();
  EXPECT_EQ(*flag->cur_frame, 5);
}

TEST_F(BitmapAnimationTest, AllowRenderReturningZeroHidesItForThatTickOnly) {
  BitmapAnimation* flag = Load(0,
                               "int shown; float fshown; function allowRender() { "
                               "if (fshown > 0.5) { return 0.0; }; return shown; };");
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(*flag->speed, 15);  // a speed of 0 becomes 15 at Init
  int32_t& shown = Variable(*flag, "shown");
  float& fshown = *flag->scripter->FindFloatVariable(InternName("fshown"));
  struct Case {
    int32_t shown;
    float fshown;
    uint8_t hidden;
  } cases[] = {{0, 0.0f, 1}, {1, 0.0f, 0}, {0, 1.0f, 0}, {7, 0.0f, 0}};
  // An integer zero and a float zero count differently: {0, 0.0} returns the int and hides the
  // flag, while {0, 1.0} takes the early return of 0.0 and leaves it visible. A visible row
  // follows the hidden one, so a hide flag that outlived its tick would fail here.
  for (const Case& c : cases) {
    shown = c.shown;
    fshown = c.fshown;
    flag->Update();
    EXPECT_EQ(flag->disableRendering, c.hidden) << c.shown << " " << c.fshown;
  }
}

TEST_F(BitmapAnimationTest, TheFrameShowsTheCurrentFrameOverTheBackground) {
  BitmapAnimation* flag = Load(15);
  ASSERT_NE(flag, nullptr);
  for (int32_t frame : {0, 3, 7}) {
    *flag->cur_frame = frame;
    flag->disableRendering = 0;
    RenderLevel();
    // The 16 by 16 sprite at (200, 100) covers this point; the one checked next lies five pixels
    // left of its edge.
    EXPECT_EQ(ShownAt(205, 105), FrameColour(frame)) << frame;
    EXPECT_EQ(ShownAt(195, 105), 0x001F) << frame;  // the background beside it
  }
  flag->disableRendering = 1;
  RenderLevel();
  EXPECT_EQ(ShownAt(205, 105), 0x001F);
}

TEST_F(BitmapAnimationTest, TheSpritesBorrowTheLocationsDataAndAttachAgainAtRestore) {
  BitmapAnimation* flag = Load(15);
  ASSERT_NE(flag, nullptr);
  // Kept in a local because it is compared once more after the object has been removed.
  const uint8_t* borrowed = flag->frames->header;
  EXPECT_EQ(flag->frames->data, nullptr);  // not owned
  EXPECT_EQ(borrowed, LocationSpriteDataFile.GetPtr("flag.spr"));
  // A name the data lacks leaves the sprite empty; the restore attaches it again.
  int32_t sprite = FindNameId("spriteFile");
  flag->scripter->SetVariable(sprite, ScriptValue::String("nothing"));
  flag->ReloadGraphics();
  EXPECT_EQ(flag->frames->frameCount, 0);
  flag->scripter->SetVariable(sprite, ScriptValue::String("flag"));
  flag->Restore();
  EXPECT_EQ(flag->frames->frameCount, kFrames);
  // Destroying it leaves the data file's block alone.
  RemoveObject(flag);
  EXPECT_EQ(LocationSpriteDataFile.GetPtr("flag.spr"), borrowed);
  EXPECT_EQ(memcmp(borrowed, "spr1", 4), 0);
}

TEST_F(BitmapAnimationTest, AMissingVariableIsFatal) {
  // The script declares pos_x but no pos_y, which is the variable the error must name.
  locations.Object("yard", "yard.lev", LocationBuilder::LevelScript())
      .Object("yard", "flag.ba", "int pos_x; int cur_frame; int speed;");
  locations.Write();
  ASSERT_EQ(CommonDataFile.Open("dat\\common\\other.dat", "dat\\common\\other", 0), 1);
  StartDisplay();
  StartNewGame();
  // Cleared so that the exact comparison at the end sees nothing but this load's message.
  ClearErrorText();
  EXPECT_THROW(ChangeLevel("yard", 0, 0), Exception);
  EXPECT_EQ(std::string(KernelErrorText), "Variable pos_y not found\n");
}

}  // namespace

// The level mode's tick and frame: the order of their passes over the objects, the dirty rows,
// the screen shake and the view keys.
#include "main/gameobj/gameobj/game_tick.h"

#include <initializer_list>

#include "core/input.h"
#include "core/random_source.h"
#include "main/bitmapengine/konwgraf/conversion_cache.h"
#include "main/bitmapengine/model_render.h"
#include "main/gameobj/actor/actor_frame.h"
#include "main/gameobj/actor/ani_paths.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gui/gui_services.h"
#include "main/main_loop.h"
#include "main/user_settings.h"
#include "platform/intuition.h"
#include "renderapi/background_depth.h"
#include "renderapi/projected_shadows.h"
#include "renderapi/render_system.h"
#include "tests/main/gameobj/level_fixture.h"

namespace {

using level_test::Joined;
using level_test::Log;
using level_test::Only;

// These are the codes of a key going down; the same key going up has bit 0x80 added by Key below.
constexpr uint16_t kRawLeft = 0x4f, kRawRight = 0x4e, kRawUp = 0x4c, kRawCtrl = 0x66,
                   kRawShift = 0x60;

class GameTickTest : public level_test::LevelTest {
 protected:
  // Stubs linked in the order given.
  static std::vector<StubObject*> Stubs(std::initializer_list<const char*> tags) {
    // The caller gets plain pointers. Once a tick has deleted a marked object, its entry here
    // dangles and must not be used.
    std::vector<StubObject*> stubs;
    for (const char* tag : tags) stubs.push_back(new StubObject(tag));
    // Linking goes backwards because each object is put at the head: for a, b, c the order c, b, a
    // leaves a in front.
    for (auto it = stubs.rbegin(); it != stubs.rend(); ++it) LinkObjectAtHead(*it);
    return stubs;
  }

  // A 960x600 background, scrolled to (100, 50).
  void LoadBackground() {
    LocationSource& yard = locations.Location("yard");
    yard.width = 960;
    yard.height = 600;
    // The location has to be written out before its sprite file can be opened.
    locations.Write();
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(LocationSpriteDataFile.Open("dat\\yard\\sprite.dat", nullptr, 0), 1);
    TheBitmapEngine.LoadBackground("yard");
    // This is far enough from every edge that neither a scroll step of 10 nor a shake of 5 is cut
    // short by the limits.
    TheBitmapEngine.SetScroll(100, 50);
  }

  // One logic tick with the keys (raw numbers) held, as the main loop runs it.
  static void TickWithKeys(std::initializer_list<uint16_t> raws) {
    for (uint16_t raw : raws) PushWindowMessage(Key(raw, false));
    // Polling goes on until no input is left, so all the keys are down together before the step
    // runs.
    while (PollInputFrame() != 0) {
    }
    LevelLogicStep();
    // The keys are released after the step, so that the next call starts with none held.
    for (uint16_t raw : raws) PushWindowMessage(Key(raw, true));
    while (PollInputFrame() != 0) {
    }
  }
  static IntuiMessage Key(uint16_t raw, bool up) {
    IntuiMessage message = {};
    message.messageClass = IDCMP_RAWKEY;
    // For the left arrow, a press is 0x4f and a release is 0xcf.
    message.code = uint16_t(raw | (up ? 0x80 : 0));
    return message;
  }
};

// Only a is both enabled and unmarked, so it alone is updated. All four are told to forget killed
// objects, and c is destroyed after that, while it can no longer be reached through them. Although
// marked, d stays because it is disabled.
TEST_F(GameTickTest, TheTickRunsItsPassesInOrderAndDeletesOnlyEnabledMarkedObjects) {
  std::vector<StubObject*> stubs = Stubs({"a", "b", "c", "d"});
  stubs[1]->enabled = 0;
  stubs[2]->to_kill = 1;
  stubs[3]->to_kill = 1;
  stubs[3]->enabled = 0;
  GameTick();
  // The standin prefix is let through the filter although no such call is expected, so one would
  // show up and fail the comparison.
  EXPECT_EQ(Joined(Only({"a.", "b.", "c.", "d.", "standin."})),
            "a.PreUpdate a.Update "
            "a.ForgetKilledObjects b.ForgetKilledObjects "
            "c.ForgetKilledObjects d.ForgetKilledObjects c.~");
  EXPECT_EQ(level_test::WorldNames(), "a b d");
}

TEST_F(GameTickTest, AnObjectMarkingItselfIsSeenByTheNextPassesAndGoneAfterTheTick) {
  std::vector<StubObject*> stubs = Stubs({"a", "b", "c"});
  // The mark is set in the middle of the update pass: c is still updated after it, b still takes
  // part in the next pass, and only then is b destroyed.
  stubs[1]->onCall = [](StubObject& self, const std::string& call) {
    if (call == "Update") self.to_kill = 1;
  };
  GameTick();
  EXPECT_EQ(Joined(Only({"a.", "b.", "c."})),
            "a.PreUpdate b.PreUpdate c.PreUpdate a.Update b.Update c.Update "
            "a.ForgetKilledObjects b.ForgetKilledObjects c.ForgetKilledObjects b.~");
  EXPECT_EQ(level_test::WorldNames(), "a c");
  // Every object's screen rectangle was reset by the tick.
  EXPECT_EQ(stubs[0]->boundingRect.left, -1);
}

TEST_F(GameTickTest, TheFrameDrawsThePassesInOrderWithAndWithoutShadows) {
  StartDisplay();
  for (bool shadows : {true, false}) {
    // The world is emptied before the log, so that whatever the last round's objects log on their
    // way out is not counted in this one.
    ClearWorld(0);
    Log().clear();
    std::vector<StubObject*> stubs = Stubs({"a", "b"});
    stubs[0]->actor = 1;
    // A disabled object stays in the list but must not appear in any pass of the frame.
    stubs[1]->enabled = 0;
    // Static, because the callback captures nothing; it therefore keeps its text between rounds
    // and is cleared by hand.
    static std::string drawnWith;
    drawnWith.clear();
    stubs[0]->onCall = [](StubObject& self, const std::string& call) {
      if (call == "Draw3D") drawnWith += CurrentDrawnObject == &self ? "a " : "other ";
    };
    // The option works in reverse: 0 turns the shadows on and 1 turns them off.
    ShadowOption = shadows ? 0 : 1;
    ShadowsAvailable = 1;
    RenderLevel();
    std::string shadowPass = shadows ? "a.Draw3D " : "";
    EXPECT_EQ(Joined(Only({"a.", "b."})),
              "a.PreRender " + shadowPass +
                  "a.MarkDirty a.Draw2DPartial a.Draw2D a.PreDraw3D a.Draw3D a.DrawAfter3D "
                  "a.DrawOverlay2D")
        << shadows;
    // Both passes hand the object to the model renderer, and clear it after.
    EXPECT_EQ(drawnWith, shadows ? "a a " : "a ") << shadows;
    EXPECT_EQ(CurrentDrawnObject, nullptr);
  }
}

// The debug key's path display draws the paths over the frame, only while it is on.
TEST_F(GameTickTest, TheAnimationPathsAreDrawnOverTheFrameWhileShown) {
  StartDisplay();
  CreateAniPath(12, 8, 30, 8, 0, 0, 0, 0);
  // The full green mask is the brightest pure green in whatever pixel format the screen has.
  const uint16_t green = uint16_t(ScreenPixelFormat.green.mask);
  // The hidden round has to come first, since the toggle only flips the current state.
  for (bool shown : {false, true}) {
    if (shown) ToggleAniPathDisplay();
    RenderLevel();
    // The path runs along row 8 from column 12 to 30, so column 20 lies on it.
    EXPECT_EQ(FrameBuffer[8 * 640 + 20] == green, shown) << shown;
  }
}

// A rectangle is widened by 8 columns on both sides and held to columns 0 to 639: 630 to 700
// becomes 622 to 639. One that lies wholly off the screen marks nothing, even where the margin
// would reach back in, as with -100 to -1. The last case would overflow if the margin were applied
// without care for the extremes.
TEST_F(GameTickTest, DirtyRectanglesWidenTheRowsTheyCover) {
  struct Case {
    ObjectRect rect;
    int32_t row;
    BackgroundRowLimit expected;
  } cases[] = {
      {{-1, -1, -1, -1}, 0, {640, -1}},       {{0, 470, 100, 500}, 479, {0, 108}},
      {{0, 470, 100, 500}, 470, {0, 108}},    {{0, 470, 100, 500}, 469, {640, -1}},
      {{630, 0, 700, 0}, 0, {622, 639}},      {{5, -10, 6, 0}, 0, {0, 14}},
      {{-100, 5, -1, 5}, 5, {640, -1}},       {{640, 5, 700, 5}, 5, {640, -1}},
      {{100, 480, 120, 490}, 479, {640, -1}}, {{INT32_MIN, 3, INT32_MAX, 3}, 3, {0, 639}},
  };
  for (const Case& c : cases) {
    // Left 640 and right -1 stand for an empty row: any column that is added is smaller than the
    // one and larger than the other.
    std::fill(std::begin(DirtyRows), std::end(DirtyRows), BackgroundRowLimit{640, -1});
    AddDirtyRect(c.rect.left, c.rect.top, c.rect.right, c.rect.bottom);
    EXPECT_EQ(DirtyRows[c.row].left, c.expected.left) << c.rect.left << " " << c.row;
    EXPECT_EQ(DirtyRows[c.row].right, c.expected.right) << c.rect.left << " " << c.row;
  }
  // Rows only ever grow.
  std::fill(std::begin(DirtyRows), std::end(DirtyRows), BackgroundRowLimit{640, -1});
  AddDirtyRect(100, 10, 200, 10);
  // Widened, this is 142 to 168, inside the 92 to 208 already there, so the row must keep its
  // limits.
  AddDirtyRect(150, 10, 160, 10);
  EXPECT_EQ(DirtyRows[10].left, 92);
  EXPECT_EQ(DirtyRows[10].right, 208);
}

TEST_F(GameTickTest, TheFrameRebuildsTheDirtyRowsAndHandsTheDepthLinesOnePastTheirEnds) {
  StartDisplay();
  std::vector<StubObject*> stubs = Stubs({"a"});
  // With the margin of 8, columns 10 to 30 become 2 to 38, on rows 20 to 40 inclusive.
  stubs[0]->boundingRect = {10, 20, 30, 40};
  RenderLevel();
  EXPECT_EQ(DirtyRows[19].right, -1);
  EXPECT_EQ(DirtyRows[20].left, 2);
  EXPECT_EQ(DirtyRows[40].right, 38);
  ASSERT_NE(BackgroundDepth.rowSpans, nullptr);
  EXPECT_EQ(BackgroundDepth.rowSpans[40].first, 2);
  // The dirty rows hold their last column, the depth spans one past it: 38 becomes 39, and the -1
  // of an empty row becomes 0.
  EXPECT_EQ(BackgroundDepth.rowSpans[40].end, 39);
  EXPECT_EQ(BackgroundDepth.rowSpans[41].first, 640);
  EXPECT_EQ(BackgroundDepth.rowSpans[41].end, 0);
}

TEST_F(GameTickTest, AShakeJittersTheViewAndPutsItBackExactly) {
  StartDisplay();
  LoadBackground();
  // A fixed random value makes the jitter of each frame predictable.
  SetGameRandomSource([] { return 5; });
  std::vector<StubObject*> stubs = Stubs({"a"});
  static std::vector<std::pair<int32_t, int32_t>> seen;
  seen.clear();
  // The scroll is recorded from inside the frame, because it is back at its old value when
  // RenderLevel returns.
  stubs[0]->onCall = [](StubObject&, const std::string& call) {
    if (call == "Draw2D") seen.push_back({TheBitmapEngine.scrollX, TheBitmapEngine.scrollY});
  };
  SetScreenShake(12);
  // One frame more than the shake lasts, to see the view drawn at rest again.
  for (int frame = 0; frame < 13; ++frame) {
    RenderLevel();
    EXPECT_EQ(TheBitmapEngine.scrollX, 100) << frame;
    EXPECT_EQ(TheBitmapEngine.scrollY, 50) << frame;
  }
  // The fixed source is removed before the ASSERT, which could otherwise leave it in place by
  // returning early.
  SetGameRandomSource(nullptr);
  ASSERT_EQ(seen.size(), 13u);
  // 5 % 6 while more than 10 frames are left, then 5 % 4.
  for (int frame = 0; frame < 13; ++frame) {
    // Frames 0 and 1 are drawn with 12 and 11 left, frames 2 to 11 with 10 down to 1, and frame 12
    // with none.
    int32_t jitter = frame < 2 ? 5 : frame < 12 ? 1 : 0;
    EXPECT_EQ(seen[frame].first, 100 + jitter) << frame;
    EXPECT_EQ(seen[frame].second, 50 + jitter) << frame;
  }
  EXPECT_EQ(ScreenShakeFrames, 0);
  EXPECT_EQ(FreeScrollFlag, 0);
  // A negative length is taken as no shake.
  SetScreenShake(-4);
  EXPECT_EQ(ScreenShakeFrames, 0);
}

TEST_F(GameTickTest, TheArrowKeysScrollTheView) {
  StartDisplay();
  LoadBackground();
  InitInputTimer(100, 30.0);
  // An arrow moves the view by 10, or by 1 with Ctrl held; opposite arrows cancel out, arrows on
  // different axes combine, and Shift stops the scrolling.
  struct Case {
    std::initializer_list<uint16_t> keys;
    int32_t dx, dy;
  } cases[] = {{{kRawLeft}, -10, 0},
               {{kRawLeft, kRawCtrl}, -1, 0},
               {{kRawLeft, kRawRight}, 0, 0},
               {{kRawUp, kRawRight}, 10, -10},
               {{kRawLeft, kRawShift}, 0, 0}};
  for (const Case& c : cases) {
    // Each case starts from the same place, so the steps do not add up.
    TheBitmapEngine.SetScroll(100, 50);
    TickWithKeys(c.keys);
    EXPECT_EQ(TheBitmapEngine.scrollX, 100 + c.dx) << c.dx << " " << c.dy;
    EXPECT_EQ(TheBitmapEngine.scrollY, 50 + c.dy) << c.dx << " " << c.dy;
  }
  // At the background's edge the scroll is held to it.
  TheBitmapEngine.SetScroll(0, 0);
  TickWithKeys({kRawLeft});
  EXPECT_EQ(TheBitmapEngine.scrollX, 0);
}

}  // namespace

// The interface's camera steps on a 2000x2000 background seen through the fixed projection:
// the party framed at once and eased, the jump to an object with the game box's room, the step
// towards a scroll position or an object, the adventure screens' edge scrolling, and the
// cutscene screen's camera that a scriptlet can switch off.
#include <gtest/gtest.h>

#include <string>

#include "core/input.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gui/gui_camera.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_system.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/script/script_services.h"
#include "main/script/scriptlets/scriptlets.h"
#include "tests/main/gameobj/gameobj_fixture.h"
#include "tests/support/fighter_script_builder.h"
#include "tests/support/scriptlet_data.h"
#include "tests/support/test_fighters.h"

namespace {

class CameraTest : public GameObjectTest {
 protected:
  void SetUp() override {
    GameObjectTest::SetUp();
    LevelCameraValues values;
    values.cameraScale = 0.0057f;
    values.rotxy = -0.5235988f;
    values.frontPlane = 600.0f;
    values.backPlane = -600.0f;
    values.actorScale = 1.5f;
    ApplyLevelCamera(values);
    SetupLevelCamera();
    TheBitmapEngine.backgroundWidth = 2000;
    TheBitmapEngine.backgroundHeight = 2000;
    TheBitmapEngine.viewWidth = 640;
    TheBitmapEngine.viewHeight = 480;
    TheBitmapEngine.SetScroll(300, 300);
  }
  void TearDown() override {
    TheBitmapEngine.Free();
    CommonDataFile.Close();
    GameObjectTest::TearDown();
  }
  // A hero whose camera point (160 x the actor scale above its feet) projects to about
  // (px, py); Seen() answers where exactly.
  TestHero* HeroSeenAt(const std::string& name, float px, float py) {
    auto* hero = new TestHero(Script(name, FighterScriptBuilder().Text()));
    hero->nameID = int32_t(heroes++);
    LinkObjectAtHead(hero);
    const float rise = 160.0f * ActorScale;
    float x = px, y = py, z = 0.0f;
    ScreenToFloor(&x, &y, &z, rise);
    *hero->x = x;
    *hero->y = y;
    *hero->z = z - rise;
    float sx = 0.0f, sy = 0.0f;
    CameraPointOf(*hero, &sx, &sy);
    EXPECT_NEAR(sx, px, 5.0f);
    EXPECT_NEAR(sy, py, 5.0f);
    return hero;
  }
  static Vec3 Seen(GameObject& object) {
    float x = 0.0f, y = 0.0f;
    CameraPointOf(object, &x, &y);
    return {x, y, 0.0f};
  }
  static void ExpectScroll(int32_t x, int32_t y) {
    EXPECT_EQ(TheBitmapEngine.scrollX, x);
    EXPECT_EQ(TheBitmapEngine.scrollY, y);
  }
  int32_t heroes = 1;
};

// Two heroes seen at about (100, 300) and (500, 340): the middle of their box less (320, 240)
// asks for about (-20, 80), which the view's clamp keeps at or right of 0; eased, a sixth of the
// way from the scroll, truncated.
TEST_F(CameraTest, ThePartyIsFramedAtOnceOrASixthOfTheWay) {
  const Vec3 a = Seen(*HeroSeenAt("ann", 100.0f, 300.0f));
  const Vec3 b = Seen(*HeroSeenAt("bob", 500.0f, 340.0f));
  RefreshHeroList();
  const double targetX = double(a.x) + (double(b.x) - a.x) / 2 - 320;
  const double targetY = double(a.y) + (double(b.y) - a.y) / 2 - 240;
  FollowPartyCamera(1);
  ExpectScroll(int32_t(300 + (targetX - 300) / 6), int32_t(300 + (targetY - 300) / 6));
  FollowPartyCamera(0);
  ExpectScroll(0, int32_t(targetY));
  EXPECT_NEAR(targetX, -20.0, 2.0);
  // Without active heroes the view stays where it is.
  ClearWorld(0);
  RefreshHeroList();
  TheBitmapEngine.SetScroll(300, 300);
  FollowPartyCamera(0);
  ExpectScroll(300, 300);
}

// The game box's room: none while a scriptlet runs or a modal screen is current, asked for while
// the box shows, else left as it was; an object's point goes to (320, 230) of the view.
TEST_F(CameraTest, FocusingDecidesTheGameBoxsRoomThenJumpsToTheObject) {
  AddScriptlet("wait", {"DELAY(100)"});
  struct Case {
    const char* what;
    bool scriptlet, modal;
    uint8_t boxShown, roomBefore, room;
  };
  const Case cases[] = {
      {"box shown", false, false, 1, 0, 1},
      {"box hidden", false, false, 0, 1, 1},
      {"box hidden, no room", false, false, 0, 0, 0},
      {"scriptlet", true, false, 1, 1, 0},
      {"modal", false, true, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.scriptlet) BeginScriptlet("wait");
    CurrentGuiProc = c.modal ? &Screens().cutscene : nullptr;
    GameBoxShown = c.boxShown;
    GameBoxScrollRoom = c.roomBefore;
    FocusCameraOn(nullptr);
    EXPECT_EQ(GameBoxScrollRoom, c.room);
    ResetScriptlets();
  }
  CurrentGuiProc = nullptr;
  TestHero* ann = HeroSeenAt("ann", 900.0f, 800.0f);
  const Vec3 p = Seen(*ann);
  ann->boundingRect = {1, 2, 3, 4};
  FocusCameraOn(ann);
  ExpectScroll(int32_t(double(p.x) - 320), int32_t(double(p.y) - 230));
  EXPECT_EQ(ann->boundingRect.left, -1);  // recomputed
}

TEST_F(CameraTest, StepsTowardsAPointOrAnObjectTakeASixth) {
  CameraStepToPoint(900, 0);
  ExpectScroll(400, 250);
  CameraStepToPoint(400, 250);
  ExpectScroll(400, 250);
  // An object's scroll (its point less (320, 230)) is clamped to the background (and the game
  // box's room below it) before the step.
  TheBitmapEngine.SetScroll(100, 100);
  TestHero* far = HeroSeenAt("far", 1900.0f, 1950.0f);
  GameBoxShown = 0;
  FollowObjectCamera(far);
  ExpectScroll(100 + (1360 - 100) / 6, 100 + (1520 - 100) / 6);
  // With the game box's room the clamp reaches 50 further down.
  TheBitmapEngine.SetScroll(100, 100);
  GameBoxShown = 1;
  FollowObjectCamera(far);
  ExpectScroll(100 + (1360 - 100) / 6, 100 + (1570 - 100) / 6);
  // While the monsters' turn is current no room is asked for.
  GameBoxShown = 1;
  CurrentGuiProc = &Screens().monstersTask;
  FollowObjectCamera(nullptr);
  EXPECT_EQ(GameBoxScrollRoom, 0);
  CurrentGuiProc = nullptr;
  FollowObjectCamera(nullptr);
  EXPECT_EQ(GameBoxScrollRoom, 1);
}

// With no selected hero the edges still scroll: 25 pixels when the pointer is within 20 of the
// left or top or past 620 and 465.
TEST_F(CameraTest, TheAdventureStepScrollsByThePointersEdges) {
  GameBoxShown = 0;
  const struct {
    int32_t mx, my, dx, dy;
  } cases[] = {{0, 240, -25, 0},  {19, 240, -25, 0}, {20, 240, 0, 0}, {620, 240, 0, 0},
               {621, 240, 25, 0}, {320, 14, 0, -25}, {320, 15, 0, 0}, {320, 466, 0, 25},
               {0, 0, -25, -25},  {639, 479, 25, 25}};
  for (const auto& c : cases) {
    TheBitmapEngine.SetScroll(300, 300);
    MouseX = c.mx;
    MouseY = c.my;
    AdventureFollowCamera();
    ExpectScroll(300 + c.dx, 300 + c.dy);
  }
  MouseX = MouseY = 0;
}

// The cutscene screen keeps the party in view, one easing step a tick, until a scriptlet
// switches the automatic camera off; switched on again, it follows on the next tick.
TEST_F(CameraTest, TheCutscenesCameraFollowsThePartyUnlessSwitchedOff) {
  const Vec3 p = Seen(*HeroSeenAt("ann", 1200.0f, 1000.0f));
  RefreshHeroList();
  OpenAdvCutscene();
  AutoCameraOff = 1;
  Screens().cutscene.FollowCamera();
  ExpectScroll(300, 300);
  AutoCameraOff = 0;
  Screens().cutscene.FollowCamera();
  ExpectScroll(int32_t(300 + (double(p.x) - 320 - 300) / 6),
               int32_t(300 + (double(p.y) - 240 - 300) / 6));
  CurrentGuiProc = nullptr;
}

}  // namespace

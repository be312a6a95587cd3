// The level manager's view effects (zoom, view scroll, fade), the texture preload lists and the
// level manager's camera variables.
#include "main/gameobj/gameobj/level.h"

#include <cmath>
#include <string>

#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/konwgraf/conversion_cache.h"
#include "main/bitmapengine/texture_manager.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/object_files.h"
#include "main/script/name_table.h"
#include "renderapi/render_system.h"
#include "renderapi/renderer_switch.h"
#include "tests/main/gameobj/level_fixture.h"
#include "tests/support/tdf_writer.h"

namespace {

// Drives the level code's view effects and level start-up through global state, then checks the
// values left behind. The effect tests set a start value, start the effect and step it one tick at
// a time, so expected results are counted in ticks. Tests that need a level script, data file or
// background describe it in the fixture's location builder and write it before opening it or
// changing level. The level tests then read the camera globals, combat flag or projection that the
// new current level produced.
class LevelEffects : public level_test::LevelTest {
 protected:
  // A 1280x960 background, so no scroll in these tests meets its edges.
  void LoadBackground() {
    // With a 640x480 view, this size leaves 1280 - 640 = 640 pixels of horizontal scroll and 960 -
    // 480 = 480 of vertical.
    LocationSource& yard = locations.Location("yard");
    yard.width = 1280;
    yard.height = 960;
    locations.Write();
    ASSERT_EQ(LocationSpriteDataFile.Open("dat\\yard\\sprite.dat", nullptr, 0), 1);
    TheBitmapEngine.Init();
    TheBitmapEngine.LoadBackground("yard");
  }
};

TEST_F(LevelEffects, TheZoomMovesToItsClampedTargetAtItsSpeed) {
  struct Case {
    // Targets outside 1 to 2 are clamped: 3.0 ends at 2.0 after 1.0 / 0.05 = 20 steps, and 0.5
    // ends at 1.0 after 1.0 / 0.25 = 4. A speed of 0 leaves the zoom where it started.
    float start, target, speed;
    float end;
    int minTicks, maxTicks;  // float steps may need one tick more
  } cases[] = {{1.0f, 3.0f, 0.05f, 2.0f, 20, 21},
               {1.0f, 1.5f, 0.0f, 1.0f, 0, 0},
               {2.0f, 0.5f, 0.25f, 1.0f, 4, 4},
               {1.2f, 1.2f, 0.1f, 1.2f, 0, 0}};
  for (const Case& c : cases) {
    Zoom = c.start;
    SetZoom(c.target, c.speed);
    float previous = Zoom;
    int ticks = 0;
    // Sixty ticks outlast the longest case, so the later ones also show that the zoom stays at its
    // end value.
    for (int i = 0; i < 60; ++i) {
      UpdateZoomAndScroll();
      EXPECT_LE(std::fabs(Zoom - previous), c.speed + 1e-6f);
      // Keeps the number of the last tick that changed the zoom, which is the length of the
      // movement.
      if (Zoom != previous) ticks = i + 1;
      previous = Zoom;
    }
    EXPECT_FLOAT_EQ(Zoom, c.end) << c.target;
    EXPECT_GE(ticks, c.minTicks) << c.target;
    EXPECT_LE(ticks, c.maxTicks) << c.target;
    EXPECT_FLOAT_EQ(TheBitmapEngine.zoom, Zoom);  // applied to the background every tick
  }
}

TEST_F(LevelEffects, TheViewScrollBringsThePointToTheCentreWhileTheCameraIsOff) {
  LoadBackground();
  TheBitmapEngine.SetScroll(0, 0);
  // The point is to end at the centre of a 640x480 view, so the target scroll is 620 - 320 = 300
  // and 440 - 240 = 200.
  StartViewScroll(620, 440, 0.25f);
  EXPECT_EQ(ViewScroll.targetX, 300);
  EXPECT_EQ(ViewScroll.targetY, 200);
  // While the actors' camera runs, the scroll waits.
  for (int i = 0; i < 3; ++i) UpdateZoomAndScroll();
  EXPECT_EQ(TheBitmapEngine.scrollX, 0);
  AutoCameraOff = 1;
  // The speed is a fraction of the whole distance per tick: 300 * 0.25 = 75, so four ticks arrive
  // and the fifth must not overshoot.
  const int32_t expectedX[] = {75, 150, 225, 300, 300};
  for (int32_t x : expectedX) {
    UpdateZoomAndScroll();
    EXPECT_EQ(TheBitmapEngine.scrollX, x);
  }
  EXPECT_EQ(TheBitmapEngine.scrollY, 200);
  EXPECT_EQ(ViewScrollActive, 0);

  // A speed of 0 is taken as 0.001: a thousand ticks (float steps may need one more).
  TheBitmapEngine.SetScroll(0, 0);
  StartViewScroll(1320, 440, 0.0f);
  EXPECT_FLOAT_EQ(ViewScroll.speed, 0.001f);
  int ticks = 0;
  // The limit of 2000 ends the loop if the scroll never finishes; the tick count checks below then
  // fail instead of the test hanging.
  while (ViewScrollActive != 0 && ticks < 2000) {
    UpdateZoomAndScroll();
    ++ticks;
  }
  EXPECT_GE(ticks, 1000);
  EXPECT_LE(ticks, 1002);
  // The point asks for 1320 - 320 = 1000, but the background allows only 640, so the view stops at
  // its edge.
  EXPECT_EQ(TheBitmapEngine.scrollX, 640);
}

TEST_F(LevelEffects, TheFadeStepsToItsTargetOrRunsOnToAnEnd) {
  struct Case {
    float start, target, step;
    std::vector<float> levels;
    // A fade ends only when a step lands on its target or reaches 0 or 1. From 0 in steps of 0.3
    // the level passes 0.5 at 0.6, runs on to 1.0, and the target becomes 1.0 too. A start equal
    // to the target does not move at all.
    float finalTarget;
  } cases[] = {{0.0f, 0.5f, 0.3f, {0.3f, 0.6f, 0.9f, 1.0f, 1.0f}, 1.0f},
               {1.0f, 0.0f, -0.25f, {0.75f, 0.5f, 0.25f, 0.0f, 0.0f}, 0.0f},
               {0.0f, 3.0f, 0.5f, {0.5f, 1.0f, 1.0f}, 1.0f},
               {0.4f, 0.4f, 0.3f, {0.4f, 0.4f}, 0.4f}};
  for (const Case& c : cases) {
    FadeLevel = c.start;
    StartFade(c.target, c.step);
    for (float level : c.levels) {
      UpdateFade();
      EXPECT_NEAR(FadeLevel, level, 1e-6f) << c.target;
    }
    EXPECT_FLOAT_EQ(FadeTarget, c.finalTarget) << c.target;
  }
}

TEST_F(LevelEffects, APreloadListAddsItsTexturesAndLeavesThemUnused) {
  std::string texture = TdfBytes(TdfPattern("p8", 1, 1));
  // The list holds a section header, an empty line and a one-letter line beside the two real
  // names, and its last line has no line end. File names are looked up in the list's own folder.
  locations.Common("gfx_3d\\effects\\fire\\fire.dsc", "[textures]\n\nflame.3df\nx\nspark.3df")
      .Common("gfx_3d\\effects\\fire\\flame.3df", texture)
      .Common("gfx_3d\\effects\\fire\\spark.3df", texture);
  locations.Write();
  ASSERT_EQ(CommonDataFile.Open("dat\\common\\other.dat", nullptr, 0), 1);
  SetSoftwareRenderer(1);
  SetScreenColourShifts();
  PreloadTextureList("gfx_3d\\effects\\fire\\fire.dsc", 0);
  for (const char* name :
       {"gfx_3d\\effects\\fire\\flame.3df", "gfx_3d\\effects\\fire\\spark.3df"}) {
    const TextureNode* node = TxtMan::Find(name);
    ASSERT_NE(node, nullptr) << name;  // the last line, without a line end, keeps its name
    EXPECT_EQ(node->useCount, 0) << name;
  }
  // Neither the header nor the empty line may become a texture name; the empty one would give the
  // bare folder path.
  EXPECT_EQ(TxtMan::Find("gfx_3d\\effects\\fire\\[textures]"), nullptr);
  EXPECT_EQ(TxtMan::Find("gfx_3d\\effects\\fire\\"), nullptr);
  // Both textures have a use count of 0, so the cleanup drops them.
  TxtMan::Cleanup();
  EXPECT_EQ(TxtMan::Find("gfx_3d\\effects\\fire\\flame.3df"), nullptr);
  // A path without a folder loads nothing.
  PreloadTextureList("fire.dsc", 0);
  // A texture left over from the first list would lower this count as well.
  EXPECT_EQ(TxtMan::FreeSlotCount(), 512);
}

TEST_F(LevelEffects, TheLevelManagersCameraVariablesReachTheViewWithTheirDefaults) {
  locations.Object("yard", "yard.lev",
                   LocationBuilder::LevelScript(
                       "function initCamera() { cameraScale = 0.0; actorScale = -1.0; "
                       "speedScale = 2.0; zLevel = 0.114; grid = 0; perspective = 256; };"));
  locations.Write();
  ASSERT_EQ(CommonDataFile.Open("dat\\common\\other.dat", nullptr, 0), 1);
  StartDisplay();
  StartNewGame();
  ChangeLevel("yard", 0, 0);
  auto* level = dynamic_cast<Level*>(CurrentLevel);
  ASSERT_NE(level, nullptr);
  EXPECT_FLOAT_EQ(CameraScale, 0.0057f);
  EXPECT_FLOAT_EQ(ActorScale, 0.15f);
  EXPECT_FLOAT_EQ(SpeedScale, 2.0f);
  // The floor height is zLevel divided by the camera scale after its default is applied: 0.114 /
  // 0.0057 = 20.
  EXPECT_FLOAT_EQ(FloorHeight, 20.0f);
  EXPECT_EQ(PerspectiveMode, 0);
  EXPECT_EQ(level->GridSize(), 8);
  EXPECT_EQ(CombatMode, 0);
  EXPECT_EQ(level->IsLevel(), 1);
  EXPECT_EQ(level->updateFunction, -1);
  EXPECT_EQ(LevelCameraValid, 1);
  // The pre-render step clears the extra view transform.
  ExtraViewOffset = {1.0f, 2.0f, 3.0f};
  level->PreRender();
  EXPECT_EQ(ExtraViewOffset.x, 0.0f);
}

// A level manager that answers as the combat location's does.
class CombatYard : public Level {
 public:
  using Level::Level;
  int32_t IsCombatLevel() override { return 1; }
};

// The level's initialisation and restoration hand its combat answer to the quad batch, which
// then keeps the depth test on.
TEST_F(LevelEffects, TheCombatLevelFlagFollowsTheLevelManagerAtInitAndRestore) {
  locations.Object("yard", "yard.lev", LocationBuilder::LevelScript());
  locations.Object("arena", "arena.lev", LocationBuilder::LevelScript());
  locations.Write();
  ASSERT_EQ(CommonDataFile.Open("dat\\common\\other.dat", nullptr, 0), 1);
  StartDisplay();
  StartNewGame();
  // The creator must be in place before ChangeLevel, which builds the level manager from the .lev
  // object. Only the arena gets the combat class.
  SetObjectFileCreator(".lev", [](Scripter* script) -> GameObject* {
    if (std::string(NameText(script->nameId)) == "arena") return new CombatYard(script);
    return new Level(script);
  });
  for (const char* name : {"arena", "yard"}) {
    const int32_t combat = std::string(name) == "arena" ? 1 : 0;
    // Starting from the opposite value proves that the level change wrote the flag; the same is
    // done again before Restore.
    CombatLevelFlag = 1 - combat;
    ChangeLevel(name, 0, 0);
    auto* level = dynamic_cast<Level*>(CurrentLevel);
    ASSERT_NE(level, nullptr) << name;
    EXPECT_EQ(CombatLevelFlag, combat) << name;
    EXPECT_EQ(CombatMode, combat) << name;
    CombatLevelFlag = 1 - combat;
    level->Restore();
    EXPECT_EQ(CombatLevelFlag, combat) << name;
  }
}

// The billboards' screen rectangles project with the level's camera, less the scroll: a quad
// of no size is the projected point itself, a larger one surrounds it.
TEST_F(LevelEffects, BillboardRectanglesUseTheLevelsCameraAndScroll) {
  locations.Location("yard").width = 1280;
  locations.Location("yard").height = 960;
  locations.Object(
      "yard", "yard.lev",
      LocationBuilder::LevelScript("function initCamera() { frontPlane = 600.0; backPlane = -600.0;"
                                   " cameraScale = 0.0057; actorScale = 1.5; speedScale = 1.0;"
                                   " aspectRatio = 1.0; grid = 8; ctrlPoint2X = 960.0;"
                                   " ctrlPoint3Y = 480.0; };"));
  locations.Write();
  ASSERT_EQ(CommonDataFile.Open("dat\\common\\other.dat", nullptr, 0), 1);
  StartDisplay();
  StartNewGame();
  ChangeLevel("yard", 0, 0);
  TheBitmapEngine.SetScroll(100, 50);
  const Vec3 centre = {330.0f, 520.0f, 10.0f};
  float px = 0.0f, py = 0.0f;
  ProjectToScreen(centre, &px, &py);
  // The scroll is subtracted before the cast drops the fraction, so the expected pixel is rounded
  // the same way as the rectangle's corners.
  const int32_t vx = int32_t(px - 100.0f), vy = int32_t(py - 50.0f);
  int32_t rect[4];
  BillboardScreenRect(0.0f, centre.x, centre.y, centre.z, rect);
  EXPECT_EQ(rect[0], vx);
  EXPECT_EQ(rect[1], vy);
  EXPECT_EQ(rect[2], vx);
  EXPECT_EQ(rect[3], vy);
  // The rectangle is ordered left, top, right, bottom, so a real size moves the first two below
  // the centre and the last two above it.
  BillboardScreenRect(10.0f, centre.x, centre.y, centre.z, rect);
  EXPECT_LT(rect[0], vx);
  EXPECT_LT(rect[1], vy);
  EXPECT_GT(rect[2], vx);
  EXPECT_GT(rect[3], vy);
}

}  // namespace

// Walking on built walk maps: a found path walked tick by tick, sliding and giving up, an
// animation path traversed with its script hooks, placements and the re-placement after a
// load, and click walking with followers on a seeded source.
#include "main/gameobj/actor/walking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/rdzen/stream.h"
#include "main/gameobj/actor/actor_command.h"
#include "main/gameobj/actor/actor_level.h"
#include "main/gameobj/actor/ani_paths.h"
#include "main/gameobj/actor/pathfinder.h"
#include "main/gameobj/actor/walk_data.h"
#include "main/gameobj/gameobj/area_polygons.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/object_script.h"
#include "main/script/native_functions.h"
#include "main/script/script_value.h"
#include "tests/main/gameobj/actor/actor_fixture.h"
#include "tests/support/areas_writer.h"
#include "tests/support/walk_map_writer.h"

namespace {

constexpr int32_t kCell = 8;
int32_t Centre(int32_t cell) { return cell * kCell + kCell / 2; }

// An actor that answers as a hero does.
class HeroActor : public Actor {
 public:
  using Actor::Actor;
  int32_t IsHero() override { return 1; }
};

std::vector<std::string>& Hooks() {
  static std::vector<std::string> calls;
  return calls;
}

// hook("what", point, direction) records "what point direction"; the hook of "before" also
// queues a delay on the walking actor, between the commands of the points.
ScriptValue Hook(const ScriptValue* args) {
  std::string what = args[0].type == SV_STRING && args[0].s != nullptr ? args[0].s : "?";
  Hooks().push_back(what + " " + std::to_string(args[1].i) + " " + std::to_string(args[2].i));
  if (what == "before" && CurrentScriptObject != nullptr && CurrentScriptObject->IsActor() != 0)
    static_cast<Actor*>(CurrentScriptObject)->QueueDelay(1);
  return ScriptValue::None();
}

const char* kLadderScript =
    "function BeforeNode(int point, int direction) { hook(\"before\", point, direction); };\n"
    "function NodeResponse(int point, int direction) { hook(\"response\", point, direction); };\n";

class WalkingTest : public ActorTest {
 protected:
  static void ReadAniPathsText(const std::string& text) {
    DStream in;
    in.OpenMemory(text.data(), int32_t(text.size()), 0);
    ReadAniPaths(in, "test.ap");
  }

  void SetUp() override {
    ActorTest::SetUp();
    Hooks().clear();
    RegisterScriptFunction("hook", Hook);
    // The fixed projection turned by the -30 degrees its floor conversion assumes, so that
    // background points, floor points and projections agree.
    LevelCameraValues camera;
    camera.frontPlane = 600.0f;
    camera.backPlane = -600.0f;
    camera.rotxy = -0.5235988f;
    ApplyLevelCamera(camera);
    SetupLevelCamera();
    FloorHeight = 0.0f;
    SpeedScale = 1.0f;
  }
  void TearDown() override {
    ClearWorld(0);
    FreeWalkData();
    FreeAreaPolygons();
    SetActorReplacement(1);
    ActorTest::TearDown();
  }

  static Pathfinder& Map(const std::vector<std::string>& rows, int index = 0) {
    auto map = std::make_unique<Pathfinder>("test.wm", 0, 0);
    std::string bytes = WalkMapWriter::FromRows(rows).Bytes();
    map->LoadFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    CurrentWalkData.maps[index] = std::move(map);
    return *CurrentWalkData.maps[index];
  }

  Actor* Walker(const std::string& name, int32_t cx, int32_t cy, float speed = 2.0f) {
    Actor* actor = Make(name, Dude().WalkSpeed("walk", speed));
    actor->PlaceOnWalkMap(Centre(cx), Centre(cy), 0, 0.0f);
    return actor;
  }
  template <class A>
  A* MakeAt(const std::string& name, int32_t cx, int32_t cy) {
    auto* actor = new A(Script(name, Dude().WalkSpeed("walk", 2.0f).Text()));
    AddObject(actor);
    actor->PlaceOnWalkMap(Centre(cx), Centre(cy), 0, 0.0f);
    return actor;
  }

  static void Pixel(const Actor& actor, int32_t* px, int32_t* py) { actor.WalkMapPoint(px, py); }
  static std::pair<int32_t, int32_t> CellOf(const Actor& actor) {
    int32_t px = 0, py = 0;
    actor.WalkMapPoint(&px, &py);
    return {px / kCell, py / kCell};
  }
  // The codes of the current and the pending commands.
  static std::vector<int32_t> Codes(const Actor& actor) {
    std::vector<int32_t> codes;
    if (actor.queue.currentCommand != nullptr) codes.push_back(actor.queue.currentCommand->code);
    for (int32_t i = actor.queue.cmdOut; i != actor.queue.cmdIn; i = (i + 1) % kCommandRingSize)
      codes.push_back(actor.queue.commands[i].code);
    return codes;
  }
  static float Distance(const Vec3& a, const Vec3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
  }
};

const std::vector<std::string> kRoom = {
    "##########",  //
    "#........#",  //
    "#.#####..#",  //
    "#.....#..#",  //
    "##########",
};

TEST_F(WalkingTest, AnActorWalksAFoundPathTickByTickToItsTarget) {
  Pathfinder& map = Map(kRoom);
  Actor* actor = Walker("walker", 3, 3);
  ASSERT_EQ(CellOf(*actor), std::make_pair(3, 3));
  ASSERT_TRUE(actor->WalkToMapPosition(Centre(8), Centre(3), -1.0f, 0));
  // The target cell (8, 3) lies behind the wall: the path goes round by the left.
  ASSERT_NE(map.Result(), nullptr);
  int32_t nodes = 0;
  for (const PathNode* node = map.Result(); node != nullptr; node = map.Parent(*node)) ++nodes;
  EXPECT_EQ(actor->walk.trackLength, nodes);
  EXPECT_EQ(actor->walk.walkToDstX, Centre(8));
  EXPECT_EQ(actor->walk.walkToDstY, Centre(3));
  int ticks = 0;
  while (!actor->IsIdle() && ticks < 400) {
    Tick(*actor);
    ++ticks;
    auto [cx, cy] = CellOf(*actor);
    ASSERT_TRUE(map.IsWalkable(cx, cy)) << "tick " << ticks << " cell " << cx << "," << cy;
    ASSERT_EQ(actor->walk.xPaste, cx);
    ASSERT_EQ(actor->walk.yPaste, cy);
  }
  EXPECT_TRUE(actor->IsIdle());
  EXPECT_EQ(CellOf(*actor), std::make_pair(8, 3));
  EXPECT_LE(Distance(actor->Position(), WalkCellCentre(&map, 8, 3)), 2.0f * std::sqrt(1.5f));
  EXPECT_EQ(actor->walk.blocked, 0);
}

// Command 0 on open floor: a point within sqrt(1.5) steps is reached where the actor stands (the
// position is not moved onto it); farther away the actor moves one step a tick. The command
// starts on the first tick and is first tested on the second, so the tick it ends on is 2 plus
// the steps it needs.
TEST_F(WalkingTest, AWalkPointIsReachedWithinOneAndAHalfSquaredSteps) {
  Map(std::vector<std::string>(60, std::string(80, '.')));
  struct Case {
    const char* name;
    float speed, speedScale;
    Vec3 offset;       // the point, from the start
    int32_t doneTick;  // the tick whose queue step ends the walk
    float movedX;      // how far the actor went
  };
  const Case cases[] = {
      // |d|^2 = 1 + 1 + 4 = 6 = 1.5 x 2^2: on the border counts as reached.
      {"on the border", 2.0f, 1.0f, {1.0f, 1.0f, 2.0f}, 2, 0.0f},
      {"just inside", 2.0f, 1.0f, {2.4f, 0.0f, 0.0f}, 2, 0.0f},
      // 2.45^2 = 6.0025: one step, then 0.45 is left.
      {"just outside", 2.0f, 1.0f, {2.45f, 0.0f, 0.0f}, 3, 2.0f},
      // 10 - 2k <= sqrt(6) first for k = 4.
      {"four steps", 2.0f, 1.0f, {10.0f, 0.0f, 0.0f}, 6, 8.0f},
      // The step is speed x SpeedScale, for the move and for the radius alike.
      {"scaled", 1.0f, 2.0f, {10.0f, 0.0f, 0.0f}, 6, 8.0f},
      {"slow", 1.0f, 1.0f, {3.0f, 0.0f, 0.0f}, 4, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearWorld(0);
    SpeedScale = c.speedScale;
    Actor* actor = Walker("walker", 40, 30, c.speed);
    // Whole coordinates, so that every step and distance below is exact.
    const Vec3 centre = actor->Position();
    const Vec3 start = {std::round(centre.x), std::round(centre.y), std::round(centre.z)};
    actor->SetPosition(start.x, start.y, start.z, 0.0f, 0);
    actor->QueueWalkPoint({start.x + c.offset.x, start.y + c.offset.y, start.z + c.offset.z});
    int32_t tick = 0;
    while (!actor->IsIdle() && tick < 50) {
      Tick(*actor);
      ++tick;
    }
    EXPECT_EQ(tick, c.doneTick);
    EXPECT_EQ(actor->Position().x - start.x, c.movedX);
    EXPECT_EQ(actor->Position().y, start.y);
    EXPECT_EQ(actor->Position().z, start.z);
  }
  SpeedScale = 1.0f;
}

TEST_F(WalkingTest, RequestsThatCannotWalkLeaveTheQueueAsItWas) {
  Map(kRoom);
  Actor* actor = Walker("walker", 3, 3);
  // Without walk map 1: false, nothing queued.
  actor->walk.actMap = 1;
  EXPECT_FALSE(actor->WalkToMapPosition(Centre(8), Centre(3)));
  actor->walk.actMap = 0;
  EXPECT_TRUE(actor->IsIdle());
  // A busy actor refuses a walk without keepQueue; with it the walk waits behind.
  actor->QueueDelay(5);
  Tick(*actor);
  ASSERT_EQ(actor->queue.currentCommand->code, kCmdDelay);
  EXPECT_FALSE(actor->WalkToMapPosition(Centre(8), Centre(3)));
  EXPECT_EQ(Codes(*actor), std::vector<int32_t>{kCmdDelay});
  EXPECT_TRUE(actor->WalkToMapPosition(Centre(1), Centre(3), -1.0f, 1));
  ASSERT_NE(actor->queue.currentCommand, nullptr);
  EXPECT_EQ(actor->queue.currentCommand->code, kCmdDelay);
  // A final heading appends the turn.
  std::vector<int32_t> codes = Codes(*actor);
  EXPECT_EQ(codes[1], kCmdSetWalkAnimation);
  EXPECT_EQ(codes[2], kCmdEnableRotation);
  EXPECT_EQ(codes.back(), kCmdWalkTo);
  actor->StopQueue();
  EXPECT_TRUE(actor->WalkToMapPosition(Centre(2), Centre(3), 1.0f, 0));
  EXPECT_EQ(Codes(*actor).back(), kCmdTurn);
  // To an animation path: the corner of its start cell, no final heading.
  EXPECT_FALSE(actor->WalkToObject(nullptr));
  AniPath path;
  path.sx = 7;
  path.sy = 1;
  EXPECT_FALSE(actor->WalkToObject(&path));  // the walk just queued started its first command
  actor->StopQueue();
  EXPECT_TRUE(actor->WalkToObject(&path));
  EXPECT_EQ(actor->walk.walkToDstX, 7 * kCell);
  EXPECT_EQ(actor->walk.walkToDstY, 1 * kCell);
  EXPECT_EQ(Codes(*actor).back(), kCmdWalkTo);
}

TEST_F(WalkingTest, AnActorPushedAlongAWallSlidesAndOneInACornerGivesUp) {
  const std::vector<std::string> rows = {
      "####################",  //
      "#..................#",  //
      "#..................#",  //
      "####################",
  };
  Pathfinder& map = Map(rows);
  // Aimed through the top wall, flat and to the right: against the wall it slides along it.
  Actor* slider = Walker("slider", 1, 2, 3.0f);
  slider->QueueWalkPoint(WalkMapToWorld(Centre(18), -30, 0.0f));
  int32_t px = 0, py = 0, firstX = -1, slidTicks = 0;
  for (int tick = 0; tick < 50; ++tick) {
    Tick(*slider);
    Pixel(*slider, &px, &py);
    ASSERT_GE(py / kCell, 1) << tick;
    ASSERT_TRUE(map.IsWalkable(px / kCell, py / kCell)) << tick;
    if (py <= kCell + 1) {  // against the wall
      if (firstX < 0) firstX = px;
      ++slidTicks;
    }
  }
  EXPECT_FALSE(slider->IsIdle());
  EXPECT_GT(slidTicks, 10);
  EXPECT_GT(px - firstX, 10 * 2);  // it kept going, a step or more a tick

  // Into the top-left corner: no free neighbour, it stands; its first tick starts the walk,
  // after 15 steps it is blocked and after 41 it gives up.
  Actor* stuck = Make("stuck", Dude().WalkSpeed("walk", 2.0f));
  stuck->PlaceOnWalkMap(kCell + 1, kCell + 1, 0, 0.0f);
  const Vec3 start = stuck->Position();
  stuck->QueueWalkPoint(WalkMapToWorld(1, 1, 0.0f));
  Tick(*stuck);
  int steps = 0;
  while (!stuck->IsIdle() && steps < 100) {
    Tick(*stuck);
    ++steps;
    ASSERT_EQ(Distance(stuck->Position(), start), 0.0f) << steps;
    if (steps <= 40) {
      ASSERT_EQ(stuck->walk.blocked, steps > 15 ? 1 : 0) << steps;
    }
  }
  EXPECT_EQ(steps, 41);
  EXPECT_EQ(stuck->walk.blocked, 1);  // until the next walk request
}

TEST_F(WalkingTest, ALadderPathIsTraversedWithItsScriptHooksBetweenThePoints) {
  const std::vector<std::string> rows = {
      "#######",  //
      "#S....#",  //
      "#######",  //
      "#######",  //
      "#E....#",  //
      "#######",
  };
  ReadAniPathsText(ApText({{"ladder",
                            1,
                            1,
                            1,
                            4,
                            {{Centre(1), Centre(1), 0.0f, 0},
                             {Centre(1), 20, 0.0f, 0},
                             {Centre(1), 28, 0.0f, 0},
                             {Centre(1), Centre(4), 0.0f, 0}}}}));
  AniPath* ladder = FindAniPath("ladder");
  ASSERT_NE(ladder, nullptr);
  ladder->script = Script("ladder_path_script", kLadderScript);
  Pathfinder& map = Map(rows);
  Actor* climber = Walker("climber", 4, 1);
  ASSERT_TRUE(climber->WalkToMapPosition(Centre(4), Centre(4)));
  EXPECT_EQ(Hooks(),
            (std::vector<std::string>{"before 0 1", "response 0 1", "before 1 1", "response 1 1",
                                      "before 2 1", "response 2 1", "before 3 1", "response 3 1"}));
  // Walk to (4,1) .. (1,1), enter, four points each behind the delay its hook queued, leave,
  // then (2,4) .. (4,4): the far end (1,4) is reached by the traversal.
  const std::vector<int32_t> expected = {
      kCmdSetWalkAnimation, kCmdEnableRotation, kCmdWalkTo,       kCmdWalkTo,
      kCmdWalkTo,           kCmdWalkTo,         kCmdEnterAniPath, kCmdDelay,
      kCmdStraightMove,     kCmdDelay,          kCmdStraightMove, kCmdDelay,
      kCmdStraightMove,     kCmdDelay,          kCmdStraightMove, kCmdSetWalkAnimation,
      kCmdLeaveAniPath,     kCmdWalkTo,         kCmdWalkTo,       kCmdWalkTo};
  EXPECT_EQ(Codes(*climber), expected);
  EXPECT_EQ(climber->walk.trackLength, 4 + 4 + 3);
  EXPECT_EQ(climber->walk.apDir, 1);

  bool wasOnPath = false;
  int ticks = 0;
  while (!climber->IsIdle() && ticks < 400) {
    Tick(*climber);
    ++ticks;
    if (climber->walk.walkLinkActive != 0) {
      wasOnPath = true;
      EXPECT_EQ(ladder->busy, 1);
      EXPECT_EQ(climber->walk.walkLinkDX, Centre(1));
      EXPECT_EQ(climber->walk.walkLinkDY, Centre(4));
    }
  }
  EXPECT_TRUE(wasOnPath);
  EXPECT_EQ(ladder->busy, 0);
  EXPECT_EQ(climber->walk.walkLinkActive, 0);
  EXPECT_EQ(CellOf(*climber), std::make_pair(4, 4));
  (void)map;
}

TEST_F(WalkingTest, AGameSavedOnALadderPutsTheClimberAtItsFarEndAfterTheLoad) {
  Map({"#######", "#S....#", "#######", "#E....#", "#######"});
  ReadAniPathsText(ApText({{"ladder",
                            1,
                            1,
                            1,
                            3,
                            {{Centre(1), Centre(1), 0.0f, 0}, {Centre(1), Centre(3), 0.0f, 0}}}}));
  Actor* climber = Walker("climber", 3, 1);
  ASSERT_TRUE(climber->WalkToMapPosition(Centre(3), Centre(3)));
  for (int tick = 0; tick < 200 && climber->walk.walkLinkActive == 0; ++tick) Tick(*climber);
  ASSERT_EQ(climber->walk.walkLinkActive, 1);
  *climber->angle = 2.0f;
  Written saved = Write([&](DStream& text, DStream& blob) { climber->SaveBody(text, blob); });

  Actor* loaded = Make("loaded", Dude());
  size_t body = saved.text.find('\n') + 1;  // past the id line
  ReadStreams in(saved.text.substr(body), saved.blob);
  loaded->LoadBody(in.text, in.blob);
  RemoveObject(climber);
  ASSERT_EQ(loaded->walk.walkLinkActive, 1);

  SetActorReplacement(0);  // a load switches the re-placement off around its level change
  ReplaceActorsOnWalkMaps();
  EXPECT_EQ(loaded->walk.walkLinkActive, 1);
  SetActorReplacement(1);
  ReplaceActorsOnWalkMaps();
  EXPECT_EQ(loaded->walk.walkLinkActive, 0);
  EXPECT_EQ(*loaded->angle, 0.0f);
  EXPECT_EQ(CellOf(*loaded), std::make_pair(1, 3));
  float fx = float(Centre(1)), fy = float(Centre(3)), fz = 0.0f;
  ScreenToFloor(&fx, &fy, &fz, 0.0f);
  EXPECT_FLOAT_EQ(loaded->Position().x, fx);
  EXPECT_FLOAT_EQ(loaded->Position().y, fy);
  EXPECT_TRUE(loaded->IsIdle());
}

TEST_F(WalkingTest, PlacingAtAnAreaPointTakesItsCellHeadingAndHeight) {
  AreaSource door = RectangleArea("door", 16, 8, 40, 24);
  door.points[1].angle = 1.5f;  // (40, 8)
  std::string text = AreasFileText({door});
  LoadAreasFromMemory(text.data(), int32_t(text.size()));
  Pathfinder& map = Map(kRoom);
  map.grid[size_t(map.CellIndex(5, 1))].flags |= uint32_t(3) << 16;  // height 3
  FloorHeight = 2.0f;
  Actor* actor = Walker("guest", 1, 1);
  actor->walk.waitTime = 4;
  actor->walk.blocked = 1;
  actor->QueuePlace("door", 1);
  actor->QueueDelay(10);  // dropped: placing clears the queue
  Tick(*actor);
  EXPECT_TRUE(actor->IsIdle());
  EXPECT_EQ(*actor->angle, 1.5f);
  EXPECT_EQ(actor->walk.xPaste, 5);
  EXPECT_EQ(actor->walk.yPaste, 1);
  EXPECT_EQ(actor->walk.waitTime, 0);
  EXPECT_EQ(actor->walk.blocked, 0);
  float fx = 40.0f, fy = 8.0f, fz = 0.0f;
  ScreenToFloor(&fx, &fy, &fz, 5.0f);
  EXPECT_FLOAT_EQ(actor->Position().x, fx);
  EXPECT_FLOAT_EQ(actor->Position().z, fz);
  // An unknown area or point only clears the queue.
  const Vec3 before = actor->Position();
  for (auto [area, index] : {std::pair{"nowhere", 0}, {"door", 4}, {"door", -1}}) {
    actor->QueueDelay(10);
    actor->PlaceAtPoint(area, index, 1);
    EXPECT_TRUE(actor->IsIdle()) << area << index;
    EXPECT_EQ(actor->walk.actMap, 0) << area << index;
    EXPECT_EQ(Distance(actor->Position(), before), 0.0f) << area << index;
  }
}

TEST_F(WalkingTest, TheFloodMarksTheReachableWindowAndTheFootprintClearsItsMask) {
  // A wall column two cells right of the centre closes off the window's right part.
  std::vector<std::string> rows(40, std::string(40, '.'));
  for (std::string& row : rows) row[22] = '#';
  rows[20][19] = '#';
  Pathfinder& map = Map(rows);
  uint8_t window[kClickWindowCells];
  FloodWalkWindow(&map, 20, 20, window);
  auto marked = [&](int32_t mx, int32_t my) {
    return window[(mx - 20 + kClickWindowCentre) * kClickWindowSize + my - 20 +
                  kClickWindowCentre] != 0;
  };
  struct Case {
    int32_t x, y;
    bool marked;
  } cases[] = {{20, 20, true},  {21, 5, true},   {19, 20, false}, {19, 21, true},
               {22, 20, false}, {23, 20, false}, {5, 5, true},    {34, 34, false}};
  for (const Case& c : cases) EXPECT_EQ(marked(c.x, c.y), c.marked) << c.x << "," << c.y;
  // Near the map's corner the window reaches outside the map: nothing there is marked.
  FloodWalkWindow(&map, 1, 1, window);
  EXPECT_EQ(window[0], 0);
  EXPECT_NE(window[(kClickWindowCentre + 1) * kClickWindowSize + kClickWindowCentre], 0);

  uint8_t full[kClickWindowCells];
  std::fill(full, full + kClickWindowCells, uint8_t(1));
  ClearFootprint(full, 15, 15);
  int cleared = 0;
  for (uint8_t cell : full) cleared += cell == 0 ? 1 : 0;
  EXPECT_EQ(cleared, 46);
  EXPECT_EQ(full[(15 + 3) * kClickWindowSize + 15 + 3], 1);  // the mask's cut corner
  EXPECT_EQ(full[(15 - 3) * kClickWindowSize + 15 + 3], 0);
  std::fill(full, full + kClickWindowCells, uint8_t(1));
  ClearFootprint(full, 0, 29);  // partly outside: skipped there
  EXPECT_EQ(full[0 * kClickWindowSize + 29], 0);
  EXPECT_EQ(full[2 * kClickWindowSize + 27], 0);
}

TEST_F(WalkingTest, AClickWalksTheHeroToTheClickOrTheNearestWalkableCell) {
  std::vector<std::string> rows(12, std::string(12, '.'));
  rows[5] = "......######";
  rows[6] = "......######";
  Map(rows);
  auto* hero = MakeAt<HeroActor>("ann", 1, 1);
  struct Case {
    int32_t x, y;
    bool walks;
    int32_t toX, toY;
  } cases[] = {
      {Centre(3) + 1, Centre(8) - 2, true, Centre(3) + 1, Centre(8) - 2},  // walkable: as clicked
      {Centre(8), Centre(5), true, Centre(8), Centre(4)},  // a wall: the nearest cell above
      {Centre(8), Centre(6), true, Centre(8), Centre(7)},  // ... and below
      {-1, 10, false, 0, 0},
      {Centre(12), 10, false, 0, 0},
  };
  for (const Case& c : cases) {
    hero->StopQueue();
    hero->walk.walkToDstX = hero->walk.walkToDstY = -7;
    EXPECT_EQ(WalkPartyToClick(hero, c.x, c.y, -1.0f), c.walks) << c.x << "," << c.y;
    if (!c.walks) continue;
    EXPECT_EQ(hero->walk.walkToDstX, c.toX) << c.x << "," << c.y;
    EXPECT_EQ(hero->walk.walkToDstY, c.toY) << c.x << "," << c.y;
  }
  EXPECT_FALSE(WalkPartyToClick(nullptr, Centre(3), Centre(3), -1.0f));
  EXPECT_FALSE(WalkHeroToClick(Centre(3), Centre(3)));  // no hero selected
}

TEST_F(WalkingTest, HeroesFarAwayFollowAndNearOnesOnFreeCellsStay) {
  std::vector<std::string> rows(60, std::string(60, '.'));
  Map(rows);
  auto* ann = MakeAt<HeroActor>("ann", 20, 20);
  auto* bob = MakeAt<HeroActor>("bob", 45, 20);  // 25 cells from the click
  auto* cid = MakeAt<HeroActor>("cid", 24, 20);  // 4 cells, just outside ann's footprint
  // World list order is newest first: cid, bob, ann. cid's distance draw (9: 14 cells) keeps
  // it; bob's (0: 5 cells) sends it: its window draws hit (15, 21) at once, then its wait (5).
  RandomValues() = {9, 0, 15, 21, 5};
  ASSERT_TRUE(WalkPartyToClick(ann, Centre(20), Centre(20), -1.0f));
  EXPECT_EQ(ann->walk.walkToDstX, Centre(20));
  EXPECT_TRUE(cid->IsIdle());
  EXPECT_FALSE(bob->IsIdle());
  EXPECT_EQ(bob->walk.walkToDstX, Centre(20));
  EXPECT_EQ(bob->walk.walkToDstY, Centre(26));
  EXPECT_EQ(bob->walk.waitTime, 5 + 15);
  EXPECT_TRUE(RandomValues().empty());
}

}  // namespace

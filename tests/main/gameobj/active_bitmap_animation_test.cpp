// Active background animations: the impulses' state changes, forward and backward play with
// holding and resting, the one-way variant, and the straight move.
#include "main/gameobj/gameobj/active_bitmap_animation.h"

#include <string>
#include <vector>

#include "core/rdzen/log.h"
#include "main/script/name_table.h"
#include "tests/main/gameobj/level_fixture.h"
#include "tests/support/sprite_writer.h"

namespace {

constexpr int32_t kFrames = 8;

std::string DoorSprite() {
  SpriteWriter writer(0);
  for (int32_t frame = 0; frame < kFrames; ++frame)
    writer.Raw(8, 8, 0, true, std::vector<uint16_t>(64, uint16_t(0x0821 * (frame + 1))));
  return writer.Bytes();
}

class ActiveAnimationTest : public level_test::LevelTest {
 protected:
  // The location "hall" with the door at (300, 200); one frame a tick at speed 30.
  ActiveBitmapAnimation* Load(int32_t speed, const std::string& body = "",
                              const std::string& sprite = "door") {
    locations.Object("hall", "hall.lev", LocationBuilder::LevelScript())
        .Object("hall", "door.aba",
                LocationBuilder::AnimationScript(300, 200, speed, sprite,
                                                 "int state; int unistate;\n" + body))
        .Sprite("hall", "door.spr", DoorSprite());
    locations.Write();
    EXPECT_EQ(CommonDataFile.Open("dat\\common\\other.dat", "dat\\common\\other", 0), 1);
    StartDisplay();
    StartNewGame();
    ChangeLevel("hall", 0, 0);
    auto* door = dynamic_cast<ActiveBitmapAnimation*>(FindObjectByName("door"));
    EXPECT_NE(door, nullptr);
    return door;
  }
  static int32_t& Int(GameObject& object, const char* name) {
    return *object.scripter->FindIntVariable(InternName(name));
  }
  // The frame after each of `ticks` updates, then the state.
  static std::string Run(ActiveBitmapAnimation& door, int ticks) {
    std::string frames;
    for (int tick = 0; tick < ticks; ++tick) {
      door.Update();
      frames += std::to_string(*door.cur_frame);
    }
    return frames + " state " + std::to_string(*door.state);
  }
};

TEST_F(ActiveAnimationTest, ImpulsesOpenHoldCloseAndRest) {
  ActiveBitmapAnimation* door = Load(30);
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->GetTypeCode(), kTypeActiveBitmapAnimation);
  EXPECT_STREQ(door->GetClassName(), "ActiveBitmapAnimation");
  EXPECT_EQ(Run(*door, 3), "000 state 0");
  door->Impulse(0);
  EXPECT_EQ(Run(*door, 9), "123456777 state 2");
  door->Impulse(0);
  EXPECT_EQ(Run(*door, 9), "654321000 state 0");
  // At half the speed a frame takes two ticks, counted from the impulse.
  Int(*door, "speed") = 15;
  door->cnt = 20;
  door->Impulse(0);
  EXPECT_EQ(door->cnt, 0);
  EXPECT_EQ(Run(*door, 4), "0112 state 1");
}

TEST_F(ActiveAnimationTest, TheOneWayVariantAlwaysPlaysForwardAndRestsAfterTheLastFrame) {
  ActiveBitmapAnimation* door = Load(30);
  ASSERT_NE(door, nullptr);
  *door->unistate = 1;
  door->Impulse(2);
  EXPECT_EQ(*door->state, kAnimationForward);
  EXPECT_EQ(Run(*door, 9), "123456700 state 0");
  door->Impulse(0);
  Run(*door, 3);
  door->Impulse(1);  // restarts nothing but the state: it plays on
  EXPECT_EQ(Run(*door, 2), "45 state 1");
}

TEST_F(ActiveAnimationTest, EachImpulseTypeMovesTheStateAsTheTableSays) {
  ActiveBitmapAnimation* door = Load(30);
  ASSERT_NE(door, nullptr);
  struct Case {
    int32_t from, type, to;
  } cases[] = {
      {0, 0, 1}, {0, 1, 1},   {0, 2, 0},  // type 2 never starts the forward play
      {3, 0, 1}, {3, 1, 1},   {3, 2, 3},  //
      {1, 0, 3}, {1, 1, 1},   {1, 2, 3},  // type 1 never starts the backward play
      {2, 0, 3}, {2, 1, 2},   {2, 2, 3},  //
      {5, 0, 5}, {-1, 1, -1},             // other states stay
  };
  for (const Case& c : cases) {
    *door->state = c.from;
    door->Impulse(c.type);
    EXPECT_EQ(*door->state, c.to) << c.from << " type " << c.type;
  }
  // Another state leaves the frame alone while ticking.
  *door->state = 5;
  *door->cur_frame = 4;
  EXPECT_EQ(Run(*door, 2), "44 state 5");
}

TEST_F(ActiveAnimationTest, AMoveCoversSpeedPixelsATickAndEndsExactlyOnTheTarget) {
  ActiveBitmapAnimation* door = Load(30);
  ASSERT_NE(door, nullptr);
  door->MoveTo(400, 200, 25.0f);
  std::vector<int32_t> xs;
  for (int tick = 0; tick < 4; ++tick) {
    door->Update();
    xs.push_back(*door->pos_x);
  }
  EXPECT_EQ(xs, (std::vector<int32_t>{325, 350, 400, 400}));
  EXPECT_EQ(door->moveStep, 0.0f);
  // Diagonally, with the ways truncated toward zero each tick.
  door->MoveTo(397, 196, 1.0f);  // 5 pixels: steps of a fifth
  door->Update();
  EXPECT_EQ(*door->pos_x, 400);  // -0.6 and -0.8 truncate to 0
  EXPECT_EQ(*door->pos_y, 200);
  door->Update();
  EXPECT_EQ(*door->pos_x, 399);
  EXPECT_EQ(*door->pos_y, 199);
  // To the place it stands, or without a speed: there at once, no division.
  struct Case {
    int32_t x, y;
    float speed;
  } cases[] = {{*door->pos_x, *door->pos_y, 5.0f}, {10, 20, 0.0f}, {30, 40, -3.0f}};
  for (const Case& c : cases) {
    door->MoveTo(c.x, c.y, c.speed);
    EXPECT_EQ(*door->pos_x, c.x);
    EXPECT_EQ(*door->pos_y, c.y);
    EXPECT_EQ(door->moveStep, 0.0f);
    door->Update();
    EXPECT_EQ(*door->pos_x, c.x);
  }
  // SetPosition stops a move at once.
  door->MoveTo(1000, 30, 10.0f);
  door->Update();
  door->SetPosition(5, 6);
  door->Update();
  EXPECT_EQ(*door->pos_x, 5);
  EXPECT_EQ(*door->pos_y, 6);
  EXPECT_EQ(door->moveProgress, 0.0f);
}

TEST_F(ActiveAnimationTest, WithoutFramesTheFrameStaysAtZeroAndNoScriptRuns) {
  ActiveBitmapAnimation* door =
      Load(30, "int updates; function update() { updates = updates + 1; };", "missing");
  ASSERT_NE(door, nullptr);
  *door->cur_frame = 5;
  *door->state = kAnimationForward;
  door->MoveTo(320, 200, 5.0f);
  door->Update();
  EXPECT_EQ(*door->cur_frame, 0);
  EXPECT_EQ(Int(*door, "updates"), 0);
  EXPECT_EQ(*door->pos_x, 305);  // the move goes on
}

TEST_F(ActiveAnimationTest, StateAndUnistateAreRequired) {
  const std::string base = LocationBuilder::AnimationScript(0, 0, 30, "door");
  locations.Object("hall", "nostate.aba", base + "int unistate;")
      .Object("hall", "nounistate.aba", base + "int state;");
  locations.Write();
  ASSERT_EQ(LevelDataFile.Open("dat\\hall\\other.dat", nullptr, 0), 1);
  SetLevelScriptPaths("hall");
  for (auto [file, message] : {std::pair{"nostate.aba", "Variable state not found\n"},
                               std::pair{"nounistate.aba", "Variable unistate not found\n"}}) {
    ClearErrorText();
    EXPECT_THROW(CreateObjectFromFile(file), Exception) << file;
    EXPECT_EQ(std::string(KernelErrorText), message);
  }
  LevelDataFile.Close();
}

}  // namespace

// The cutscene timeline: the file, the device cap, format errors, the event arithmetic and
// frame application on the walker's model.
#include "main/script/cutscene/cutscene_timeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/rdzen/log.h"
#include "main/bitmapengine/animation_template.h"
#include "main/bitmapengine/model_placement.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/gameobj/level_view.h"
#include "tests/main/script/scriptlets/scriptlet_fixture.h"

namespace scriptlet_test {
namespace {

// An event of a fixed length that plays nothing.
class FixedEvent : public CutsceneEvent {
 public:
  explicit FixedEvent(int32_t frames) : frames_(frames) {}
  int32_t GetLength() override { return frames_; }
  const char* GetName() override { return "fixed"; }
  const char* GetAction() override { return "fixed"; }

 private:
  int32_t frames_;
};

// Writes each event as length@delay in list order. A delay counts from the end of the event before
// it, or from frame 0 for the first, so "4@10 2@6" means frames 10..13 and then 20..21.
std::string Delays(const CutsceneDevice& device) {
  std::string text;
  for (CutsceneEvent* e = device.events; e != nullptr; e = e->next)
    text += std::to_string(e->GetLength()) + "@" + std::to_string(e->delay) + " ";
  return text;
}

class Cutscene : public ScriptletTest {
 protected:
  // The timeline is a global that outlives a test, so it is shut down here, before the base
  // fixture takes down its own parts.
  void TearDown() override {
    ShutdownCutsceneTimeline();
    ScriptletTest::TearDown();
  }
  static void Load(const std::string& text) { LoadCutsceneText(text.data(), int32_t(text.size())); }
  // Holds one device with two events and one with a single event. The stored length of 120 is on
  // purpose not the one ComputeLength would give, and the 1 that ends the first param asks for a
  // blend.
  static std::string RoundTripText() {
    return CutsceneFileText(120, {{"walker", 10, 20, 0, 0.5f}, {"runner", 1, 2, 3, 0}},
                            {{0, "anim", 5, "dude,walk,1"},
                             {0, "anim", 0, "dude,idle,0"},
                             {1, "anim", 2, "dude,walk,0"}});
  }
};

TEST_F(Cutscene, AFileSavedAfterLoadingReadsTheSame) {
  Load(RoundTripText());
  CutsceneTimeline& t = TheCutsceneTimeline;
  EXPECT_EQ(t.length, 120);
  EXPECT_EQ(t.applied, 1);
  ASSERT_EQ(t.deviceCount, 2);
  EXPECT_STREQ(t.devices[0]->name, "walker");
  // walk (6 frames) after 5 with a blend of 10, then idle (3 frames).
  EXPECT_EQ(t.devices[0]->GetLength(), 5 + 10 + 6 + 3);
  // The length becomes the longest device plus 10 frames: the walker's 24 beats the runner's 2 +
  // 6, giving 34. Loading had kept the file's own 120.
  t.ComputeLength();
  EXPECT_EQ(t.length, 10 + 24);
  // Put back because the saved text carries the length, and the comparison below is with the text
  // that was loaded.
  t.length = 120;
  SaveCutsceneFile("saved.cut");
  EXPECT_EQ(ReadWholeFile("saved.cut"), RoundTripText());
  // A path that cannot be written gives a message in the log and no exception.
  SaveCutsceneFile("no/such/folder/saved.cut");
  EXPECT_NE(GameLog().find("Message: Unable to save no/such/folder/saved.cut file"),
            std::string::npos);
}

TEST_F(Cutscene, ThirtyTwoDevicesAtMost) {
  std::vector<CutsceneDeviceSource> devices(40, {"walker", 0, 0, 0, 0});
  Load(CutsceneFileText(50, devices, {}));
  EXPECT_EQ(TheCutsceneTimeline.deviceCount, 32);
  // A full timeline refuses the device and does not take it over, so the test deletes it. After
  // RemoveDevice frees a place the insertion succeeds, and the timeline owns the new device from
  // then on.
  auto* extra = new CutsceneDeviceActor("runner,1,2,3,4");
  EXPECT_FALSE(TheCutsceneTimeline.InsertDevice(extra, 0));
  delete extra;
  TheCutsceneTimeline.RemoveDevice(0);
  EXPECT_TRUE(TheCutsceneTimeline.InsertDevice(new CutsceneDeviceActor("runner,1,2,3,4"), 0));
  EXPECT_STREQ(TheCutsceneTimeline.devices[0]->name, "runner");
  EXPECT_EQ(TheCutsceneTimeline.devices[0]->GetText(),
            "runner,1.000000,2.000000,3.000000,4.000000");
}

TEST_F(Cutscene, MalformedEventLinesAreLoggedAndSkipped) {
  struct Case {
    const char* line;
    int32_t events;
    bool formatError;
  };
  // The format error is for lines that lack one of the fields obj, action, delay and param, or
  // have them out of order. Lines that parse but name an unknown device, another action or an
  // incomplete param add no event and do not give that message.
  const Case cases[] = {
      {"obj:0 action:anim delay:3 param:dude,walk", 1, false},
      {"obj:0  action:anim   delay:3 param:dude,walk,1 more", 1, false},
      {"obj:0 action:anim delay:3", 0, true},  // no param
      {"obj:0 obj:0 action:anim delay:3", 0, true},
      {"param:dude,walk", 0, true},
      {"obj:7 action:anim delay:3 param:dude,walk", 0, false},  // no such device
      {"obj:-1 action:anim delay:3 param:dude,walk", 0, false},
      {"obj:0 action:move delay:3 param:dude,walk", 0, false},  // another action
      {"obj:0 action:anim delay:3 param:dude", 0, false},       // one name only
      {"obj:0 action:anim delay:3 param:,walk", 0, false},
  };
  for (const Case& c : cases) {
    // The log only grows, so its old size marks where this case's messages start; searching from
    // there keeps earlier cases out.
    std::string before = GameLog();
    Load(CrLfLines({"len=10", "objectNo=1", "{", "actor:walker,0,0,0,0", "}", c.line}));
    int32_t events = 0;
    for (CutsceneEvent* e = TheCutsceneTimeline.devices[0]->events; e != nullptr; e = e->next)
      ++events;
    EXPECT_EQ(events, c.events) << c.line;
    bool logged = GameLog().size() > before.size() &&
                  GameLog().find("Cutscene file format error", before.size()) != std::string::npos;
    EXPECT_EQ(logged, c.formatError) << c.line;
  }
  // The header needs len first and then objectNo, with a number for len; a missing, swapped or
  // unreadable one throws instead of being skipped like a bad event line.
  for (const char* text : {"", "len=5\r\n", "objectNo=1\r\nlen=5\r\n", "len=x\r\nobjectNo=1\r\n"})
    EXPECT_THROW(Load(text), Exception) << text;
}

TEST_F(Cutscene, InsertedAndRemovedEventsKeepTheFollowingStarts) {
  CutsceneDeviceActor device("nobody");
  device.InsertEvent(new FixedEvent(4), 10);  // empty: delay 10, frames 10..13
  EXPECT_EQ(Delays(device), "4@10 ");
  device.InsertEvent(new FixedEvent(2), 20);  // after the last: 20 - 14
  EXPECT_EQ(Delays(device), "4@10 2@6 ");
  // The next event gives up only the new delay, 10 - 3 = 7, not the new length. It therefore
  // starts at 6 + 7 = 13, three frames later than before.
  device.InsertEvent(new FixedEvent(3), 3);  // before the first
  EXPECT_EQ(Delays(device), "3@3 4@7 2@6 ");
  // The second event ends at 16, so the delay is 19 - 17 = 2, and the third keeps 6 - 2 = 4 of its
  // own.
  device.InsertEvent(new FixedEvent(1), 19);  // between the second (13..16) and the third
  EXPECT_EQ(Delays(device), "3@3 4@7 1@2 2@4 ");
  // The removed event hands its delay on to the next one: 7 + 2 = 9.
  device.RemoveEvent(device.events->next);
  EXPECT_EQ(Delays(device), "3@3 1@9 2@4 ");
  // A device is as long as all its delays and lengths together, here 22 frames.
  EXPECT_EQ(device.GetLength(), 3 + 3 + 9 + 1 + 4 + 2);
}

TEST_F(Cutscene, FramesPlaceTheActorWithTheRootMotionOfTheCompleteEvents) {
  ASSERT_NE(world.walker->model, nullptr);
  Load(CutsceneFileText(40, {{"walker", 10, 20, 0, 0.25f}, {"nobody", 0, 0, 0, 0}},
                        {{0, "anim", 5, "dude,walk,0"}, {0, "anim", 0, "dude,idle,0"}}));
  // The cast changes the sequence the model itself uses, giving the walk a known root motion for
  // the sums below. dz is 0, so the third column of the rotation plays no part.
  auto& walk =
      const_cast<AnimationSequence&>(*world.walker->model->animation->FindSequence("walk"));
  walk.dx = 10.0f;
  walk.dy = 4.0f;
  walk.dz = 0.0f;
  walk.turn = 0.5f;
  Actor& a = *world.walker;
  // Both frames lie before the walk's delay of 5 has passed: the actor waits at the device's own
  // place and heading.
  for (int32_t frame : {0, 4}) {
    TheCutsceneTimeline.SetFrame(frame);
    EXPECT_STREQ(a.player.sequence->name, "walk");
    EXPECT_EQ(a.player.frame, walk.lastFrame) << frame;  // the first event's last frame
    EXPECT_FLOAT_EQ(*a.x, 10.0f);
    EXPECT_FLOAT_EQ(*a.angle, 0.25f);
  }
  TheCutsceneTimeline.SetFrame(5);
  EXPECT_EQ(a.player.frame, walk.firstFrame);
  // Frame 8 is three frames after the start at 5. The walk has 6 frames, 5..10, so 11 is the first
  // on which its motion counts.
  TheCutsceneTimeline.SetFrame(8);
  EXPECT_EQ(a.player.frame, walk.firstFrame + 3);
  TheCutsceneTimeline.SetFrame(11);  // the walk is complete, the idle begins
  EXPECT_STREQ(a.player.sequence->name, "idle");
  // The step (10, 4) is turned by the starting heading of 0.25, not by the new one; the walk's own
  // turn is then added, 0.25 + 0.5 = 0.75.
  Mat3 turn = MakeModelRotation(0.25f, a.model->scale * ActorScale);
  EXPECT_NEAR(*a.x, 10.0f + turn[0] * 10.0f + turn[1] * 4.0f, 1e-4);
  EXPECT_NEAR(*a.y, 20.0f + turn[3] * 10.0f + turn[4] * 4.0f, 1e-4);
  EXPECT_FLOAT_EQ(*a.angle, 0.75f);

  TheCutsceneTimeline.ComputeLength();
  TheCutsceneTimeline.currentFrame = 0;
  TheCutsceneTimeline.playing = 1;
  // The length is now 5 + 6 + 3 + 10 = 24, so 100 steps run well past it. Playing must stop by
  // itself and stay on frame 23, where the idle, long over, holds its last frame.
  for (int32_t i = 0; i < 100; ++i) TheCutsceneTimeline.Step();
  EXPECT_EQ(TheCutsceneTimeline.playing, 0);
  EXPECT_EQ(TheCutsceneTimeline.currentFrame, TheCutsceneTimeline.length - 1);
  EXPECT_EQ(a.player.frame, a.player.sequence->lastFrame);
}

TEST_F(Cutscene, AnEmptyTimelineDrawsNothingAndIsTenFramesLong) {
  CutsceneTimeline& t = TheCutsceneTimeline;
  t.UpdateDevices();
  t.ComputeLength();
  EXPECT_EQ(t.length, 10);
  Vec3 at = {1, 2, 30};
  const int32_t mouse[2] = {100, 200};
  EXPECT_EQ(CutsceneEditorDrag(&at, mouse, 1), 1);
  // The call with 1 leaves the point where it is, and a null mouse is accepted. The call with 2
  // and a mouse position moves the point in x and y so that it projects onto the mouse, with z
  // kept at 30.
  EXPECT_FLOAT_EQ(at.x, 1.0f);
  EXPECT_EQ(CutsceneEditorDrag(&at, nullptr, 2), 1);
  EXPECT_EQ(CutsceneEditorDrag(&at, mouse, 2), 1);
  float sx = 0, sy = 0;
  ProjectToScreen(at, &sx, &sy);
  EXPECT_NEAR(sx, 100.0f, 0.01);
  EXPECT_NEAR(sy, 200.0f, 0.01);
  EXPECT_FLOAT_EQ(at.z, 30.0f);
}

// Every cut of a valid file, and a few damaged ones, load or raise the loader's error.
TEST_F(Cutscene, DamagedFilesLoadOrFailCleanly) {
  std::string text = RoundTripText();
  std::vector<std::string> inputs;
  // Runs up to and including the full size, so both the empty text and the whole file are among
  // the inputs.
  for (size_t cut = 0; cut <= text.size(); ++cut) inputs.push_back(text.substr(0, cut));
  // The counts and lengths here do not match the text: a huge device count with one overlong line,
  // then negative numbers, a 400-character name and floats that are out of range, not a number or
  // empty.
  inputs.push_back("len=1\nobjectNo=2147483647\n{\n" + std::string(5000, 'a') + "\n");
  inputs.push_back("len=-5\nobjectNo=-3\n{\nactor:" + std::string(400, 'n') + ",1e999,nan,,\n}\n");
  // The explicit 18 keeps the zero byte and what follows it; built from the literal alone, the
  // string would end after "len=1".
  inputs.push_back(std::string("len=1\0\nobjectNo=1\n", 18));
  inputs.push_back(
      "len=1\nobjectNo=1\n{\nactor:walker\n}\nobj:0 action:anim delay:-99999 param:dude,walk,7\n");
  for (const std::string& input : inputs) {
    // Only Exception is accepted as a refusal; anything else thrown fails the test. What does load
    // must also stand frames before the start and far past the end.
    try {
      Load(input);
      TheCutsceneTimeline.ComputeLength();
      for (int32_t frame : {-5, 0, 7, 1000}) TheCutsceneTimeline.SetFrame(frame);
    } catch (const Exception&) {
    }
  }
  SUCCEED();
}

}  // namespace
}  // namespace scriptlet_test

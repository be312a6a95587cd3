/*
 * Builds the small world the actor tests run in and takes it down again. Set-up writes a data file
 * holding one generated model with its sequences and key data, opens it as the common file and
 * makes NextRandom the game's random source. Tests and callbacks share two function-local static
 * lists, one of random values to hand out and one of recorded events; these outlive a test, so
 * set-up empties them. The ticking helpers drive a single actor without updating the rest of the
 * world.
 */
#include "tests/main/gameobj/actor/actor_fixture.h"

#include "core/random_source.h"
#include "core/rdzen/log.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/main_loop.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/script_functions.h"
#include "renderapi/render_system.h"
#include "renderapi/renderer_switch.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/model_writer.h"

namespace {

ModelFile DudeModel() {
  ModelFile model = OneTriangleModel("dude.ani");
  model.links = std::vector<ModelFileLink>{{"hand", {0.5f, 0, 0}, {0, 0, 0}, 1}};
  return model;
}

std::vector<AnimationFileSequence> DudeSequences() {
  return {{"walk", 0, 5, 0, {}},    {"wave", 7, 9, 0, {}},   {"idle", 10, 12, 0, {}},
          {"idle2", 13, 14, 0, {}}, {"step", 15, 16, 0, {}}, {"slide", 17, 19, 0, {}}};
}

// Takes from the front: with {3, 1} listed the calls give 3, 1, 0, 0, so a test lists just the
// draws it cares about.
int NextRandom() {
  std::vector<int>& values = ActorTest::RandomValues();
  if (values.empty()) return 0;
  int value = values.front();
  values.erase(values.begin());
  return value;
}

}  // namespace

std::vector<int>& ActorTest::RandomValues() {
  static std::vector<int> values;
  return values;
}

std::vector<std::string>& ActorTest::Events() {
  static std::vector<std::string> events;
  return events;
}

void ActorTest::RecordingCallback(Actor& actor) {
  Events().push_back(std::string(actor.GetName()) + "@" + std::to_string(GameClock.LogicTickCount));
}

void ActorTest::SetUp() {
  GameObjectTest::SetUp();
  ClearErrorText();
  RandomValues().clear();
  Events().clear();
  SetGameRandomSource(NextRandom);
  SetSoftwareRenderer(1);
  RegisterScriptFunctions();
  WriteFixtureFile("common.dat", DataFileImage(CommonEntries()));
  ASSERT_EQ(CommonDataFile.Open("common.dat", "", 0), 1);
}

std::vector<DataFileFixtureEntry> ActorTest::CommonEntries() const {
  return {{"gfx_3d\\dude.msh", ModelFileBytes(DudeModel())},
          {"gfx_3d\\dude.ani", AnimationFileBytes(DudeSequences())},
          {"gfx_3d\\dude.bfr", KeyDataBytes(20, NumberedPoses(20, 2), NumberedBoxes(20))}};
}

void ActorTest::TearDown() {
  // Objects go first, while the models and animations they use still exist.
  ClearWorld(0);
  ModelManager().FreeAll();
  AnimationList().FreeAll();
  CommonDataFile.Close();
  SetGameRandomSource(nullptr);
  GameObjectTest::TearDown();
}

ActorScriptBuilder ActorTest::Dude() {
  ActorScriptBuilder script;
  script.Mesh("dude")
      .Animation(0, "walk", "walk")
      .Animation(0, "stepping", "step")
      .Animation(1, "walk", "walk")
      .Idle(0, "idle", 3)
      .Idle(0, "idle2", 1)
      .Idle(1, "idle2", 1);
  return script;
}

Actor* ActorTest::Make(const std::string& name, const ActorScriptBuilder& script) {
  auto* actor = new Actor(Script(name, script.Text()));
  AddObject(actor);
  return actor;
}

void ActorTest::Tick(Actor& actor, int count) {
  for (int i = 0; i < count; ++i) {
    // Advanced before Update, so an event recorded during the update carries the new tick number.
    ++GameClock.LogicTickCount;
    actor.Update();
  }
}

int ActorTest::TickUntilStopped(Actor& actor, int limit) {
  // The state is checked after ticking, so even a player already stopped costs one tick.
  for (int i = 1; i <= limit; ++i) {
    Tick(actor);
    if (actor.player.state == kAnimationIdle) return i;
  }
  return -1;
}

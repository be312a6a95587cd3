// Shared set-up of the actor tests: the game-object fixture (scripts in memory, stand-in calls
// recorded) with the engine's natives bound, a common data file holding the test model "dude"
// and its animation, and a random source the test sets.
//
// "dude" has two bones and one sub-mesh; bone 0 of frame f stands at (f, 0, 0). Sequences:
// "walk" 0..5, "wave" 7..9, "idle" 10..12, "idle2" 13..14, "step" 15..16, "slide" 17..19
// (measured against "idle", it moves the root by 9 along x).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "main/gameobj/actor/actor.h"
#include "tests/main/gameobj/gameobj_fixture.h"
#include "tests/support/actor_script_builder.h"
#include "tests/support/data_file_writer.h"

class ActorTest : public GameObjectTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The common data file's entries: the test model; fixtures add their own.
  virtual std::vector<DataFileFixtureEntry> CommonEntries() const;

  // A builder with the model, a walk, two idles of weights 3 and 1 in state 0 and a "wave".
  static ActorScriptBuilder Dude();
  // Registers the script under `name`, makes the actor and adds it to the world (Init runs).
  Actor* Make(const std::string& name, const ActorScriptBuilder& script);
  // One logic tick of the actor alone (the tick counter advances first).
  static void Tick(Actor& actor, int count = 1);
  // Ticks until the player stops or `limit` ticks passed; the ticks taken.
  static int TickUntilStopped(Actor& actor, int limit = 100);

 public:
  // The next values GameRandom gives (then 0).
  static std::vector<int>& RandomValues();
  // Recorded by RecordingCallback: "name@tick".
  static std::vector<std::string>& Events();
  static void RecordingCallback(Actor& actor);
};

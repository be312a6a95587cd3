// Shared set-up of the fighter tests: the actor fixture with fighters made from the fighter
// script builder (the test model "dude", state 0 animations), a combat map built in code as the
// current one, and the queue of an actor as text.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

#include "core/angles.h"
#include "main/gameobj/actor/combat_controller.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/level.h"
#include "tests/main/gameobj/actor/actor_fixture.h"
#include "tests/support/fighter_script_builder.h"
#include "tests/support/gui_double.h"
#include "tests/support/test_fighters.h"

class FighterTest : public ActorTest {
 protected:
  // A level rise notes the statistics panel's opening instead of loading the interface.
  HeroStatsNotes heroStatsNotes;
  void TearDown() override {
    CombatMode = 0;
    ActorTest::TearDown();
    FreeCombatMap();
  }

  // A builder whose actor part is the test model with its animations.
  static FighterScriptBuilder Fighters() {
    FighterScriptBuilder builder;
    builder.Actor() = Dude();
    return builder;
  }
  // Registers the script, makes the fighter and adds it to the world (Init runs its "init").
  template <class F = Fighter>
  F* Make(const std::string& name, const FighterScriptBuilder& script = Fighters()) {
    auto* fighter = new F(Script(name, script.Text()));
    AddObject(fighter);
    return fighter;
  }
  // A map of width x height usable cells as the current one; its geometry is applied.
  static CombatMap& UseMap(int32_t width, int32_t height, float rotation = 0.0f, float xSize = 1.0f,
                           float ySize = 1.0f, Vec3 origin = ZeroVec3) {
    FreeCombatMap();
    auto* map = new CombatMap;
    map->MakeDefault(width, height);
    map->rotation = rotation;
    map->xSize = xSize;
    map->ySize = ySize;
    map->centerX = origin.x;
    map->centerY = origin.y;
    map->centerZ = origin.z;
    map->ApplyGeometry();
    TheCombatController.map = map;
    return *map;
  }

  // The pending commands: the code, then its arguments where it has them (headings, points,
  // cells, animation names).
  static std::string QueueText(const Actor& actor) {
    std::string text;
    for (int32_t i = actor.queue.cmdOut; i != actor.queue.cmdIn; i = (i + 1) % kCommandRingSize) {
      const ActorCommand& c = actor.queue.commands[i];
      char entry[96];
      switch (c.code) {
        case kCmdSetAngle:
        case kCmdTurn:
          snprintf(entry, sizeof entry, "%d(%.3f)", c.code, double(c.values.value));
          break;
        case kCmdStraightMove:
          snprintf(entry, sizeof entry, "%d(%.3f,%.3f)", c.code, double(c.values.point.x),
                   double(c.values.point.y));
          break;
        case kCmdOccupyCell:
          snprintf(entry, sizeof entry, "%d(%d,%d)", c.code, c.values.number, c.values.row);
          break;
        case kCmdAnimation:
        case kCmdAsyncAnimation:
          snprintf(entry, sizeof entry, "%d:%s", c.code, actor.CommandName(c));
          break;
        default:
          snprintf(entry, sizeof entry, "%d", c.code);
      }
      text += (text.empty() ? "" : " ") + std::string(entry);
    }
    return text;
  }

  // The stand-in calls of one seam, in order.
  static std::string CallsOf(const std::string& seam) {
    std::string text;
    for (const std::string& call : StandInCalls())
      if (call.compare(0, seam.size() + 1, seam + "(") == 0)
        text += (text.empty() ? "" : " ") + call;
    return text;
  }

  // The same direction: the difference is a whole number of turns.
  static double TurnDifference(double a, double b) { return AngleBetween(a, b); }
};

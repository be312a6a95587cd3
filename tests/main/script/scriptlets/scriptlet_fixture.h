// The scriptlet tests' world: the natives' small world (heroes vuzoz and lamia, the walker
// with its model, the guard, items, the door, the area polygons) on an open 80 x 60 walk map,
// a "runner" actor that walks, the seam recorder, and game.log read back for the messages.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/debug_flags.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/actor/walk_data.h"
#include "main/gameobj/actor/walking.h"
#include "main/gameobj/gameobj/game_tick.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/script/native_functions.h"
#include "main/script/script_services.h"
#include "main/script/scripter_registry.h"
#include "main/script/scriptlets/scriptlet.h"
#include "main/script/scriptlets/scriptlets.h"
#include "tests/support/actor_script_builder.h"
#include "tests/support/capture.h"
#include "tests/support/native_world.h"
#include "tests/support/scriptlet_data.h"
#include "tests/support/seam_recorder.h"
#include "tests/support/stub_object.h"
#include "tests/support/temp_dir.h"
#include "tests/support/walk_map_writer.h"

namespace scriptlet_test {

constexpr int32_t kCell = 8;

class ScriptletTest : public InTempDirTest {
 protected:
  void SetUp() override {
    InTempDirTest::SetUp();
    DebugMode = 1;
    SetScriptSource(&scripts);
    world = BuildNativeWorld(scripts);
    // A perspective camera 500 units above the floor looking down at the origin, under which
    // walk-map points and floor points convert both ways alike.
    TheBitmapEngine.Init();
    LevelCameraValues camera;
    camera.perspective = 1;
    camera.cameraScale = 1.0f;
    camera.frontPlane = 600.0f;
    camera.backPlane = -600.0f;
    camera.view = {0.0f, 0.0f, 500.0f};
    camera.angle = 90.0f;
    ApplyLevelCamera(camera);
    SetupLevelCamera();
    FloorHeight = 0.0f;
    SpeedScale = 1.0f;
    std::vector<std::string> rows(60, std::string(80, '.'));
    auto map = std::make_unique<Pathfinder>("test.wm", 0, 0);
    std::string bytes = WalkMapWriter::FromRows(rows).Bytes();
    map->LoadFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    CurrentWalkData.maps[0] = std::move(map);
    ActorScriptBuilder runner;
    runner.Mesh("dude")
        .NameID(41)
        .Animation(0, "walk", "walk")
        .Idle(0, "idle", 1)
        .WalkSpeed("walk", 6.0f);
    scripts.Add("runner.s", runner.Text());
    this->runner = new Actor(RegisterScripterFromSource("runner", "runner"));
    AddObject(this->runner);
    this->runner->PlaceOnWalkMap(Centre(10), Centre(10), 0, 0.0f);
    // GO_RUNFUN's object: "tell" notes "teller.noted(told)".
    scripts.Add("teller.s", "function tell() { worldnote(\"told\"); };\n");
    AddObject(new StubObject("teller", RegisterScripterFromSource("teller", "teller")));
    recorder = std::make_unique<SeamRecorder>();
  }
  void TearDown() override {
    recorder.reset();
    ResetScriptlets();
    FreeNativeWorld();
    FreeWalkData();
    TheBitmapEngine.Free();
    SetScriptSource(nullptr);
    InTempDirTest::TearDown();
  }

  static int32_t Centre(int32_t cell) { return cell * kCell + kCell / 2; }

  // Writes the scriptlet (with the points every test may use) and begins it.
  void Begin(const std::string& name, const std::vector<std::string>& lines) {
    AddScriptlet(name, lines, Points());
    BeginScriptlet(name.c_str());
  }
  static std::vector<ScriptletPointSource> Points() {
    return {{"gate", Centre(30), Centre(20), 1.5f},
            {"far", Centre(60), Centre(40), -1.0f},
            {"door", Centre(12), Centre(10), 7.0f}};
  }
  // Scriptlet steps only, or whole game ticks.
  static void Steps(int32_t count) {
    for (int32_t i = 0; i < count; ++i) UpdateScriptlets();
  }
  static void Ticks(int32_t count) {
    for (int32_t i = 0; i < count; ++i) GameTick();
  }
  // The messages and log lines written since the test began.
  static std::string GameLog() { return ReadWholeFile("game.log"); }
  // Ticks until no scriptlet runs (at most `limit`); the ticks taken.
  static int32_t TicksToEnd(int32_t limit) {
    for (int32_t i = 1; i <= limit; ++i) {
      GameTick();
      if (ScriptletRunning() == 0) return i;
    }
    return -1;
  }
  static bool Queued(const Actor& actor, int32_t code) {
    if (actor.queue.currentCommand != nullptr && actor.queue.currentCommand->code == code)
      return true;
    for (int32_t i = actor.queue.cmdOut; i != actor.queue.cmdIn; i = (i + 1) % kCommandRingSize)
      if (actor.queue.commands[i].code == code) return true;
    return false;
  }
  // The recorded calls that begin with the prefix, joined.
  std::string Calls(const std::string& prefix) const {
    std::string text;
    for (const std::string& call : recorder->Calls())
      if (call.compare(0, prefix.size(), prefix) == 0) text += (text.empty() ? "" : " ") + call;
    return text;
  }

  MemoryScriptSource scripts;
  NativeWorld world;
  Actor* runner = nullptr;
  std::unique_ptr<SeamRecorder> recorder;
};

}  // namespace scriptlet_test

// Shared set-up of the level tests: a game folder in a temporary directory built with the
// location builder, the software renderer on SDL's offscreen driver, a clock that advances
// with every reading (so the level change's timed loops end), object files of ".act" and
// ".hro" made into recording stub objects, the transitions and the stand-ins recorded in one
// log with the stubs' calls, and the natives the test scripts use.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/gr2d/kanwa/pixel_format.h"
#include "core/rdzen/log.h"
#include "core/rdzen/message_procs.h"
#include "core/standin_calls.h"
#include "core/startup_globals.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/bitmapengine/konwgraf/conversion_cache.h"
#include "main/bitmapengine/screen_transitions.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/level_change.h"
#include "main/gameobj/gameobj/object_files.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/script/native_functions.h"
#include "main/script/script_value.h"
#include "main/script/scripter.h"
#include "platform/picasso96.h"
#include "platform/timer.h"
#include "renderapi/render_system.h"
#include "renderapi/renderer_switch.h"
#include "tests/support/gl_display.h"
#include "tests/support/location_builder.h"
#include "tests/support/sound_double.h"
#include "tests/support/stub_object.h"
#include "tests/support/temp_dir.h"

namespace level_test {

// The log every recorder writes into: the stubs' calls, the stand-ins', the transitions' and
// the scripts' notes, in order.
inline std::vector<std::string>& Log() { return StubObject::Log(); }

inline std::string Joined(const std::vector<std::string>& entries) {
  std::string text;
  for (const std::string& entry : entries) text += (text.empty() ? "" : " ") + entry;
  return text;
}

// The entries that begin with one of the prefixes, in order.
inline std::vector<std::string> Only(std::initializer_list<std::string> prefixes) {
  std::vector<std::string> kept;
  for (const std::string& entry : Log())
    for (const std::string& prefix : prefixes)
      if (entry.compare(0, prefix.size(), prefix) == 0) {
        kept.push_back(entry);
        break;
      }
  return kept;
}

// The names of the world's objects from the head.
inline std::string WorldNames() {
  std::string names;
  for (GameObject* object = WorldObjectListHead(); object != nullptr; object = object->next) {
    auto* stub = dynamic_cast<StubObject*>(object);
    names += (names.empty() ? "" : " ") + (stub != nullptr ? stub->tag : object->GetName());
  }
  return names;
}

inline uint64_t& ClockMicros() {
  static uint64_t micros = 1000000;
  return micros;
}
// Every reading is 5 ms later.
inline void AdvancingClock(TimeVal* out) {
  ClockMicros() += 5000;
  out->seconds = uint32_t(ClockMicros() / 1000000);
  out->micros = uint32_t(ClockMicros() % 1000000);
}

inline std::string ScriptName(Scripter* script) {
  return script != nullptr ? NameText(script->nameId) : "?";
}

// ".act" objects: plain stubs. ".hro": persistent heroes (type code 6).
inline GameObject* MakeStub(Scripter* script) { return new StubObject(ScriptName(script), script); }
inline GameObject* MakeHero(Scripter* script) {
  auto* hero = new StubObject(ScriptName(script), script);
  hero->typeCode = kTypeHero;
  hero->persistent = 1;
  hero->hero = 1;
  return hero;
}

class LevelTest : public InTempDirTest {
 protected:
  // The sound calls are logged among the stand-ins' calls, as before sound was built.
  NotingSound notingSound;

  void SetUp() override {
    InTempDirTest::SetUp();
    ClearErrorText();
    Log().clear();
    ClockMicros() = 1000000;
    TimerSetSource(AdvancingClock);
    SetStandInRecorder([](const char* call, const char* argument) {
      std::string entry = std::string("standin.") + call;
      if (argument != nullptr) entry += std::string(" ") + argument;
      Log().push_back(entry);
    });
    SetObjectFileCreator(".act", MakeStub);
    SetObjectFileCreator(".hro", MakeHero);
    RegisterNatives();
    ScreenPixelFormat.SetLayout(2, 11, 5, 5, 6, 0, 5);
    UseTestWindow();
    OfferOneDisplayMode();
  }
  // The common sprite data of a copied sample data folder, prepared as the game's start-up does:
  // the interface's sprites (the signature of the courtyard's entry) come from it.
  static void OpenCommonSprites() {
    ASSERT_EQ(ConvertGraphics(CommonSpriteDataFile, "dat\\Common\\sprite.kdt",
                              "dat\\Common\\sprite.dat", "dat\\Common\\Gfx", nullptr),
              1)
        << KernelErrorText;
  }
  void TearDown() override {
    for (GameObject* object = WorldObjectListHead(); object != nullptr; object = object->next)
      if (auto* stub = dynamic_cast<StubObject*>(object)) stub->onCall = nullptr;
    SetLevelTransitionCalls(nullptr);
    SetStandInRecorder(nullptr);
    ClearWorld(0);
    CallMessageProcsReverse(MSG_SHUTDOWN, 0);
    TimerSetSource(nullptr);
    InTempDirTest::TearDown();
  }

  // The software renderer in an offscreen window, as the game starts it.
  static void StartDisplay() {
    OpenDisplay(0);
    TheBitmapEngine.Init();
  }

  // Natives of the test scripts: note("text") logs "script.text"; changelevel("name", flag)
  // runs a level change; kill() marks the calling object.
  static void RegisterNatives() {
    RegisterScriptFunction("note", [](const ScriptValue* args) {
      std::string text = args[0].type == SV_STRING && args[0].s != nullptr ? args[0].s : "?";
      Log().push_back("script." + text);
      return ScriptValue::None();
    });
    RegisterScriptFunction("changelevel", [](const ScriptValue* args) {
      const char* name = args[0].type == SV_STRING ? args[0].s : nullptr;
      int32_t afterBattle = args[1].type == SV_INT ? args[1].i : 0;
      ChangeLevel(name, 0, afterBattle);
      return ScriptValue::None();
    });
  }

  // Records every transition call in the log ("fx.blend 1 128"); the pictures are real, so a
  // melt has rows to draw.
  static void RecordTransitions() {
    static LevelTransitionCalls recording;
    recording = TransitionCalls();
    recording.allocBuffers = [] {
      Log().push_back("fx.alloc");
      AllocScreenFxBuffers();
    };
    recording.freeBuffers = [] {
      Log().push_back("fx.free");
      FreeScreenFxBuffers();
    };
    recording.capture = [] { Log().push_back("fx.capture"); };
    recording.captureGrey = [](int32_t kind) {
      Log().push_back("fx.grey " + std::to_string(kind));
    };
    recording.captureTinted = [](int32_t kind) {
      Log().push_back("fx.tint " + std::to_string(kind));
    };
    recording.fill = [](int32_t picture, int32_t colour) {
      Log().push_back("fx.fill " + std::to_string(picture) + " " + std::to_string(colour));
    };
    recording.blend = [](int32_t kind, int32_t factor) {
      Log().push_back("fx.blend " + std::to_string(kind) + " " + std::to_string(factor));
    };
    recording.clearScreen = [] { Log().push_back("fx.clear"); };
    recording.present = [] {};
    SetLevelTransitionCalls(&recording);
  }

  LocationBuilder locations;
};

}  // namespace level_test

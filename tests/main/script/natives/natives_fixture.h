// Shared set-up of the natives' tests: the small built world in a fresh folder, every native
// bound as the game binds them, the recording doubles of the seams, and calls of a native by
// name with a list of values.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/gameobj/gameobj/object_script.h"
#include "main/script/name_table.h"
#include "main/script/native_functions.h"
#include "main/script/script_services.h"
#include "main/script/script_source.h"
#include "main/script_functions.h"
#include "tests/support/native_world.h"
#include "tests/support/seam_recorder.h"
#include "tests/support/temp_dir.h"

class NativesTest : public InTempDirTest {
 protected:
  void SetUp() override {
    InTempDirTest::SetUp();
    SetScriptSource(&scripts);
    // As the game installs it (the test program links the game's objects only as named).
    SetScriptFunctionsBinder(RegisterScriptFunctions);
    RegisterBuiltinFunctions();
    world = BuildNativeWorld(scripts);
    seams.Clear();
  }
  void TearDown() override {
    CurrentScriptObject = nullptr;
    FreeNativeWorld();
    SetScriptSource(nullptr);
    InTempDirTest::TearDown();
  }

  // The native's answer to the values (the terminator is added).
  static ScriptValue Call(const char* name, std::vector<ScriptValue> args = {}) {
    args.push_back(ScriptValue::None());
    const int32_t id = FindNameId(name);
    EXPECT_NE(FindNativeFunction(id), nullptr) << name;
    return CallNativeFunction(id, args.data());
  }
  // The same with CurrentScriptObject set to the object for the call, as the engine does.
  static ScriptValue CallAs(GameObject* object, const char* name,
                            std::vector<ScriptValue> args = {}) {
    GameObject* saved = CurrentScriptObject;
    CurrentScriptObject = object;
    ScriptValue result = Call(name, std::move(args));
    CurrentScriptObject = saved;
    return result;
  }

  static ScriptValue S(const char* text) { return ScriptValue::String(text); }
  static ScriptValue I(int32_t value) { return ScriptValue::Int(value); }
  static ScriptValue F(float value) { return ScriptValue::Float(value); }

  MemoryScriptSource scripts;
  SeamRecorder seams;
  NativeWorld world;
};

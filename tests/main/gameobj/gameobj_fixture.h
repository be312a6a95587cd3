// Shared set-up of the game-object tests: a fresh folder for the streams, scripts held in
// memory, the stub objects' call log, and the stand-ins' calls in order, with the floating
// texts and delayed lights the weapons make among them.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/rdzen/stream.h"
#include "core/standin_calls.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/script/script_source.h"
#include "main/script/scripter_registry.h"
#include "tests/support/effect_watch.h"
#include "tests/support/sound_double.h"
#include "tests/support/stub_object.h"
#include "tests/support/temp_dir.h"

// Streams over bytes held by the record, for reading back what a writer produced.
struct ReadStreams {
  ReadStreams(std::string textBytes, std::string blobBytes)
      : textData(std::move(textBytes)), blobData(std::move(blobBytes)) {
    text.OpenMemory(textData.data(), int32_t(textData.size()), 0);
    blob.OpenMemory(blobData.data(), int32_t(blobData.size()), 0);
  }
  std::string textData, blobData;
  DStream text, blob;
};

struct Written {
  std::string text, blob;
};

class GameObjectTest : public InTempDirTest {
 protected:
  void SetUp() override {
    InTempDirTest::SetUp();
    StubObject::Log().clear();
    StandInCalls().clear();
    SetStandInRecorder([](const char* call, const char* argument) {
      StandInCalls().push_back(std::string(call) + "(" + (argument ? argument : "null") + ")");
      if (OnStandInCall()) OnStandInCall()(call);
    });
    SetScriptSource(&scripts);
    effects_ = std::make_unique<EffectWatch>(
        [](const std::string& call) { StandInCalls().push_back(call); });
  }
  void TearDown() override {
    // The stubs' actions may refer to the test's locals: none may run after the test.
    for (GameObject* object = WorldObjectListHead(); object != nullptr; object = object->next)
      if (auto* stub = dynamic_cast<StubObject*>(object)) stub->onCall = nullptr;
    OnStandInCall() = nullptr;
    ClearWorld(0);
    effects_.reset();
    SetStandInRecorder(nullptr);
    SetScriptSource(nullptr);
    InTempDirTest::TearDown();
  }

  // The sound calls are noted among the stand-ins' calls, as before sound was built.
  NotingSound notingSound;

  static std::vector<std::string>& StandInCalls() {
    static std::vector<std::string> calls;
    return calls;
  }
  static std::function<void(const std::string&)>& OnStandInCall() {
    static std::function<void(const std::string&)> action;
    return action;
  }

  // The script goes to "<name>.s" and is registered under name.
  Scripter* Script(const std::string& name, const std::string& text) {
    scripts.Add(name + ".s", text);
    return RegisterScripterFromSource(name.c_str(), name.c_str());
  }

  // What a writer puts into a text and a blob stream (files, as the save game's are).
  static Written Write(const std::function<void(DStream& text, DStream& blob)>& writer) {
    {
      DStream text, blob;
      text.Open("text.txt", 'c', 1);
      blob.Open("blob.bin", 'c', 1);
      writer(text, blob);
    }
    return {FileBytes("text.txt"), FileBytes("blob.bin")};
  }

  static std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  // The names of the world's objects from the head, separated by blanks.
  static std::string WorldNames() {
    std::string names;
    for (GameObject* object = WorldObjectListHead(); object != nullptr; object = object->next) {
      auto* stub = dynamic_cast<StubObject*>(object);
      names += (names.empty() ? "" : " ") + (stub != nullptr ? stub->tag : "?");
    }
    return names;
  }

  MemoryScriptSource scripts;

 private:
  std::unique_ptr<EffectWatch> effects_;
};

// What the tests that play the build's sample data share: the level tests' set-up over a copy of
// the sample data, its actors and heroes made as the game makes them and the game's natives;
// the display started as the game starts it (or switched as a change of display mode does); the
// sample's texts.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "main/bitmapengine/texture_manager.h"
#include "main/gameobj/actor/actor_creators.h"
#include "main/gameobj/actor/fighter_factory.h"
#include "main/gui/strarray/str_array.h"
#include "main/script_functions.h"
#include "tests/main/gameobj/level_fixture.h"

namespace sample_game {

inline std::filesystem::path BuildFolder() {
  return std::filesystem::path(QUARNEL_TEST_BINARY_DIR).parent_path();
}

// A case whose derived set-up goes on after this one checks IsSkipped() first.
class SampleGameTest : public level_test::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    const std::filesystem::path data = BuildFolder() / "sample-data";
    if (!std::filesystem::exists(data / ".built")) GTEST_SKIP() << "build the sample data first";
    std::filesystem::copy(data, ".",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    SetObjectFileCreator(".act", CreateActor);
    // The sample's heroes (the walker, the champion) are fighters: the fighter factory makes them.
    SetObjectFileCreator(".hro", [](Scripter* script) { return CreateFighter(script, 1); });
    RegisterScriptFunctions();
  }
};

// The display on RendererChoice as the game starts it, with the common data the levels read.
inline void StartVideo() {
  ChooseScreenModes();
  CreateRenderSystem();
  initVideo(0);
  TheBitmapEngine.Init();
  EXPECT_EQ(CommonDataFile.Open("dat\\common\\other.dat", "dat\\common\\other", 0), 1);
}

// The display switched to RendererChoice as a change of display mode does: the world and the
// textures go first.
inline void SwitchVideo() {
  ClearWorld(0);
  TxtMan::Cleanup();
  initVideo(0);
}

// The sample's texts, as the start-up loads them.
inline void LoadTexts() {
  ASSERT_EQ(LanguageDataFile.Open("dat\\common\\lang.dat", "dat\\common\\lang", 0), 1);
  LoadStrArray("string.tab");
}

}  // namespace sample_game

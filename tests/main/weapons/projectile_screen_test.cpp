// The projectiles in the sample arena on the screen: a rocket with its trail and exhaust flame
// climbing across the arena, a grenade mid-arc, a burning bottle with its wick, a fireball held
// in the air, a flare and a satellite rocket falling onto a cell, drawn by the level render on GL
// (Mesa through SDL's offscreen driver) and on the software path. Their textures are radial
// gradients built here; their models and the models' textures are the sample's (samplemodel). The
// frames go to the build's test-pictures/ as projectiles_<path>_<tick>.bmp; the two paths agree in
// 8x8 block averages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "main/bitmapengine/texture_manager.h"
#include "main/gameobj/actor/actor_creators.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/actor/fighter_factory.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/game_tick.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gui/gui_services.h"
#include "main/script/scriptlets/scriptlets.h"
#include "main/script_functions.h"
#include "main/weapons/missile_classes.h"
#include "main/weapons/missile_spawns.h"
#include "main/weapons/projectile_tunables.h"
#include "platform/intuition.h"
#include "platform/screen_readback.h"
#include "renderapi/compositor.h"
#include "renderapi/software_texture_table.h"
#include "tests/main/gameobj/level_fixture.h"
#include "tests/main/weapons/arena_screen.h"
#include "tests/support/effect_files.h"
#include "tests/support/test_pictures.h"

namespace {

const std::filesystem::path kBuild = std::filesystem::path(QUARNEL_TEST_BINARY_DIR).parent_path();

using arena_screen::Picture;
using arena_screen::Shown;
constexpr int32_t kPictureTicks[] = {2, 8, 16};
constexpr int32_t kTicks = 16;

Vec3 Cell(float col, float row, float height = 0.0f) {
  Vec3 at{};
  CellToWorld(col + 0.5f, row + 0.5f, &at);
  at.z += height;
  return at;
}

// A file of the sample as samplemodel wrote it, under its name in the data file.
DataFileFixtureEntry SampleEntry(const std::string& file) {
  std::ifstream in(kBuild / "sample-other" / "gfx_3d" / file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(bytes.empty()) << file;
  std::string name = "gfx_3d\\" + file;
  for (char& c : name)
    if (c == '/') c = '\\';
  return {name, bytes};
}

// The effects' textures, masked on the software renderer (so additive drawing keys their dark
// surround out), and the sample's projectile models with their textures.
std::string ProjectileData() {
  std::vector<DataFileFixtureEntry> entries;
  std::string masked;
  for (const char* name : {"Trail1", "Rocket", "Rocket1", "flame", "kula", "poswiata", "explosion1",
                           "flare1", "smoke1"}) {
    for (const DataFileFixtureEntry& entry : EffectTextureEntries(name, 4, "[add]", true))
      entries.push_back(entry);
    for (int32_t i = 0; i < 4; ++i) masked += EffectFrameName(name, i) + " M_\n";
  }
  entries.push_back({"gfx_3d\\textures\\1.spt", masked});
  for (const std::string model : {"rocket", "chaingun", "grenade", "molotov", "kula", "pocisk"}) {
    entries.push_back(SampleEntry(model + ".msh"));
    entries.push_back(SampleEntry("textures/" + model + ".3df"));
  }
  return DataFileImage(entries);
}

struct Tunings {
  float* variable;
  float value;
};

class ProjectileScreenTest : public level_test::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    if (!std::filesystem::exists(kBuild / "sample-data" / ".built"))
      GTEST_SKIP() << "build the sample data first";
    std::filesystem::copy(kBuild / "sample-data", ".",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    SetObjectFileCreator(".act", CreateActor);
    SetObjectFileCreator(".hro", [](Scripter* script) { return CreateFighter(script, 1); });
    RegisterScriptFunctions();
    WriteFixtureFile("projectiles.dat", ProjectileData());
    for (const Tunings& t : kTunings) {
      saved_.push_back(*t.variable);
      *t.variable = t.value;
    }
    rocket1_trail_len = 24;
    rocket1_trail_update_speed = 1;
    rocket1_accel_timeout = 2;
    attack_ball_life = 100;
    rocket1_light_color[0] = 255;
    rocket1_light_color[1] = 160;
    rocket1_light_color[2] = 60;
  }
  void TearDown() override {
    // A skipped set-up saved nothing.
    for (size_t i = 0; i < saved_.size(); ++i) *kTunings[i].variable = saved_[i];
    rocket1_trail_len = rocket1_trail_update_speed = rocket1_accel_timeout = 0;
    attack_ball_life = 0;
    for (uint8_t& byte : rocket1_light_color) byte = 0;
    ClearWorld(0);
    ResetSoftwareTextureTable();
    CommonDataFile.Close();
    LevelTest::TearDown();
  }

  static constexpr Tunings kTunings[] = {
      {&rocket1_speed, 6.0f},
      {&rocket1_maxspeed, 14.0f},
      {&rocket1_acceleration, 1.0f},
      {&rocket1_trail_size, 18.0f},
      {&rocket1_trail_size_fade, 0.04f},
      {&rocket1_trail_fade_factor, 0.9f},
      {&rocket1_light_range, 400.0f},
      {&rocket1_scale, 1.0f},
      {&rocket1_rocket_scale, 0.5f},
      {&rocket1_fire_scale, 0.6f},
      {&rocket1_fire_disp, 60.0f},
      {&rocket1_trail_disp, 80.0f},
      {&gravity, 900.0f},
      {&air_resistance, 10.0f},
      {&attack_grenade_angle, 0.9f},
      {&attack_grenade_scale, 1.0f},
      {&attack_ball_ms, 1.0f},
      {&attack_ball_ds, 0.08f},
      {&attack_flaregun_speed, 3.0f},
      {&attack_flaregun_scale, 20.0f},
      {&attack_rv2_speed, 4.0f},
      {&attack_rv2_scale, 1.0f},
      {&attack_rv2_dist, 600.0f},
      {&rv2_h, 3000.0f},
      {&rv2_fire_scale, 0.6f},
      {&rv2_fire_disp, 60.0f},
      {&rv2_trail_size, 14.0f},
      {&rv2_trail_fade_factor, 0.9f},
  };

  static void LoadArena(int32_t renderer) { arena_screen::LoadArena(renderer, "projectiles.dat"); }

  // Every projectile from its cell, then the ticks; the pictures at the chosen ticks.
  static std::vector<Picture> Show(const std::string& path) {
    std::vector<Picture> pictures;
    GameClock.LogicTickCount = 0;
    EXPECT_NE(SpawnRocket(Cell(0, 6, 80.0f), {0, 6}, {7, 1}, Cell(7, 1, 80.0f), 0.0f, 0.0f),
              nullptr);
    EXPECT_NE(SpawnGrenade(Cell(1, 1, 60.0f), {1, 1}, {6, 3}, Cell(6, 3), 0.0f), nullptr);
    Grenade* bottle = SpawnMolotov(Cell(1, 3, 60.0f), {1, 3}, {6, 5}, Cell(6, 5), 0.0f);
    EXPECT_STREQ(bottle->GetClassName(), "Molotov");
    Kula* ball = SpawnKulaWithParams(Cell(3, 4, 90.0f), {3, 4}, {3, 4}, Cell(3, 4, 90.0f), nullptr,
                                     nullptr, 4, 100, 0.07f, 0);
    EXPECT_EQ(ball->to_kill, 0);
    EXPECT_NE(SpawnFlare(Cell(0, 0, 50.0f), {0, 0}, {5, 0}, Cell(5, 0, 50.0f), 0.0f, 0.0f),
              nullptr);
    EXPECT_NE(SpawnRV2(Cell(4, 7), {4, 7}, {5, 6}, Cell(5, 6)), nullptr);
    return arena_screen::RunTicks(kTicks, kPictureTicks, "projectiles_" + path);
  }

 private:
  std::vector<float> saved_;
};

TEST_F(ProjectileScreenTest, EveryProjectileShowsInTheArena) {
  std::vector<std::vector<Picture>> runs;
  for (int32_t renderer : {1, 0}) {
    const std::string path = renderer == 0 ? "sw" : "gl";
    SCOPED_TRACE(path);
    LoadArena(renderer);
    if (renderer == 1 && IsSoftwareRenderer()) {
      const char* allow = getenv("QUARNEL_ALLOW_NO_GL");
      if (allow != nullptr && strcmp(allow, "1") == 0) GTEST_SKIP() << "no GL here";
      FAIL() << "the GL path did not start: " << KernelErrorText;
    }
    runs.push_back(Show(path));
    ASSERT_EQ(runs.back().size(), std::size(kPictureTicks));
  }
  ASSERT_EQ(runs.size(), 2u);
  for (size_t i = 0; i < std::size(kPictureTicks); ++i) {
    const int32_t differing = DifferingBlocks(runs[0][i], runs[1][i], 24);
    RecordProperty("differing_blocks_" + std::to_string(kPictureTicks[i]), differing);
    std::printf("tick %d: %d of 4,800 blocks differ\n", kPictureTicks[i], differing);
    EXPECT_LE(differing, 4800 / 50) << "tick " << kPictureTicks[i] << ", of 4,800 blocks";
  }
}

}  // namespace

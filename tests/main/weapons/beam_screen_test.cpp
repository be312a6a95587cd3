// The beams, flames and ground effects in the sample arena on the screen: a monster's flame jet,
// the tile fire on a cell, a gas cloud, a fuel puddle, the rings, a satellite beam and
// a lightning column, each at a cell of its own, drawn by the level render on GL (Mesa through
// SDL's offscreen driver) and on the software path. Their textures are radial gradients built
// here, the beam's and the rings' models the one-triangle model. The frames go to the build's
// test-pictures/ as beams_<path>_<tick>.bmp; the two paths agree in most 8x8 block averages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "core/random_source.h"
#include "main/bitmapengine/texture_manager.h"
#include "main/gameobj/actor/actor_creators.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/gameobj/actor/fighter_factory.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/game_tick.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gui/gui_services.h"
#include "main/script/scriptlets/scriptlets.h"
#include "main/script_functions.h"
#include "main/weapons/effect_classes.h"
#include "main/weapons/projectile_tunables.h"
#include "main/weapons/weapon_services.h"
#include "platform/intuition.h"
#include "platform/screen_readback.h"
#include "renderapi/compositor.h"
#include "renderapi/software_texture_table.h"
#include "tests/main/gameobj/level_fixture.h"
#include "tests/main/weapons/arena_screen.h"
#include "tests/main/weapons/beam_fixture.h"
#include "tests/support/effect_files.h"
#include "tests/support/test_pictures.h"

namespace {

const std::filesystem::path kBuild = std::filesystem::path(QUARNEL_TEST_BINARY_DIR).parent_path();

using arena_screen::Picture;
using arena_screen::Shown;
constexpr int32_t kPictureTicks[] = {3, 10, 24};
constexpr int32_t kTicks = 24;

Vec3 Cell(float col, float row, float height = 0.0f) {
  Vec3 at{};
  CellToWorld(col + 0.5f, row + 0.5f, &at);
  at.z += height;
  return at;
}

// Gradient textures, masked on the software renderer (so additive drawing keys their dark
// surround out), and the one-triangle model for the beam and the rings.
std::string BeamData() {
  std::vector<DataFileFixtureEntry> entries;
  std::string masked;
  for (const char* name : {"flame2", "flame", "gas2", "kaluza", "LStrike"}) {
    for (const DataFileFixtureEntry& entry : EffectTextureEntries(name, 4, "[add]", true))
      entries.push_back(entry);
    for (int32_t i = 0; i < 4; ++i) masked += EffectFrameName(name, i) + " M_\n";
  }
  entries.push_back({"gfx_3d\\textures\\1.spt", masked});
  for (const char* model : {"beam", "disturb", "chaingun"})
    entries.push_back(EffectModelEntry(model));
  return DataFileImage(entries);
}

void SetBeamTunables() {
  attack_flame_pg_int = 1;
  attack_flame_pg_speed = 6.0f;
  attack_flame_pg_life = 24;
  attack_flame_scale = 1.5f;
  attack_flame_add = 12;
  attack_flame_range = 60;
  const uint8_t old[3] = {255, 60, 0}, fresh[3] = {255, 230, 120};
  memcpy(attack_flame_col, old, 3);
  memcpy(attack_flame_col2, fresh, 3);
  attack_flame_col_a = 0.8f;
  napalm_t = 3;
  attack_schizo_gas_life = 5;
  attack_schizo_g_scale2 = 0.3f;
  attack_schizo_g_level = 20.0f;
  attack_ebeam_life = 60;
  attack_ebeam_iw = 10;
  attack_ebeam_dk = 0.1f;
  attack_ebeam_dw = 0.1f;
  attack_ebeam_scale = 1.0f;
  attack_ebeam_scale_z = 4.0f;
  attack_lstrike_life = 60;
  attack_lstrike_scale = 0.4f;
  attack_lstrike_scale_z = 0.8f;
}

class BeamScreenTest : public level_test::LevelTest {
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
    WriteFixtureFile("beams.dat", BeamData());
    tunables_ = std::make_unique<ZeroedProjectileTunables>();
    SetBeamTunables();
  }
  void TearDown() override {
    tunables_.reset();
    SetGameRandomSource(nullptr);
    ClearWorld(0);
    ResetSoftwareTextureTable();
    CommonDataFile.Close();
    LevelTest::TearDown();
  }
  static void LoadArena(int32_t renderer) { arena_screen::LoadArena(renderer, "beams.dat"); }

  // Every beam at its cell, then the ticks; the pictures at the chosen ticks.
  static std::vector<Picture> Show(const std::string& path) {
    std::vector<Picture> pictures;
    SeedGameRandom(42);
    SetGameRandomSource(nullptr);
    WeaponServices& weapons = Weapons();
    CombatMap* map = CurrentCombatMap();
    EXPECT_NE(map, nullptr);
    if (map == nullptr) return pictures;
    // One burning cell: the fire's flames are some three cells across, and over a 3 x 3 patch
    // the built gradients add up to white (the headless tests draw the patch).
    if (CombatMapCell* cell = map->CellAt(6, 6)) cell->burning = 100;
    weapons.SpawnNapalm();
    map->CellAt(0, 1)->fuel = map->CellAt(1, 2)->fuel = 1;
    SpawnKaluza(0, 1, 1, 2);
    weapons.SpawnFlamePG(Cell(1, 0, 60.0f), {1, 0}, {4, 1}, Cell(4, 1, 60.0f), nullptr, nullptr);
    weapons.SpawnGaz({}, {0, 0}, {4, 2}, nullptr, nullptr);
    weapons.SpawnFala(3, 4);
    AddObject(new EBeam(nullptr, nullptr, {}, {}, Cell(5, 2), 0));
    AddObject(new LStrike(nullptr, nullptr, {}, {}, Cell(2, 3), 0));
    return arena_screen::RunTicks(kTicks, kPictureTicks, "beams_" + path);
  }

 private:
  std::unique_ptr<ZeroedProjectileTunables> tunables_;
};

TEST_F(BeamScreenTest, EveryBeamShowsInTheArena) {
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
    // Measured 101, 149 and 254: the software path draws the fire's large frame and the jet's
    // additive billboards coarser than GL does.
    EXPECT_LE(differing, 4800 / 16) << "tick " << kPictureTicks[i] << ", of 4,800 blocks";
  }
}

}  // namespace

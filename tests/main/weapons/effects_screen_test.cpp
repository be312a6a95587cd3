// The effects in the sample arena on the screen: an explosion, a trail behind a point circling a
// cell, blood flying and landed, a flash, the walk marker, a star, a ring, a shock wave, the
// transformation and a hit-point text, each started at a cell of their own, drawn by the level
// render on GL (Mesa through SDL's offscreen driver) and on the software path. Their textures are
// radial gradients built here; the square, the wave, the ring, the transformation's halo and its
// new model (the brute, playing its idle), with their textures, and the 3D message font of the
// hit-point text are the sample's. The
// frames go to the build's test-pictures/ as effects_<path>_<tick>.bmp; the two paths agree in
// 8x8 block averages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/random_source.h"
#include "main/bitmapengine/texture_manager.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/actor/morf.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/game_tick.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gui/font/font3d.h"
#include "main/gui/gui_services.h"
#include "main/script/scriptlets/scriptlets.h"
#include "main/weapons/effect_classes.h"
#include "main/weapons/explosions.h"
#include "main/weapons/hp_effect.h"
#include "main/weapons/weapon_services.h"
#include "platform/intuition.h"
#include "platform/screen_readback.h"
#include "renderapi/compositor.h"
#include "renderapi/software_texture_table.h"
#include "tests/main/weapons/arena_screen.h"
#include "tests/support/effect_files.h"
#include "tests/support/sample_game.h"
#include "tests/support/test_pictures.h"

namespace {

const std::filesystem::path kBuild = std::filesystem::path(QUARNEL_TEST_BINARY_DIR).parent_path();

using arena_screen::Picture;
using arena_screen::Shown;
constexpr int32_t kPictureTicks[] = {2, 8, 20};
constexpr int32_t kTicks = 20;

Vec3 Cell(float col, float row, float height = 0.0f) {
  Vec3 at{};
  CellToWorld(col + 0.5f, row + 0.5f, &at);
  at.z += height;
  return at;
}

// A file of the sample's common data as the sample tools wrote it, under its name there.
DataFileFixtureEntry SampleFileEntry(const std::string& file, std::string name) {
  std::ifstream in(kBuild / "sample-other" / file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(bytes.empty()) << file;
  std::replace(name.begin(), name.end(), '/', '\\');
  return {name, bytes};
}

// A model or texture of the sample's gfx_3d folder.
DataFileFixtureEntry SampleModelEntry(const std::string& file) {
  return SampleFileEntry("gfx_3d/" + file, "gfx_3d/" + file);
}

// The effects' resources: gradient textures, masked on the software renderer (so additive
// drawing keys their dark surround out), the sample's models with their animations, their
// textures and the message font with their lines of the sample's "1.spt".
std::string EffectData() {
  std::vector<DataFileFixtureEntry> entries;
  std::string masked;
  for (const char* name : {"explosion1", "trail2", "RedCircle", "stun", "poswiata", "wave"}) {
    for (const DataFileFixtureEntry& entry : EffectTextureEntries(name, 4, "[add]", true))
      entries.push_back(entry);
    for (int32_t i = 0; i < 4; ++i) masked += EffectFrameName(name, i) + " M_\n";
  }
  for (int32_t i = 1; i <= 6; ++i) masked += "flarka" + std::to_string(i) + ".3df M_\n";
  masked += "disturb.3df M_\nring.3df M_\nnowy.3df M_\n3d_msg_1.3df S_\n";
  entries.push_back({"gfx_3d\\textures\\1.spt", masked});
  for (const char* file :
       {"kwadrat.msh", "wave.msh", "ring.msh", "nowy.msh", "brute.msh", "brute.ani", "brute.bfr",
        "textures/ring.3df", "textures/nowy.3df", "textures/brute.3df", "textures/3d_msg_1.3df",
        "textures/s_3d_msg_1.3df"})
    entries.push_back(SampleModelEntry(file));
  entries.push_back(SampleFileEntry("3d_msg_1.fnt", "3d_msg_1.fnt"));
  for (uint32_t i = 1; i <= 6; ++i)
    entries.push_back(EffectSquareTextureEntry("flarka" + std::to_string(i) + ".3df", i + 10));
  entries.push_back(EffectSquareTextureEntry("disturb.3df", 3));
  return DataFileImage(entries);
}

class EffectsScreenTest : public sample_game::SampleGameTest {
 protected:
  void SetUp() override {
    SampleGameTest::SetUp();
    if (IsSkipped()) return;
    WriteFixtureFile("effects.dat", EffectData());
    explosion_scale = 3.0f;
    explosion_speed = 0.6f;
    particle_rest_time = 30;
    particle_blend_start = 15;
    morf_gr = 0.5f;
    morf_dr = 0.05f;
    morf_a = 0.6f;
    morf_scale = morf_scale_z = 1.0f;
    morf_life = 60;
    morf_add = 20.0f;
    wave_timeout = 24;
    wave_min_scale = 0.2f;
    wave_max_scale = 2.0f;
    hpeffect_default_timeout = 30;
    hpeffect_level = 50.0f;
    hpeffect_intensity_step = 0.2f;
    hpeffect_intensity2_step = 0.1f;
    hpeffect_scale = 1.5f;
    hpeffect_addscale = 0.5f;
    hpeffect_intensity = 1.0f;
  }
  void TearDown() override {
    explosion_scale = explosion_speed = 0.0f;
    particle_rest_time = particle_blend_start = 0;
    morf_gr = morf_dr = morf_a = morf_scale = morf_scale_z = morf_add = 0.0f;
    morf_life = wave_timeout = 0;
    wave_min_scale = wave_max_scale = 0.0f;
    hpeffect_default_timeout = 0;
    hpeffect_level = hpeffect_intensity_step = hpeffect_intensity2_step = 0.0f;
    hpeffect_scale = hpeffect_addscale = hpeffect_intensity = 0.0f;
    SetGameRandomSource(nullptr);
    ClearWorld(0);
    ResetSoftwareTextureTable();
    CommonDataFile.Close();
    SampleGameTest::TearDown();
  }

  static void LoadArena(int32_t renderer) { arena_screen::LoadArena(renderer, "effects.dat"); }

  // The sample's 3D message font, in which the hit-point text is drawn.
  struct MessageFont {
    MessageFont() {
      GameFont3D = new Font3D();
      GameFont3D->Load("3d_msg", 256, 256, 0);
    }
    ~MessageFont() {
      GameFont3D->Free();
      delete GameFont3D;
      GameFont3D = nullptr;
    }
    MessageFont(const MessageFont&) = delete;
    MessageFont& operator=(const MessageFont&) = delete;
  };

  // Every effect at its cell, then the ticks; the pictures at the chosen ticks.
  static std::vector<Picture> Show(const std::string& path) {
    std::vector<Picture> pictures;
    SeedGameRandom(42);
    SetGameRandomSource(nullptr);
    const float white[3] = {1.0f, 1.0f, 1.0f};
    SpawnExplosion(Cell(2, 2));
    ParticleBurst blood{};
    blood.at = Cell(5, 3, 60.0f);
    blood.source = Cell(3, 3);
    blood.count = 40;
    blood.texture = "RedCircle";
    blood.size = 6.0f;
    blood.spread = 3.7699112f;
    blood.vspeed = 1.0f;
    blood.vspeedDelta = 1.5f;
    blood.speed = 2.0f;
    blood.speedDelta = 3.0f;
    Weapons().SpawnParticleBurst(blood);
    AddObject(new FlashEffect(Cell(1, 5, 80.0f), "stun", 60.0f, 0.08f));
    AddObject(CreateSix(Cell(4, 6), 30.0f, 2));
    AddObject(CreateStar(Cell(6, 1, 40.0f), 120.0f, 0));
    if (cRing* ring = CreateRing(Cell(6, 5, 20.0f), 0.5f)) AddObject(ring);
    AddObject(new WaveEffect(Cell(0, 3)));
    auto* morf = new Morf(Cell(2, 6), 0.0f, "brute", 4, "idle");
    morf->Update();
    AddObject(morf);
    const float green[3] = {0.2f, 1.0f, 0.2f};
    AddObject(new HPEffect(Cell(5, 1, 50.0f), 25, 0, green));
    auto* trail = new Trail(24, "trail2");
    trail->size = 30.0f;
    trail->sizeFade = 0.03f;
    trail->fadeFactor = 0.93f;
    trail->displacementFactor = 0.0f;
    AddObject(trail);
    auto* sprite = SpawnBitmapEffect(Cell(3, 0, 60.0f), "explosion1", 40.0f, 0.2f, white);
    EXPECT_NE(sprite, nullptr);
    return arena_screen::RunTicks(kTicks, kPictureTicks, "effects_" + path, [&](int32_t tick) {
      const float angle = float(tick) * 0.35f;
      const Vec3 centre = Cell(4, 4, 40.0f);
      trail->AddPoint(
          {centre.x + 60.0f * std::cos(angle), centre.y + 60.0f * std::sin(angle), centre.z});
    });
  }
};

TEST_F(EffectsScreenTest, EveryEffectShowsInTheArena) {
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
    const MessageFont font;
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

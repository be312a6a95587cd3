// The beams, flames and ground effects in the sample arena on the screen, with the sample's own
// textures and models: the champion's ion ray, blaster bolt, arcs and eye rays, the brute's flame
// thrower (a full jet), a monster's short flame jet, the tile fire on a 3 x 3 patch, a gas
// cloud, a fuel puddle, the rings, a satellite beam and a lightning column, drawn by the level
// render on GL (Mesa through SDL's offscreen driver) and on the software path. The jet runs
// before the pictures' ticks start, so it reaches its whole length in the first. Each effect
// shows at a place of its own in a colour the arena has none of there without the effects. The
// frames go to the build's test-pictures/ as beams_<path>_<tick>.bmp; the two paths agree in
// most 8x8 block averages outside the fire, which the software path draws point-sampled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "core/random_source.h"
#include "main/bitmapengine/texture_manager.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/game_tick.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/gui_services.h"
#include "main/script/scriptlets/scriptlets.h"
#include "main/weapons/effect_classes.h"
#include "main/weapons/projectile_tunables.h"
#include "main/weapons/weapon_services.h"
#include "platform/intuition.h"
#include "platform/screen_readback.h"
#include "renderapi/compositor.h"
#include "renderapi/software_texture_table.h"
#include "tests/main/weapons/arena_screen.h"
#include "tests/main/weapons/beam_fixture.h"
#include "tests/support/sample_game.h"
#include "tests/support/test_pictures.h"

namespace {

using arena_screen::Picture;
using arena_screen::Shown;
constexpr int32_t kPictureTicks[] = {3, 10, 24};
constexpr int32_t kTicks = 24;
constexpr int32_t kWarmUp = 24;  // a flame-thrower particle's life (attack_flame_life)

Vec3 Cell(float col, float row, float height = 0.0f) {
  Vec3 at{};
  CellToWorld(col + 0.5f, row + 0.5f, &at);
  at.z += height;
  return at;
}

void SetBeamTunables() {
  attack_flame_pg_int = 1;
  attack_flame_pg_speed = 36.0f;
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
  attack_schizo_g_scale2 = 1.8f;
  attack_schizo_g_level = 120.0f;
  attack_ebeam_life = 60;
  attack_ebeam_iw = 10;
  attack_ebeam_dk = 0.1f;
  attack_ebeam_dw = 0.1f;
  attack_ebeam_scale = 1.0f;
  attack_ebeam_scale_z = 4.0f;
  attack_lstrike_life = 60;
  attack_lstrike_scale = 2.4f;
  attack_lstrike_scale_z = 4.8f;
  // The flame thrower's jet outlasts the warm-up and the pictures' ticks.
  attack_flame_time = 60;
  attack_flame_tab = 60;
  attack_flame_int = 1;
  attack_flame_speed = 54.0f;
  attack_flame_life = 24;
  attack_ion_vs = -120.0f;
  attack_ion_vk = 360.0f;
  attack_ion_size = 48.0f;
  attack_ion_life = 40.0f;
  attack_blaster_speed = 84.0f;
  attack_blaster_size = 42.0f;
  attack_blaster_k = 0.25f;
  attack_blaster_r = -120.0f;
  attack_blaster_life = 45;
  attack_luk_scale = 36.0f;
  attack_laser_scale = 24.0f;
  attack_laser_life = 40.0f;
}

// The arena's fighter of the name on the cell, facing the other cell, playing the attack's
// sequence (the weapons' bones have their pose only while a sequence plays).
Fighter* Placed(const char* name, AreaTile cell, AreaTile facing, const char* sequence) {
  auto* fighter = dynamic_cast<Fighter*>(FindObjectByName(name));
  EXPECT_NE(fighter, nullptr) << name;
  if (fighter == nullptr) return nullptr;
  fighter->PlaceOnCell(cell.col, cell.row, 0.0f);
  fighter->FaceCell(facing.col, facing.row, 1);
  fighter->PlayAnimation(sequence, 0, 1000, 1);
  return fighter;
}

// Where the weapons' sequences start their beams: the fighter's feet raised by 300.
Vec3 Raised(const Actor& actor) {
  Vec3 at = actor.Position();
  at.z += 300.0f * ActorScale;
  return at;
}

// The colours the effects show in: the beams' and columns' white cores, the flames' orange, the
// bolt's, the arcs' and the cloud's green, the eye rays' red and the puddle's dark brown.
enum class Look { kWhite, kFlame, kGreen, kRed, kDark };

bool Looks(Look look, uint16_t pixel) {
  const int32_t r = (pixel >> 11 & 31) * 255 / 31, g = (pixel >> 5 & 63) * 255 / 63,
                b = (pixel & 31) * 255 / 31;
  switch (look) {
    case Look::kWhite:
      return std::min({r, g, b}) > 200;
    case Look::kFlame:
      return r > 200 && g > 60 && b < 150 && r > b + 80;
    case Look::kGreen:
      return g > r + 40 && g > b + 40;
    case Look::kRed:
      return r > 150 && g < 110 && b < 110 && r > g + 80;
    case Look::kDark:
      return r + g + b < 120;
  }
  return false;
}

// Where each effect shows, clear of the others, and in what colour: at least `least` pixels of
// the rectangle, where the arena without the effects has (nearly) none.
struct Sight {
  const char* effect;
  int32_t x, y, w, h;
  Look look;
  int32_t least;
};
constexpr Sight kSights[] = {
    {"flame thrower jet", 400, 70, 80, 50, Look::kFlame, 1500},
    {"monster's jet", 260, 350, 80, 30, Look::kFlame, 500},
    {"ion ray", 560, 176, 60, 22, Look::kWhite, 150},
    {"blaster bolt", 222, 240, 32, 34, Look::kGreen, 80},
    {"arcs", 184, 160, 14, 40, Look::kGreen, 10},
    {"eye rays", 200, 235, 20, 50, Look::kRed, 25},
    {"satellite beam", 255, 40, 60, 120, Look::kWhite, 60},
    {"lightning column", 110, 200, 60, 120, Look::kWhite, 500},
    {"gas cloud", 195, 295, 50, 35, Look::kGreen, 200},
    {"fuel puddle", 180, 355, 40, 30, Look::kDark, 300},
    {"fire", 395, 285, 80, 110, Look::kFlame, 1000},
    {"rings", 335, 210, 60, 25, Look::kWhite, 100},
};

int32_t Seen(const Picture& picture, const Sight& sight) {
  int32_t seen = 0;
  for (int32_t y = sight.y; y < sight.y + sight.h; ++y)
    for (int32_t x = sight.x; x < sight.x + sight.w; ++x)
      seen += Looks(sight.look, picture[size_t(y) * kScreenWidth + size_t(x)]) ? 1 : 0;
  return seen;
}

class BeamScreenTest : public sample_game::SampleGameTest {
 protected:
  void SetUp() override {
    SampleGameTest::SetUp();
    if (IsSkipped()) return;
    tunables_ = std::make_unique<ZeroedProjectileTunables>();
    SetBeamTunables();
  }
  void TearDown() override {
    tunables_.reset();
    SetGameRandomSource(nullptr);
    ClearWorld(0);
    ResetSoftwareTextureTable();
    CommonDataFile.Close();
    SampleGameTest::TearDown();
  }
  static void LoadArena(int32_t renderer) {
    arena_screen::LoadArena(renderer, "dat\\common\\other.dat");
  }

  // The ground effects, the fire and the brute's flame thrower first, run for a jet's whole
  // length (the monster's jet and the bolt start within it, so they are long in the first
  // picture); then the beams of their own lives and the ticks with the pictures.
  struct Shots {
    Picture bare;  // the fighters in place, before any effect
    std::vector<Picture> pictures;
  };
  static Shots Show(const std::string& path) {
    Shots shots;
    SeedGameRandom(42);
    SetGameRandomSource(nullptr);
    WeaponServices& weapons = Weapons();
    CombatMap* map = CurrentCombatMap();
    const AreaTile hero = {0, 1}, monster = {3, 1};
    Fighter* champion = Placed("champion", hero, monster, "attack_ionrifle");
    // Turned to the top right corner, between the grid's directions right and up (which a
    // fighter's own turns keep to), so its jet and the champion's ray run apart.
    Fighter* brute = Placed("brute", monster, {4, 1}, "attack_flame");
    if (brute != nullptr) {
      const float right = *brute->angle;
      brute->FaceCell(3, 0, 1);
      const float up = *brute->angle;
      *brute->angle = std::atan2(std::sin(right) + std::sin(up), std::cos(right) + std::cos(up));
    }
    EXPECT_NE(map, nullptr);
    if (map == nullptr || champion == nullptr || brute == nullptr) return shots;
    GameTick();
    RenderLevel();
    shots.bare = Shown();
    // The fire's flames stand over their cells, a flame a cell: the patch burns at the bottom
    // right, below the brute's jet.
    for (int32_t row = 4; row <= 6; ++row)
      for (int32_t col = 5; col <= 7; ++col) map->CellAt(col, row)->burning = 100;
    weapons.SpawnNapalm();
    map->CellAt(0, 5)->fuel = map->CellAt(1, 6)->fuel = 1;
    SpawnKaluza(0, 5, 1, 6);
    weapons.SpawnGaz({}, {0, 0}, {1, 4}, nullptr, nullptr);
    weapons.SpawnFala(4, 0);
    weapons.SpawnFlame(Raised(*brute), monster, {7, -3}, brute, nullptr, 0, 0, -0.8f, 250.0f);
    arena_screen::RunTicks(kWarmUp, {}, "", [&](int32_t tick) {
      // A monster's short jet left of the grid (its flames start 250 units ahead of its start).
      if (tick == kWarmUp - 4)
        weapons.SpawnFlamePG(Cell(5.5f, 7, 60.0f), {5, 7}, {-3, 7}, Cell(-3, 7, 60.0f), nullptr,
                             nullptr);
      if (tick != kWarmUp - 10) return;
      auto* bolt =
          new Blaster(Raised(*champion), hero, {2, 4}, Cell(2, 4, 60.0f), champion, nullptr);
      AddObject(bolt);
      bolt->Update();
    });
    // The satellites' beam above the grid's near corner and the lightning left of the grid.
    AddObject(new EBeam(nullptr, nullptr, {}, {}, Cell(2.5f, -4), 0));
    AddObject(new LStrike(nullptr, nullptr, {}, {}, Cell(-1, 4), 0));
    weapons.SpawnIon(Raised(*champion), hero, monster, champion, nullptr);
    weapons.SpawnLuk(champion->Position(), hero, monster, champion, nullptr);
    for (const char* eye : {"oko1", "oko2"})
      weapons.SpawnLaser(champion->Position(), hero, {1, 3}, Cell(1, 3), champion, nullptr, eye);
    shots.pictures = arena_screen::RunTicks(kTicks, kPictureTicks, "beams_" + path);
    return shots;
  }

 private:
  std::unique_ptr<ZeroedProjectileTunables> tunables_;
};

// The fire's and the jets' rectangle on the screen (8 x 8 blocks from (272, 80) to (568, 456)):
// the software path draws the fire's frames point-sampled, GL filtered, so they agree less there.
constexpr int32_t kFireLeft = 272, kFireTop = 80, kFireRight = 568, kFireBottom = 456;
constexpr int32_t kFireBlocks = (kFireRight - kFireLeft) / 8 * ((kFireBottom - kFireTop) / 8);

Picture WithoutFire(Picture picture) {
  for (int32_t y = kFireTop; y < kFireBottom; ++y)
    for (int32_t x = kFireLeft; x < kFireRight; ++x) picture[size_t(y) * kScreenWidth + x] = 0;
  return picture;
}

TEST_F(BeamScreenTest, EveryBeamShowsInTheArena) {
  std::vector<Shots> runs;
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
    const Shots& shots = runs.back();
    ASSERT_EQ(shots.pictures.size(), std::size(kPictureTicks));
    for (const Sight& sight : kSights) {
      EXPECT_LT(Seen(shots.bare, sight), sight.least / 4) << sight.effect << " without effects";
      for (size_t i = 0; i < std::size(kPictureTicks); ++i) {
        EXPECT_GE(Seen(shots.pictures[i], sight), sight.least)
            << sight.effect << " at tick " << kPictureTicks[i];
      }
    }
  }
  ASSERT_EQ(runs.size(), 2u);
  for (size_t i = 0; i < std::size(kPictureTicks); ++i) {
    const Picture &gl = runs[0].pictures[i], &software = runs[1].pictures[i];
    const int32_t differing = DifferingBlocks(gl, software, 24);
    const int32_t outside = DifferingBlocks(WithoutFire(gl), WithoutFire(software), 24);
    RecordProperty("differing_blocks_" + std::to_string(kPictureTicks[i]), differing);
    std::printf("tick %d: %d of 4,800 blocks differ, %d of them outside the fire\n",
                kPictureTicks[i], differing, outside);
    // Measured 113, 115 and 160 blocks, of them 12, 16 and 49 outside the fire's rectangle; the
    // software path also draws the jets' additive billboards coarser than GL does.
    EXPECT_LE(outside, 4800 / 16) << "tick " << kPictureTicks[i] << ", of 4,800 blocks";
    EXPECT_LE(differing - outside, kFireBlocks / 3)
        << "tick " << kPictureTicks[i] << ", of the fire's " << kFireBlocks << " blocks";
  }
}

}  // namespace

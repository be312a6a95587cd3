// The projectile and beam tunables: the whole list in its order, each registered once with its
// kind and variable.
#include "main/weapons/projectile_tunables.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "main/utility/adjust/adjustable.h"

namespace {

// The names and kinds (I int, F float, C colour) as the tunables file knows them, in order.
const char* const kExpected[] = {
    "missile_default_explosion_time I",
    "rocket1_speed F",
    "rocket1_maxspeed F",
    "rocket1_acceleration F",
    "rocket1_accel_timeout I",
    "rocket1_trail_len I",
    "rocket1_trail_size F",
    "rocket1_trail_size_fade F",
    "rocket1_light_range F",
    "rocket1_light_color C",
    "rocket1_light_specular_factor F",
    "rocket1_trail_disp_factor F",
    "rocket1_scale F",
    "rocket1_fire_scale F",
    "rocket1_fire_disp F",
    "rocket1_rocket_scale F",
    "rocket1_trail_disp F",
    "gravity F",
    "air_resistance F",
    "attack_grenade_angle F",
    "attack_grenade_exp F",
    "attack_grenade_smoke_delay I",
    "attack_grenade_smoke_scale F",
    "attack_grenade_flash_speed F",
    "attack_stunbomb_smoke_delay I",
    "attack_stunbomb_smoke_scale F",
    "attack_stunbomb_explosion_scale F",
    "attack_stunbomb_flash_speed F",
    "rocket1_trail_update_speed I",
    "rocket1_trail_fade_factor F",
    "rocket1_rotation F",
    "attack_gasgr_col C",
    "attack_molotov_scale F",
    "attack_knife_speed F",
    "attack_knife_scale F",
    "attack_knife_rotation F",
    "attack_knife_rotation_speed F",
    "attack_cutterpillbullet_speed F",
    "attack_cutterpillbullet_scale F",
    "attack_grenade_speed F",
    "attack_grenade_scale F",
    "attack_grenade_rotation F",
    "attack_flaregun_speed F",
    "attack_flaregun_scale F",
    "attack_flaregun_light_range F",
    "attack_flaregun_light_color C",
    "attack_grandma_speed F",
    "attack_grandma_scale F",
    "attack_grandma_col C",
    "attack_nitro_speed F",
    "attack_nitro_speed_s F",
    "attack_nitro_scale F",
    "attack_flame_speed F",
    "attack_flame_scale F",
    "attack_flame_range I",
    "attack_flame_life I",
    "attack_flame_int I",
    "attack_flame_add I",
    "attack_flame_col C",
    "attack_flame_col2 C",
    "attack_flame_col_a F",
    "attack_flame_i_scale F",
    "attack_flame_i_life F",
    "attack_flame_time I",
    "attack_flame_tab I",
    "attack_flame_pg_int I",
    "attack_flame_pg_speed F",
    "attack_flame_pg_life I",
    "attack_flame_pg_i_life I",
    "attack_ion_vs F",
    "attack_ion_vk F",
    "attack_ion_size F",
    "attack_ion_life F",
    "attack_blaster_speed F",
    "attack_blaster_size F",
    "attack_blaster_k F",
    "attack_blaster_r F",
    "attack_blaster_wpn I",
    "attack_blaster_life I",
    "attack_luk_scale F",
    "attack_brain_speed F",
    "attack_brain_scale F",
    "attack_brain_rot F",
    "attack_brain_smoke_scale F",
    "attack_laser_scale F",
    "attack_laser_life F",
    "attack_ball_dk F",
    "attack_ball_mk F",
    "attack_ball_ds F",
    "attack_ball_ms F",
    "attack_ball_speed F",
    "attack_ball_life I",
    "attack_ball_exp I",
    "napalm_scale F",
    "napalm_scale_z F",
    "napalm_z F",
    "napalm_t I",
    "napalm_bl I",
    "attack_napalmth_scale F",
    "attack_napalmth_speed F",
    "attack_ebeam_life I",
    "attack_ebeam_iw I",
    "attack_ebeam_dk F",
    "attack_ebeam_scale F",
    "attack_ebeam_scale_z F",
    "attack_ebeam_dw F",
    "attack_lstrike_scale F",
    "attack_lstrike_scale_z F",
    "attack_lstrike_life I",
    "attack_rv2_speed F",
    "attack_rv2_scale F",
    "attack_rv2_dist F",
    "rv2_fire_disp F",
    "rv2_fire_scale F",
    "rv2_h F",
    "rv2_trail_disp F",
    "rv2_trail_update_speed I",
    "rv2_trail_fade_factor F",
    "rv2_trail_size F",
    "attack_schizo_gas_life I",
    "attack_schizo_g_level F",
    "attack_schizo_g_scale2 F",
};

// The letter comes from the object's dynamic type, tested with dynamic_cast, so it reports what
// was really registered and not what a table claims. A null pointer fails all three casts and
// gives '?' as well.
char KindLetter(const Adjustable* t) {
  if (dynamic_cast<const IntAdjustable*>(t) != nullptr) return 'I';
  if (dynamic_cast<const FloatAdjustable*>(t) != nullptr) return 'F';
  if (dynamic_cast<const RGBAdjustable*>(t) != nullptr) return 'C';
  // No entry of kExpected ends in '?', so a tunable of some other kind fails the kind comparison
  // under its own name.
  return '?';
}

// Three sources are held against each other: the expected strings, the rows of
// ProjectileTunables() and the linked list that starts at TunableList. The first two are compared
// index by index, the list by name and then by its links.
TEST(ProjectileTunables, TheListIsRegisteredOnceEachInItsOrder) {
  // Both sizes are asserted before the loop, which uses one index for both tables; a shorter table
  // would otherwise be read past its end.
  ASSERT_EQ(std::size(kExpected), 122u);
  ASSERT_EQ(ProjectileTunables().size(), 122u);
  // Each name maps to a vector, so a second registration under the same name is kept and counted
  // instead of replacing the first.
  std::map<std::string, std::vector<Adjustable*>> listed;
  // The walk goes from the head through the older links and gathers whatever is registered, but
  // only the expected names are looked up later. Nodes without a name are skipped because a
  // std::string key cannot be built from null.
  for (Adjustable* t = TunableList; t != nullptr; t = t->older)
    if (t->name != nullptr) listed[t->name].push_back(t);
  // Registration order: each entry is the next newer neighbour of the one before.
  Adjustable* previous = nullptr;
  for (size_t i = 0; i < std::size(kExpected); ++i) {
    const std::string expected = kExpected[i];
    // Cuts the space and the kind letter: "gravity F" has 9 characters, so the first 7 remain,
    // "gravity".
    const std::string name = expected.substr(0, expected.size() - 2);
    EXPECT_EQ(ProjectileTunables()[i].name, name) << i;
    // Looking up an unregistered name inserts an empty vector, so a missing tunable shows here as
    // size 0. The assertion must stay ahead of the [0] below, which needs one element.
    ASSERT_EQ(listed[name].size(), 1u) << name;
    Adjustable* t = listed[name][0];
    EXPECT_EQ(KindLetter(t), expected.back()) << name;
    // Compares addresses, not values: the registered tunable and the table row must refer to the
    // same variable.
    EXPECT_EQ(t->variable, ProjectileTunables()[i].variable) << name;
    // The first entry has no predecessor to check. From the second on, a foreign tunable
    // registered between two neighbours breaks the link and fails here.
    if (previous != nullptr) {
      EXPECT_EQ(previous->newer, t) << name;
    }
    previous = t;
  }
  // The two the combat flow reads are the table's own variables.
  EXPECT_EQ(listed["attack_ion_life"][0]->variable, &attack_ion_life);
  // Indexing [0] is in range because the loop has already asserted exactly one registration for
  // each expected name, this one included.
  EXPECT_EQ(listed["attack_grenade_exp"][0]->variable, &attack_grenade_exp);
}

}  // namespace

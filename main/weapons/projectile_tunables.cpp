// The 122 tunables of the projectiles and the beams, registered before main in one fixed order
// and destroyed in the reverse order at exit.
#include "main/weapons/projectile_tunables.h"

#include <memory>

#include "main/utility/adjust/adjustable.h"

// The variables are constant-initialised, so they already exist with value 0 when the registration
// object at the end runs during start-up. They stand in the same order as the rows of kTunables. A
// new tunable needs a definition here, a row in the table and a matching kProjectileTunableCount.
constinit int32_t missile_default_explosion_time = 0;
constinit float rocket1_speed = 0.0f;
constinit float rocket1_maxspeed = 0.0f;
constinit float rocket1_acceleration = 0.0f;
// An int32_t among float neighbours, as is the trail length after it. Their rows must say kInt,
// since the table keeps only an untyped pointer and the compiler cannot check the match.
constinit int32_t rocket1_accel_timeout = 0;
constinit int32_t rocket1_trail_len = 0;
constinit float rocket1_trail_size = 0.0f;
constinit float rocket1_trail_size_fade = 0.0f;
constinit float rocket1_light_range = 0.0f;
// Colours are arrays of three bytes. The array name already gives the address of the first byte,
// so colour rows carry no ampersand.
constinit uint8_t rocket1_light_color[3] = {};
constinit float rocket1_light_specular_factor = 0.0f;
constinit float rocket1_trail_disp_factor = 0.0f;
constinit float rocket1_scale = 0.0f;
constinit float rocket1_fire_scale = 0.0f;
constinit float rocket1_fire_disp = 0.0f;
constinit float rocket1_rocket_scale = 0.0f;
constinit float rocket1_trail_disp = 0.0f;
// This and air_resistance are global names without a weapon prefix. The particle effects fall by
// their own kGravity constant, so changing this value does not move them.
constinit float gravity = 0.0f;
constinit float air_resistance = 0.0f;
// The grenade's values stand in two runs, this one and another after the cutterpillbullet values,
// because the definitions follow the table and not the weapon.
constinit float attack_grenade_angle = 0.0f;
// A float, while attack_ball_exp is an int32_t: the same ending does not mean the same type, so
// take a row's kind from the definition.
constinit float attack_grenade_exp = 0.0f;
constinit int32_t attack_grenade_smoke_delay = 0;
constinit float attack_grenade_smoke_scale = 0.0f;
constinit float attack_grenade_flash_speed = 0.0f;
constinit int32_t attack_stunbomb_smoke_delay = 0;
constinit float attack_stunbomb_smoke_scale = 0.0f;
constinit float attack_stunbomb_explosion_scale = 0.0f;
constinit float attack_stunbomb_flash_speed = 0.0f;
// The rocket1 values resume here after the stunbomb ones. This speed is an int32_t although
// rocket1_speed is a float.
constinit int32_t rocket1_trail_update_speed = 0;
constinit float rocket1_trail_fade_factor = 0.0f;
constinit float rocket1_rotation = 0.0f;
constinit uint8_t attack_gasgr_col[3] = {};
constinit float attack_molotov_scale = 0.0f;
constinit float attack_knife_speed = 0.0f;
constinit float attack_knife_scale = 0.0f;
constinit float attack_knife_rotation = 0.0f;
constinit float attack_knife_rotation_speed = 0.0f;
constinit float attack_cutterpillbullet_speed = 0.0f;
constinit float attack_cutterpillbullet_scale = 0.0f;
constinit float attack_grenade_speed = 0.0f;
constinit float attack_grenade_scale = 0.0f;
constinit float attack_grenade_rotation = 0.0f;
constinit float attack_flaregun_speed = 0.0f;
constinit float attack_flaregun_scale = 0.0f;
constinit float attack_flaregun_light_range = 0.0f;
constinit uint8_t attack_flaregun_light_color[3] = {};
constinit float attack_grandma_speed = 0.0f;
constinit float attack_grandma_scale = 0.0f;
constinit uint8_t attack_grandma_col[3] = {};
constinit float attack_nitro_speed = 0.0f;
constinit float attack_nitro_speed_s = 0.0f;
constinit float attack_nitro_scale = 0.0f;
constinit float attack_flame_speed = 0.0f;
constinit float attack_flame_scale = 0.0f;
// An int32_t, unlike the light ranges of the rocket and the flare gun, which are floats.
constinit int32_t attack_flame_range = 0;
constinit int32_t attack_flame_life = 0;
constinit int32_t attack_flame_int = 0;
constinit int32_t attack_flame_add = 0;
// Two separate colours of three bytes each, with a row of their own.
constinit uint8_t attack_flame_col[3] = {};
constinit uint8_t attack_flame_col2[3] = {};
// A float of its own and not a fourth byte of either colour: the arrays above have room for three
// bytes only.
constinit float attack_flame_col_a = 0.0f;
constinit float attack_flame_i_scale = 0.0f;
// A float, while attack_flame_life and attack_flame_pg_i_life are int32_t. Copying a row from one
// to another needs its kind changed too.
constinit float attack_flame_i_life = 0.0f;
constinit int32_t attack_flame_time = 0;
constinit int32_t attack_flame_tab = 0;
constinit int32_t attack_flame_pg_int = 0;
constinit float attack_flame_pg_speed = 0.0f;
constinit int32_t attack_flame_pg_life = 0;
constinit int32_t attack_flame_pg_i_life = 0;
constinit float attack_ion_vs = 0.0f;
constinit float attack_ion_vk = 0.0f;
constinit float attack_ion_size = 0.0f;
// Held as a float, like attack_laser_life; the blaster, ball, ebeam and lstrike lives are whole
// numbers.
constinit float attack_ion_life = 0.0f;
constinit float attack_blaster_speed = 0.0f;
constinit float attack_blaster_size = 0.0f;
constinit float attack_blaster_k = 0.0f;
constinit float attack_blaster_r = 0.0f;
constinit int32_t attack_blaster_wpn = 0;
constinit int32_t attack_blaster_life = 0;
constinit float attack_luk_scale = 0.0f;
constinit float attack_brain_speed = 0.0f;
constinit float attack_brain_scale = 0.0f;
constinit float attack_brain_rot = 0.0f;
constinit float attack_brain_smoke_scale = 0.0f;
constinit float attack_laser_scale = 0.0f;
constinit float attack_laser_life = 0.0f;
constinit float attack_ball_dk = 0.0f;
constinit float attack_ball_mk = 0.0f;
constinit float attack_ball_ds = 0.0f;
constinit float attack_ball_ms = 0.0f;
constinit float attack_ball_speed = 0.0f;
constinit int32_t attack_ball_life = 0;
constinit int32_t attack_ball_exp = 0;
// These five names have no attack_ prefix, while the napalmth pair after them has one. The row
// text repeats the identifier in full, prefix included.
constinit float napalm_scale = 0.0f;
constinit float napalm_scale_z = 0.0f;
constinit float napalm_z = 0.0f;
// This and napalm_bl are int32_t, between floats on both sides.
constinit int32_t napalm_t = 0;
constinit int32_t napalm_bl = 0;
constinit float attack_napalmth_scale = 0.0f;
constinit float attack_napalmth_speed = 0.0f;
constinit int32_t attack_ebeam_life = 0;
constinit int32_t attack_ebeam_iw = 0;
constinit float attack_ebeam_dk = 0.0f;
constinit float attack_ebeam_scale = 0.0f;
// The z scale is a value of its own beside attack_ebeam_scale, as it is for napalm and lstrike, so
// changing one leaves the other alone.
constinit float attack_ebeam_scale_z = 0.0f;
constinit float attack_ebeam_dw = 0.0f;
constinit float attack_lstrike_scale = 0.0f;
constinit float attack_lstrike_scale_z = 0.0f;
constinit int32_t attack_lstrike_life = 0;
constinit float attack_rv2_speed = 0.0f;
constinit float attack_rv2_scale = 0.0f;
constinit float attack_rv2_dist = 0.0f;
// From here the rv2 values drop the attack_ prefix that the three before them carry, so both
// spellings must be searched to find them all.
constinit float rv2_fire_disp = 0.0f;
constinit float rv2_fire_scale = 0.0f;
constinit float rv2_h = 0.0f;
constinit float rv2_trail_disp = 0.0f;
// An int32_t like rocket1_trail_update_speed, although attack_rv2_speed is a float.
constinit int32_t rv2_trail_update_speed = 0;
constinit float rv2_trail_fade_factor = 0.0f;
constinit float rv2_trail_size = 0.0f;
constinit int32_t attack_schizo_gas_life = 0;
constinit float attack_schizo_g_level = 0.0f;
constinit float attack_schizo_g_scale2 = 0.0f;

namespace {

// Row order is registration order, and each text equals its variable's identifier. One row more
// than the count fails to compile. One row fewer still compiles and leaves a last row with null
// name and variable, which would be passed on as it is, so the count and the rows have to change
// together.
const ProjectileTunable kTunables[kProjectileTunableCount] = {
    {ProjectileTunableKind::kInt, "missile_default_explosion_time",
     &missile_default_explosion_time},
    {ProjectileTunableKind::kFloat, "rocket1_speed", &rocket1_speed},
    {ProjectileTunableKind::kFloat, "rocket1_maxspeed", &rocket1_maxspeed},
    {ProjectileTunableKind::kFloat, "rocket1_acceleration", &rocket1_acceleration},
    {ProjectileTunableKind::kInt, "rocket1_accel_timeout", &rocket1_accel_timeout},
    {ProjectileTunableKind::kInt, "rocket1_trail_len", &rocket1_trail_len},
    {ProjectileTunableKind::kFloat, "rocket1_trail_size", &rocket1_trail_size},
    {ProjectileTunableKind::kFloat, "rocket1_trail_size_fade", &rocket1_trail_size_fade},
    {ProjectileTunableKind::kFloat, "rocket1_light_range", &rocket1_light_range},
    {ProjectileTunableKind::kColour, "rocket1_light_color", rocket1_light_color},
    {ProjectileTunableKind::kFloat, "rocket1_light_specular_factor",
     &rocket1_light_specular_factor},
    {ProjectileTunableKind::kFloat, "rocket1_trail_disp_factor", &rocket1_trail_disp_factor},
    {ProjectileTunableKind::kFloat, "rocket1_scale", &rocket1_scale},
    {ProjectileTunableKind::kFloat, "rocket1_fire_scale", &rocket1_fire_scale},
    {ProjectileTunableKind::kFloat, "rocket1_fire_disp", &rocket1_fire_disp},
    {ProjectileTunableKind::kFloat, "rocket1_rocket_scale", &rocket1_rocket_scale},
    {ProjectileTunableKind::kFloat, "rocket1_trail_disp", &rocket1_trail_disp},
    {ProjectileTunableKind::kFloat, "gravity", &gravity},
    {ProjectileTunableKind::kFloat, "air_resistance", &air_resistance},
    {ProjectileTunableKind::kFloat, "attack_grenade_angle", &attack_grenade_angle},
    {ProjectileTunableKind::kFloat, "attack_grenade_exp", &attack_grenade_exp},
    {ProjectileTunableKind::kInt, "attack_grenade_smoke_delay", &attack_grenade_smoke_delay},
    {ProjectileTunableKind::kFloat, "attack_grenade_smoke_scale", &attack_grenade_smoke_scale},
    {ProjectileTunableKind::kFloat, "attack_grenade_flash_speed", &attack_grenade_flash_speed},
    {ProjectileTunableKind::kInt, "attack_stunbomb_smoke_delay", &attack_stunbomb_smoke_delay},
    {ProjectileTunableKind::kFloat, "attack_stunbomb_smoke_scale", &attack_stunbomb_smoke_scale},
    {ProjectileTunableKind::kFloat, "attack_stunbomb_explosion_scale",
     &attack_stunbomb_explosion_scale},
    {ProjectileTunableKind::kFloat, "attack_stunbomb_flash_speed", &attack_stunbomb_flash_speed},
    {ProjectileTunableKind::kInt, "rocket1_trail_update_speed", &rocket1_trail_update_speed},
    {ProjectileTunableKind::kFloat, "rocket1_trail_fade_factor", &rocket1_trail_fade_factor},
    {ProjectileTunableKind::kFloat, "rocket1_rotation", &rocket1_rotation},
    {ProjectileTunableKind::kColour, "attack_gasgr_col", attack_gasgr_col},
    {ProjectileTunableKind::kFloat, "attack_molotov_scale", &attack_molotov_scale},
    {ProjectileTunableKind::kFloat, "attack_knife_speed", &attack_knife_speed},
    {ProjectileTunableKind::kFloat, "attack_knife_scale", &attack_knife_scale},
    {ProjectileTunableKind::kFloat, "attack_knife_rotation", &attack_knife_rotation},
    {ProjectileTunableKind::kFloat, "attack_knife_rotation_speed", &attack_knife_rotation_speed},
    {ProjectileTunableKind::kFloat, "attack_cutterpillbullet_speed",
     &attack_cutterpillbullet_speed},
    {ProjectileTunableKind::kFloat, "attack_cutterpillbullet_scale",
     &attack_cutterpillbullet_scale},
    {ProjectileTunableKind::kFloat, "attack_grenade_speed", &attack_grenade_speed},
    {ProjectileTunableKind::kFloat, "attack_grenade_scale", &attack_grenade_scale},
    {ProjectileTunableKind::kFloat, "attack_grenade_rotation", &attack_grenade_rotation},
    {ProjectileTunableKind::kFloat, "attack_flaregun_speed", &attack_flaregun_speed},
    {ProjectileTunableKind::kFloat, "attack_flaregun_scale", &attack_flaregun_scale},
    {ProjectileTunableKind::kFloat, "attack_flaregun_light_range", &attack_flaregun_light_range},
    {ProjectileTunableKind::kColour, "attack_flaregun_light_color", attack_flaregun_light_color},
    {ProjectileTunableKind::kFloat, "attack_grandma_speed", &attack_grandma_speed},
    {ProjectileTunableKind::kFloat, "attack_grandma_scale", &attack_grandma_scale},
    {ProjectileTunableKind::kColour, "attack_grandma_col", attack_grandma_col},
    {ProjectileTunableKind::kFloat, "attack_nitro_speed", &attack_nitro_speed},
    {ProjectileTunableKind::kFloat, "attack_nitro_speed_s", &attack_nitro_speed_s},
    {ProjectileTunableKind::kFloat, "attack_nitro_scale", &attack_nitro_scale},
    {ProjectileTunableKind::kFloat, "attack_flame_speed", &attack_flame_speed},
    {ProjectileTunableKind::kFloat, "attack_flame_scale", &attack_flame_scale},
    {ProjectileTunableKind::kInt, "attack_flame_range", &attack_flame_range},
    {ProjectileTunableKind::kInt, "attack_flame_life", &attack_flame_life},
    {ProjectileTunableKind::kInt, "attack_flame_int", &attack_flame_int},
    {ProjectileTunableKind::kInt, "attack_flame_add", &attack_flame_add},
    {ProjectileTunableKind::kColour, "attack_flame_col", attack_flame_col},
    {ProjectileTunableKind::kColour, "attack_flame_col2", attack_flame_col2},
    {ProjectileTunableKind::kFloat, "attack_flame_col_a", &attack_flame_col_a},
    {ProjectileTunableKind::kFloat, "attack_flame_i_scale", &attack_flame_i_scale},
    {ProjectileTunableKind::kFloat, "attack_flame_i_life", &attack_flame_i_life},
    {ProjectileTunableKind::kInt, "attack_flame_time", &attack_flame_time},
    {ProjectileTunableKind::kInt, "attack_flame_tab", &attack_flame_tab},
    {ProjectileTunableKind::kInt, "attack_flame_pg_int", &attack_flame_pg_int},
    {ProjectileTunableKind::kFloat, "attack_flame_pg_speed", &attack_flame_pg_speed},
    {ProjectileTunableKind::kInt, "attack_flame_pg_life", &attack_flame_pg_life},
    {ProjectileTunableKind::kInt, "attack_flame_pg_i_life", &attack_flame_pg_i_life},
    {ProjectileTunableKind::kFloat, "attack_ion_vs", &attack_ion_vs},
    {ProjectileTunableKind::kFloat, "attack_ion_vk", &attack_ion_vk},
    {ProjectileTunableKind::kFloat, "attack_ion_size", &attack_ion_size},
    {ProjectileTunableKind::kFloat, "attack_ion_life", &attack_ion_life},
    {ProjectileTunableKind::kFloat, "attack_blaster_speed", &attack_blaster_speed},
    {ProjectileTunableKind::kFloat, "attack_blaster_size", &attack_blaster_size},
    {ProjectileTunableKind::kFloat, "attack_blaster_k", &attack_blaster_k},
    {ProjectileTunableKind::kFloat, "attack_blaster_r", &attack_blaster_r},
    {ProjectileTunableKind::kInt, "attack_blaster_wpn", &attack_blaster_wpn},
    {ProjectileTunableKind::kInt, "attack_blaster_life", &attack_blaster_life},
    {ProjectileTunableKind::kFloat, "attack_luk_scale", &attack_luk_scale},
    {ProjectileTunableKind::kFloat, "attack_brain_speed", &attack_brain_speed},
    {ProjectileTunableKind::kFloat, "attack_brain_scale", &attack_brain_scale},
    {ProjectileTunableKind::kFloat, "attack_brain_rot", &attack_brain_rot},
    {ProjectileTunableKind::kFloat, "attack_brain_smoke_scale", &attack_brain_smoke_scale},
    {ProjectileTunableKind::kFloat, "attack_laser_scale", &attack_laser_scale},
    {ProjectileTunableKind::kFloat, "attack_laser_life", &attack_laser_life},
    {ProjectileTunableKind::kFloat, "attack_ball_dk", &attack_ball_dk},
    {ProjectileTunableKind::kFloat, "attack_ball_mk", &attack_ball_mk},
    {ProjectileTunableKind::kFloat, "attack_ball_ds", &attack_ball_ds},
    {ProjectileTunableKind::kFloat, "attack_ball_ms", &attack_ball_ms},
    {ProjectileTunableKind::kFloat, "attack_ball_speed", &attack_ball_speed},
    {ProjectileTunableKind::kInt, "attack_ball_life", &attack_ball_life},
    {ProjectileTunableKind::kInt, "attack_ball_exp", &attack_ball_exp},
    {ProjectileTunableKind::kFloat, "napalm_scale", &napalm_scale},
    {ProjectileTunableKind::kFloat, "napalm_scale_z", &napalm_scale_z},
    {ProjectileTunableKind::kFloat, "napalm_z", &napalm_z},
    {ProjectileTunableKind::kInt, "napalm_t", &napalm_t},
    {ProjectileTunableKind::kInt, "napalm_bl", &napalm_bl},
    {ProjectileTunableKind::kFloat, "attack_napalmth_scale", &attack_napalmth_scale},
    {ProjectileTunableKind::kFloat, "attack_napalmth_speed", &attack_napalmth_speed},
    {ProjectileTunableKind::kInt, "attack_ebeam_life", &attack_ebeam_life},
    {ProjectileTunableKind::kInt, "attack_ebeam_iw", &attack_ebeam_iw},
    {ProjectileTunableKind::kFloat, "attack_ebeam_dk", &attack_ebeam_dk},
    {ProjectileTunableKind::kFloat, "attack_ebeam_scale", &attack_ebeam_scale},
    {ProjectileTunableKind::kFloat, "attack_ebeam_scale_z", &attack_ebeam_scale_z},
    {ProjectileTunableKind::kFloat, "attack_ebeam_dw", &attack_ebeam_dw},
    {ProjectileTunableKind::kFloat, "attack_lstrike_scale", &attack_lstrike_scale},
    {ProjectileTunableKind::kFloat, "attack_lstrike_scale_z", &attack_lstrike_scale_z},
    {ProjectileTunableKind::kInt, "attack_lstrike_life", &attack_lstrike_life},
    {ProjectileTunableKind::kFloat, "attack_rv2_speed", &attack_rv2_speed},
    {ProjectileTunableKind::kFloat, "attack_rv2_scale", &attack_rv2_scale},
    {ProjectileTunableKind::kFloat, "attack_rv2_dist", &attack_rv2_dist},
    {ProjectileTunableKind::kFloat, "rv2_fire_disp", &rv2_fire_disp},
    {ProjectileTunableKind::kFloat, "rv2_fire_scale", &rv2_fire_scale},
    {ProjectileTunableKind::kFloat, "rv2_h", &rv2_h},
    {ProjectileTunableKind::kFloat, "rv2_trail_disp", &rv2_trail_disp},
    {ProjectileTunableKind::kInt, "rv2_trail_update_speed", &rv2_trail_update_speed},
    {ProjectileTunableKind::kFloat, "rv2_trail_fade_factor", &rv2_trail_fade_factor},
    {ProjectileTunableKind::kFloat, "rv2_trail_size", &rv2_trail_size},
    {ProjectileTunableKind::kInt, "attack_schizo_gas_life", &attack_schizo_gas_life},
    {ProjectileTunableKind::kFloat, "attack_schizo_g_level", &attack_schizo_g_level},
    {ProjectileTunableKind::kFloat, "attack_schizo_g_scale2", &attack_schizo_g_scale2},
};

// Constant-initialised (empty until the registration).
std::unique_ptr<Adjustable> Registered[kProjectileTunableCount];

// Builds the adjustable that fits the row's kind and gives the caller ownership. The adjustable
// receives the variable's address, and the variable itself stays a plain global that nobody frees.
std::unique_ptr<Adjustable> MakeTunable(const ProjectileTunable& row) {
  // There is no default case, so a compiler that warns about unhandled enumerators can point here
  // when a kind is added.
  switch (row.kind) {
    case ProjectileTunableKind::kInt:
      // The cast from an untyped pointer trusts the kind. A float of 1.0 under a kInt row would
      // still compile, but its bytes 0x3F800000 would read as 1065353216.
      return std::make_unique<IntAdjustable>(row.name, static_cast<int32_t*>(row.variable));
    case ProjectileTunableKind::kFloat:
      return std::make_unique<FloatAdjustable>(row.name, static_cast<float*>(row.variable));
    case ProjectileTunableKind::kColour:
      // Points at the first byte of the array, so the variable behind a colour row must have three
      // bytes in a row; a single byte would be overrun.
      return std::make_unique<RGBAdjustable>(row.name, static_cast<uint8_t*>(row.variable));
  }
  // Reached only for a kind outside the three cases. The slot then stays empty, which the
  // unregistering accepts because resetting an empty pointer does nothing.
  return nullptr;
}

// Registers at start-up and unregisters at exit.
struct Registration {
  // Runs during dynamic initialisation, before main. Code in another source file's initialisers
  // may run earlier or later than this, unless it calls RegisterProjectileTunables itself.
  Registration() { RegisterProjectileTunables(); }
  ~Registration() { UnregisterProjectileTunables(); }
  // Copying is barred because the destructor of a copy would unregister everything while the first
  // object still stands for the registration.
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;
};
// Defined after the table and the slots. Objects are destroyed in the reverse order, so its
// destructor empties the slots while the array still exists, and the array's own destruction then
// finds nothing left to delete.
const Registration registration;

}  // namespace

// A view of the static table and not a copy: it stays valid as long as the program runs, and the
// variable pointers in its rows lead to the live values.
std::span<const ProjectileTunable> ProjectileTunables() { return kTunables; }

void RegisterProjectileTunables() {
  // The first slot stands for the whole array, so a second call does nothing and cannot register a
  // name twice. This also covers a call made before the registration object is built, since the
  // slots are constant-initialised. The test depends on row 0 having a known kind, because an
  // empty first slot would let every call register again.
  if (Registered[0] != nullptr) return;
  // Runs upwards through the table, so the adjustables are created in row order.
  for (int32_t i = 0; i < kProjectileTunableCount; ++i) Registered[i] = MakeTunable(kTunables[i]);
}

void UnregisterProjectileTunables() {
  // Counts down so that the last adjustable created is the first destroyed. Afterwards the first
  // slot is empty again, so RegisterProjectileTunables can register anew, and calling this twice
  // does no harm.
  for (int32_t i = kProjectileTunableCount - 1; i >= 0; --i) Registered[i].reset();
}

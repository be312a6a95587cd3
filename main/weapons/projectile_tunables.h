// The tunables of the projectiles and the beams (rgb ones are three bytes, used as byte / 255).
// Each is a named global that takes its value from the tunables file; registered before main
// by RegisterProjectileTunables in one fixed order. The two that the combat flow reads,
// attack_grenade_exp and attack_ion_life, are declared in weapon_tunables.h.
#pragma once

#include <cstdint>
#include <span>

#include "main/weapons/weapon_tunables.h"

extern int32_t missile_default_explosion_time;
extern float rocket1_speed, rocket1_maxspeed, rocket1_acceleration;
extern int32_t rocket1_accel_timeout, rocket1_trail_len;
extern float rocket1_trail_size, rocket1_trail_size_fade, rocket1_light_range;
extern uint8_t rocket1_light_color[3];
extern float rocket1_light_specular_factor, rocket1_trail_disp_factor, rocket1_scale,
    rocket1_fire_scale, rocket1_fire_disp, rocket1_rocket_scale, rocket1_trail_disp, gravity,
    air_resistance, attack_grenade_angle;
extern int32_t attack_grenade_smoke_delay;
extern float attack_grenade_smoke_scale, attack_grenade_flash_speed;
extern int32_t attack_stunbomb_smoke_delay;
extern float attack_stunbomb_smoke_scale, attack_stunbomb_explosion_scale,
    attack_stunbomb_flash_speed;
extern int32_t rocket1_trail_update_speed;
extern float rocket1_trail_fade_factor, rocket1_rotation;
extern uint8_t attack_gasgr_col[3];
extern float attack_molotov_scale, attack_knife_speed, attack_knife_scale, attack_knife_rotation,
    attack_knife_rotation_speed, attack_cutterpillbullet_speed, attack_cutterpillbullet_scale,
    attack_grenade_speed, attack_grenade_scale, attack_grenade_rotation, attack_flaregun_speed,
    attack_flaregun_scale, attack_flaregun_light_range;
extern uint8_t attack_flaregun_light_color[3];
extern float attack_grandma_speed, attack_grandma_scale;
extern uint8_t attack_grandma_col[3];
extern float attack_nitro_speed, attack_nitro_speed_s, attack_nitro_scale, attack_flame_speed,
    attack_flame_scale;
extern int32_t attack_flame_range, attack_flame_life, attack_flame_int, attack_flame_add;
extern uint8_t attack_flame_col[3], attack_flame_col2[3];
extern float attack_flame_col_a, attack_flame_i_scale, attack_flame_i_life;
extern int32_t attack_flame_time, attack_flame_tab, attack_flame_pg_int;
extern float attack_flame_pg_speed;
extern int32_t attack_flame_pg_life, attack_flame_pg_i_life;
extern float attack_ion_vs, attack_ion_vk, attack_ion_size;
extern float attack_blaster_speed, attack_blaster_size, attack_blaster_k, attack_blaster_r;
extern int32_t attack_blaster_wpn, attack_blaster_life;
extern float attack_luk_scale, attack_brain_speed, attack_brain_scale, attack_brain_rot,
    attack_brain_smoke_scale, attack_laser_scale, attack_laser_life, attack_ball_dk, attack_ball_mk,
    attack_ball_ds, attack_ball_ms, attack_ball_speed;
extern int32_t attack_ball_life, attack_ball_exp;
extern float napalm_scale, napalm_scale_z, napalm_z;
extern int32_t napalm_t, napalm_bl;
extern float attack_napalmth_scale, attack_napalmth_speed;
extern int32_t attack_ebeam_life, attack_ebeam_iw;
extern float attack_ebeam_dk, attack_ebeam_scale, attack_ebeam_scale_z, attack_ebeam_dw,
    attack_lstrike_scale, attack_lstrike_scale_z;
extern int32_t attack_lstrike_life;
extern float attack_rv2_speed, attack_rv2_scale, attack_rv2_dist, rv2_fire_disp, rv2_fire_scale,
    rv2_h, rv2_trail_disp;
extern int32_t rv2_trail_update_speed;
extern float rv2_trail_fade_factor, rv2_trail_size;
extern int32_t attack_schizo_gas_life;
extern float attack_schizo_g_level, attack_schizo_g_scale2;

enum class ProjectileTunableKind : uint8_t { kInt, kFloat, kColour };
struct ProjectileTunable {
  ProjectileTunableKind kind;
  const char* name;
  void* variable;
};
constexpr int32_t kProjectileTunableCount = 122;

// The registration table, in its order.
std::span<const ProjectileTunable> ProjectileTunables();

// Registers every row (once; later calls do nothing); run by a static initialiser.
void RegisterProjectileTunables();
// Destroys them in the reverse order; run at exit.
void UnregisterProjectileTunables();

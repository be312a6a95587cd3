// TEMPORARY until the projectile tunables land: the beam tunables the beams read.
#pragma once

#include <cstdint>

// These lines only declare the variables; the storage is defined elsewhere, so a change of type
// here has to be made at the definition as well.
extern float attack_flame_speed, attack_flame_scale, attack_flame_col_a;
extern int32_t attack_flame_range, attack_flame_life, attack_flame_int, attack_flame_add;
// Three bytes each, so the valid indices are 0 to 2; the array size must match the definition.
extern uint8_t attack_flame_col[3], attack_flame_col2[3];
extern int32_t attack_flame_time, attack_flame_tab, attack_flame_pg_int, attack_flame_pg_life;
extern float attack_flame_pg_speed;
extern float attack_ion_vs, attack_ion_vk, attack_ion_size, attack_ion_life;
extern float attack_blaster_speed, attack_blaster_size, attack_blaster_k, attack_blaster_r;
extern int32_t attack_blaster_life;
extern float attack_luk_scale, attack_laser_scale, attack_laser_life;
extern int32_t napalm_t;
extern int32_t attack_ebeam_life, attack_ebeam_iw;
extern float attack_ebeam_dk, attack_ebeam_scale, attack_ebeam_scale_z, attack_ebeam_dw;
extern float attack_lstrike_scale, attack_lstrike_scale_z;
extern int32_t attack_lstrike_life;
// Whole-number and floating-point values are declared apart, so check the type before doing
// arithmetic with one.
extern int32_t attack_schizo_gas_life;
extern float attack_schizo_g_level, attack_schizo_g_scale2;

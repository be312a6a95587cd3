// The attack tunables: the waits, flash placements and launch points of the attack sequences,
// the attack events and the scripted shot flash. Each is a named global read directly; its value
// comes from the tunables file only (a name the file lacks leaves 0). Registered before main by
// RegisterAttackTunables, in the order of the three tables below.
#pragma once

#include <cstdint>
#include <span>

#include "core/mat3.h"

// int tunables; a "read nowhere" one is registered for the tunables file and the console only.
extern int32_t attack_rifle_hit_delay;
extern int32_t short_attack_part_no;  // read nowhere
extern int32_t attack_fist_hit_delay;
extern int32_t attack_bayonet_hit_delay;
extern int32_t attack_knife_start_delay;
extern int32_t attack_dartgun_delay;
extern int32_t garcia_attack_short_delay;
extern int32_t garcia_attack_short_delay2;
extern int32_t garcia_attack_short_delay3;
extern int32_t garcia_attack_long_delay1;
extern int32_t garcia_attack_long_delay2;
extern int32_t garcia_attack_long_delay3;
extern int32_t sphinx_attack_short_delay;
extern int32_t sphinx_attack_short_delay2;
extern int32_t fighter_release_delay;  // read nowhere
extern int32_t attack_shocker_hit_delay;
extern int32_t attack_axe_hit_delay;
extern int32_t attack_grenade_start_delay;
extern int32_t attack_flaregun_hit_delay;
extern int32_t attack_baseball_hit_delay;
extern int32_t attack_cutterpill_long_start_delay;
extern int32_t attack_cutterpill_short_delay1;
extern int32_t attack_cutterpill_short_delay2;
extern int32_t attack_cutterpill_short_delay3;
extern int32_t attack_dagger_hit_delay;
extern int32_t rc28_attack_short_delay;
extern int32_t rc28_attack_long_delay;  // read nowhere
extern int32_t fang_attack_short_delay;
extern int32_t fang_attack_long_delay1;
extern int32_t fang_attack_long_delay2;
extern int32_t shot_light_timeout;
extern int32_t attack_stone_hit_delay;
extern int32_t attack_smokerider_shot_delay;
extern int32_t attack_smokerider_shot2_delay;
extern int32_t attack_smokerider_shot3_delay;
extern int32_t attack_grandson_delay;
extern int32_t attack_grandma_delay;
extern int32_t attack_shogoth_tail_delay;
extern int32_t attack_rocketl_shot_delay;
extern int32_t attack_paingod_delay;
extern int32_t attack_paingod_delay2;
extern int32_t attack_invisible_delay;
extern int32_t attack_jetelmer_delay;
extern int32_t attack_jetelmer_delay1;
extern int32_t attack_jetelmer_delay2;
extern int32_t attack_nitro_shot_delay;
extern int32_t attack_nitro_timeout;
extern int32_t attack_flameth_shot_delay;
extern int32_t attack_ion_shot_delay;
extern int32_t attack_sq_delay;
extern int32_t attack_sq_delay2;
extern int32_t attack_sq_life;
extern int32_t attack_blaster_delay1;
extern int32_t attack_blaster_delay2;
extern int32_t attack_blaster_delay3;
extern int32_t attack_medusa_s_delay;
extern int32_t attack_medusa_s_timeout;
extern int32_t attack_medusa_l_delay;
extern int32_t attack_medusa_l_delay2;
extern int32_t attack_headnail_delay1;
extern int32_t attack_headnail_delay2;
extern int32_t attack_headnail_delay3;
extern int32_t attack_headnail_delay4;
extern int32_t attack_headnail_delay5;
extern int32_t attack_headnail_delay6;
extern int32_t attack_revinsect_delay;
extern int32_t attack_revinsect_delay2;
extern int32_t attack_revinsect_delay3;
extern int32_t attack_sister_delay;
extern int32_t attack_sister_delay2;
extern int32_t attack_fatman_s_delay;
extern int32_t attack_fatman_l_delay;
extern int32_t attack_guard_1_delay;
extern int32_t attack_guard_2_delay;
extern int32_t attack_guard_2_delay2;
extern int32_t attack_guard_3_delay;
extern int32_t attack_cripple_delay1;
extern int32_t attack_cripple_delay2;
extern int32_t attack_hornet_delay1;
extern int32_t attack_hornet_delay2;
extern int32_t attack_hornet_delay3;
extern int32_t attack_lilith_delay;
extern int32_t attack_hound_delay;
extern int32_t attack_stinger_s_delay;
extern int32_t attack_stinger_s_delay2;
extern int32_t attack_stinger_l_delay;
extern int32_t attack_stinger_l_delay2;
extern int32_t attack_stinger_ball_life;
extern int32_t attack_stinger_ball_speed;
extern int32_t attack_napalmth_delay;
extern int32_t attack_ebeam_delay;
extern int32_t attack_ebeam_delay2;
extern int32_t attack_lstrike_delay;
extern int32_t attack_lstrike_delay2;
extern int32_t attack_missile_delay;
extern int32_t attack_matches_delay;
extern int32_t attack_messiah_s_delay;
extern int32_t attack_messiah_l_delay;
extern int32_t attack_schizo_t_delay;
extern int32_t attack_schizo_t_delay2;
extern int32_t attack_schizo_g_delay;
extern int32_t attack_schizo_g_delay2;
extern int32_t attack_schizo_g_delay3;
extern int32_t attack_schizo_r_delay;
extern int32_t attack_schizo_r_delay2;
extern int32_t attack_judge_delay;
extern int32_t attack_judge_delay2;
extern int32_t attack_judgechild_delay;
extern int32_t attack_judgechild_delay2;
extern int32_t combat_zoom_delay;     // read nowhere
extern int32_t combat_zoomout_delay;  // read nowhere
extern int32_t zoom_disable;          // read nowhere
extern int32_t attack_chaingun_hit_delay;
extern int32_t attack_chaingun_flash_timeout;
extern int32_t attack_shotgun_hit_delay;
extern int32_t attack_siner_delay;
extern int32_t attack_harvester_delay;
extern int32_t attack_needle_delay;
extern int32_t attack_lucy_s_delay;
extern int32_t attack_lucy_l_delay;
extern int32_t attack_puppet_s_delay;
extern int32_t attack_puppet_l_delay;
extern int32_t attack_puppet_l_timeout;
extern int32_t attack_incubus_delay;
extern int32_t attack_incubus_delay2;
extern int32_t sf_delay;
extern int32_t wdelay_rifle;
extern int32_t wdelay_shotgun;
extern int32_t wdelay_shocker;
extern int32_t wdelay_dartgun;
extern int32_t wdelay_fist;
extern int32_t wdelay_bayonet;
extern int32_t wdelay_baseball;
extern int32_t wdelay_pistol;
extern int32_t wdelay_grenade;
extern int32_t sndBarPull;  // read nowhere

// float tunables; one used as a number of ticks is truncated toward zero.
extern float short_attack_part_size;    // read nowhere
extern float short_attack_blood_level;  // read nowhere
extern float attack_knife_start_level;
extern float attack_knife_x_disp;
extern float attack_knife_y_disp;
extern float attack_dartgun_level;
extern float attack_dartgun_x_disp;
extern float attack_dartgun_y_disp;
extern float attack_grenade_start_level;
extern float attack_grenade_x_disp;
extern float attack_grenade_y_disp;
extern float attack_dartgun_smoke_scale;
extern float attack_flaregun_start_level;
extern float attack_flaregun_x_disp;
extern float attack_flaregun_y_disp;
extern float attack_cutterpill_long_start_level;
extern float attack_cutterpill_long_x_disp;
extern float attack_cutterpill_long_y_disp;
extern float smokerider_attack_rocket1_x_disp;
extern float smokerider_attack_rocket1_y_disp;
extern float smokerider_attack_rocket1_start_level;
extern float smokerider_attack2_rocket1_x_disp;
extern float smokerider_attack2_rocket1_y_disp;
extern float smokerider_attack2_rocket1_start_level;
extern float fang_attack_rocket1_x_disp;       // read nowhere
extern float fang_attack_rocket1_y_disp;       // read nowhere
extern float fang_attack_rocket1_start_level;  // read nowhere
extern float fang_attack_rocket2_x_disp;
extern float fang_attack_rocket2_y_disp;
extern float fang_attack_rocket2_start_level;
extern float fang_attack_rocket_trail_size;         // read nowhere
extern float fang_attack_rocket_trail_size_fade;    // read nowhere
extern float fang_attack_rocket_trail_fade_factor;  // read nowhere
extern float fang_attack_rocket_scale;
extern float smokerider_attack_rocket_trail_size;         // read nowhere
extern float smokerider_attack_rocket_trail_size_fade;    // read nowhere
extern float smokerider_attack_rocket_trail_fade_factor;  // read nowhere
extern float smokerider_attack_rocket_scale;
extern float smokerider_attack2_rocket_trail_size;         // read nowhere
extern float smokerider_attack2_rocket_trail_size_fade;    // read nowhere
extern float smokerider_attack2_rocket_trail_fade_factor;  // read nowhere
extern float smokerider_attack2_rocket_scale;
extern float shot_light_displacement;
extern float shot_light_level;
extern float shot_light_range;
extern float fang_attack_rocket_trail_alpha;         // read nowhere
extern float smokerider_attack_rocket_trail_alpha;   // read nowhere
extern float smokerider_attack2_rocket_trail_alpha;  // read nowhere
extern float attack_stone_start_level;
extern float attack_stone_x_disp;
extern float attack_stone_y_disp;
extern float attack_grandma_x_disp;
extern float attack_grandma_y_disp;
extern float attack_grandma_start_level;
extern float attack_rocketl_scale;        // also read by the scriptlet command ROCKET
extern float attack_rocketl_x_disp;       // also read by the scriptlet command ROCKET
extern float attack_rocketl_y_disp;       // also read by the scriptlet command ROCKET
extern float attack_rocketl_start_level;  // also read by the scriptlet command ROCKET
extern float attack_paingod_start_level;
extern float attack_paingod_x_disp;
extern float attack_paingod_y_disp;
extern float attack_jetelmer_rocket_start_level;
extern float attack_jetelmer_rocket1_x_disp;
extern float attack_jetelmer_rocket1_y_disp;
extern float attack_jetelmer_rocket1_z_disp;  // read nowhere
extern float attack_jetelmer_rocket2_x_disp;
extern float attack_jetelmer_rocket2_y_disp;
extern float attack_jetelmer_rocket2_z_disp;  // read nowhere
extern float attack_jetelmer_scr;
extern float attack_nitro_x_disp;
extern float attack_nitro_y_disp;
extern float attack_nitro_start_level;
extern float attack_flameth_x_disp;  // read nowhere
extern float attack_flameth_y_disp;  // read nowhere
extern float attack_flameth_start_level;
extern float attack_ion_start_level;
extern float attack_blaster_start_level;
extern float attack_medusa_s_scale;
extern float attack_medusa_s_disp_x;
extern float attack_medusa_s_disp_y;
extern float attack_medusa_s_disp_z;
extern float attack_revinsect_dtime;        // read nowhere
extern float attack_revinsect_start_level;  // read nowhere
extern float attack_sister_x_disp;
extern float attack_sister_y_disp;
extern float attack_sister_start_level;
extern float attack_guard_l1_x_disp;  // read nowhere
extern float attack_guard_l1_y_disp;  // read nowhere
extern float attack_guard_l1_z_disp;  // read nowhere
extern float attack_guard_dst_z_add;
extern float attack_stinger_dtime;
extern float attack_stinger_d;
extern float attack_stinger_ball_ms;
extern float attack_napalmth_x_disp;
extern float attack_napalmth_y_disp;
extern float attack_napalmth_start_level;
extern float attack_schizo_g_scale;
extern float attack_schizo_g_disp_x;
extern float attack_schizo_g_disp_y;
extern float attack_schizo_g_disp_z;
extern float combat_zoom_speed;  // read nowhere
extern float attack_cutterpill_bind_level;
extern float attack_rifle_flash_disp_x;
extern float attack_rifle_flash_disp_y;
extern float attack_rifle_flash_disp_z;
extern float attack_rifle_flash_scale;
extern float attack_rifle_flash_timeout;
extern float attack_pistol_flash_disp_x;
extern float attack_pistol_flash_disp_y;
extern float attack_pistol_flash_disp_z;
extern float attack_revolver_flash_disp;
extern float attack_pistol_flash_scale;
extern float attack_chaingun_flash_disp_x;
extern float attack_chaingun_flash_disp_y;
extern float attack_chaingun_flash_disp_z;
extern float attack_shotgun_flash_disp_x;
extern float attack_shotgun_flash_disp_y;
extern float attack_shotgun_flash_disp_z;

// Red, green, blue.
extern uint8_t shot_light_color[3];

// Rx(-0.3) x Ry(-0.6) x Rz(-2.1): the pistol flash's orientation on the "one_hand" link point.
extern Mat3 pistolFlashOrientation;

struct AttackIntTunable {
  const char* name;
  int32_t* variable;
};
struct AttackFloatTunable {
  const char* name;
  float* variable;
};
struct AttackColourTunable {
  const char* name;
  uint8_t* variable;
};

// The three registration tables (136 int, 118 float, 1 colour).
std::span<const AttackIntTunable> AttackIntTunables();
std::span<const AttackFloatTunable> AttackFloatTunables();
std::span<const AttackColourTunable> AttackColourTunables();

// Computes pistolFlashOrientation and registers every table entry as a tunable; runs once, from
// a static initialiser (tunables are built before main only). Later calls do nothing.
void RegisterAttackTunables();

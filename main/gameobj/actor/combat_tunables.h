// The combat tunables of the fighter source: the hit effects, the floating hit-point texts, the
// level-up text and the overlays read them. Values come from the tunables file only; a name it
// lacks leaves 0.
#pragma once

#include <cstdint>

extern float shocker_width, shocker_level;  // registered, read nowhere
extern int32_t blood_particle_count;
extern float blood_particle_size, blood_vspeed, blood_vspeed_delta, blood_speed, blood_speed_delta;
extern int32_t attack_axe_flash_timeout, attack_axe_flash_range;
extern float attack_axe_flash_level, attack_axe_flash_displacement;
extern int32_t attack_shocker_shocked_timeout;
extern int32_t attack_redlight_flash_timeout, attack_redlight_flash_range;
extern float attack_redlight_flash_level, attack_redlight_flash_displacement;
extern int32_t cutterpill_fighter_die_delay;
extern float blood_start_level;
extern int32_t flare_particle_count;
extern float flare_particle_size, flare_vspeed, flare_vspeed_delta, flare_speed, flare_speed_delta;
extern int32_t flare_particle_fade_speed;
extern int32_t hpeffect_disp;  // registered, read nowhere
extern uint8_t cfcHpGain[3], cfcHpLoss[3];
extern float fighter_fire_scale;  // registered, read nowhere
extern float fighter_fire_intensity;
extern float fighter_fire_effect_disp;  // registered, read nowhere
extern uint8_t fighter_stunned_color[3];
extern int32_t fighter_stunned_level;

// The two projectile tunables that the combat flow reads (registered with the others in
// projectile_tunables.cpp).
#pragma once

// The ion beam's life in ticks (truncated where a wait is taken from it).
extern float attack_ion_life;
// How far above its point an explosion shows, in units of the actor scale.
extern float attack_grenade_exp;

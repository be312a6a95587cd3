// The effect classes, each group in its own header, included here: the effects, and the beams,
// flames and ground effects.
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "main/gameobj/gameobj/registered_class.h"
#include "main/weapons/attacker_beams.h"
#include "main/weapons/bitmap_effect.h"
#include "main/weapons/explosions.h"
#include "main/weapons/flame_effects.h"
#include "main/weapons/flares.h"
#include "main/weapons/ground_effects.h"
#include "main/weapons/hp_effect.h"
#include "main/weapons/particle_effects.h"
#include "main/weapons/satellite_strikes.h"
#include "main/weapons/trail.h"

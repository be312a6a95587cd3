// What the attack sequences and events spawn of the weapons and effects: projectiles, beams,
// smoke and flashes. weapon_spawns_standin.cpp backs them until the weapons and effects are
// built: nothing is made and every call is noted with its arguments (core/standin_calls.h).
#pragma once

#include <cstdint>

#include "core/mat3.h"

// The floor wave of a bite on the cell.
void SpawnFala(int32_t col, int32_t row);
// A BitmapEffect of the animated texture at the point (scale, animation speed, colour
// factors), added to the world.
void SpawnBitmapEffect(const Vec3& at, const char* texture, float scale, float animationSpeed,
                       const float colour[3]);

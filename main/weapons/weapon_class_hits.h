// The forms of a weapon class's hit on one target (WeaponHit, weapon_class_table.h): conditions
// through Fighter::ApplyCondition, the dousing, the energy protection, then the base hit.
#pragma once

#include <cstdint>

#include "main/weapons/weapon_class_table.h"

class Fighter;
class Weapon;

// Non-zero when the target is dead after the hit. apply 0 only shows the hit.
int32_t ApplyClassHit(WeaponHit form, Weapon& weapon, Fighter* target, Fighter* attacker,
                      int32_t damage, int32_t apply);

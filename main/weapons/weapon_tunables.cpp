// The weapons' tunables read by the combat flow.
#include "main/weapons/weapon_tunables.h"

#include "main/utility/adjust/adjustable.h"

constinit float attack_ion_life = 0.0f;
constinit float attack_grenade_exp = 0.0f;

namespace {
FloatAdjustable ionLifeTunable("attack_ion_life", &attack_ion_life);
FloatAdjustable grenadeExpTunable("attack_grenade_exp", &attack_grenade_exp);
}  // namespace

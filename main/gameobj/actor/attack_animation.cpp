// Attack sequences: the attacker's queued turn, animation, waits, flashes and attack events.
#include "main/gameobj/actor/attack_animation.h"

void SetupAttackAnimation(Fighter*, Weapon*, int32_t, int32_t, int32_t, int32_t) {}

// The on-screen sequence of an attack that the combat controller has decided: turn, animation,
// waits, flashes, special effects and timed attack events, all appended to the attacker's queue.
#pragma once

#include <cstdint>

class Fighter;
class Weapon;

void SetupAttackAnimation(Fighter* attacker, Weapon* weapon, int32_t fromCol, int32_t fromRow,
                          int32_t toCol, int32_t toRow);

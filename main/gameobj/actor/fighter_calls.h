// What the actor queue calls of the fighters: the end of a combat move (command 2) and taking a
// combat cell (command 10). Both do nothing for an actor that is not a fighter.
#pragma once

#include <cstdint>

class Actor;

// Burning and gas cells, then in a combat level the fixed fighter's turn to the nearest one.
void FighterEndCombatMove(Actor& actor);
void FighterMoveToCell(Actor& actor, int32_t column, int32_t row);

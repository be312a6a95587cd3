// The registration table (class_table.cpp): every game-object class of the game, from the
// layers below the program, in the game's order. The class registry (class_registry.h)
// registers, finds and walks it.
#pragma once

#include <cstdint>

#include "main/gameobj/gameobj/class_registry.h"

// The 107 classes of the game's table in its order, then the classes that only the table's
// second part named (beams, projectiles, grenades, fighters, heroes, obstacles, bombs,
// distractor), each with its own list chained to its base's.
constexpr int32_t kTableClassCount = 107;
const ClassTableRow* RegisteredClassTable(int32_t* count);

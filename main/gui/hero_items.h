// What the game calls of the interface's item tables: whether an item kind is on a hero's own
// list of special items (which the hero does not hold as a weapon). hero_items_standin.cpp
// backs it until the interface is built.
#pragma once

#include <cstdint>

// 1 when the special-item list of the hero (by nameID) holds the item kind (nameID), else 0.
int32_t IsItemInHeroList(int32_t heroNameId, int32_t itemNameId);

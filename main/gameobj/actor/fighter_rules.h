// Shared helpers of the fighters' hit and condition rules: script variables of other objects
// (a weapon's damage type, an item's hit points) and the worn item's protections.
#pragma once

#include <cstdint>

class Fighter;
class GameObject;
class Item;

// The object's int script variable; 0 when the object, its script or the variable is missing.
int32_t ObjectIntVariable(GameObject* object, const char* name);
// The item worn on the torso, when it is an item.
const Item* WornItem(Fighter& fighter);
// The worn item's protection of kind 1 to 8 is set.
bool WornProtects(const Item* worn, int32_t kind);

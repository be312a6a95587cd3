// The interface's item services: stacked items, an owner's item of a kind, and the special
// items of two heroes (the items they hold back from the others).
#pragma once

#include <cstdint>

class GameObject;
class Item;

// 1 for a counted item (type 10) or one of which another item of the same nameID has the same
// owner. The hero is not looked at.
int32_t IsStackedItem(GameObject* hero, GameObject* item);
// The first item of the world list with the nameID and the owner's name, or null.
Item* FindItemOfType(int32_t nameId, const char* ownerName);
// 1 when the hero's (nameID) special-item list holds the item's nameID.
int32_t IsItemInHeroList(int32_t heroNameId, int32_t itemNameId);

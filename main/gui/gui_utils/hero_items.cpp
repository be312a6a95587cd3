/*
 * Answers questions about items by walking the world's object list or searching a small fixed
 * table. Nothing is kept between calls, so an answer holds only for the list as it stands. Two
 * items are of one kind when their nameID is equal, and owners are compared as text, case
 * included.
 */
#include "main/gui/gui_utils/hero_items.h"

#include <cstring>

#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/world_list.h"

namespace {

constexpr int32_t kCountedType = 10;
constexpr int32_t kSpecialItemRoom = 20;

struct SpecialItemList {
  int32_t hero;
  int32_t items[kSpecialItemRoom];
  int32_t count;
};
// The last number must equal the count of ids in the row: the unused places of the 20 are zero,
// and the search stops at that count.
constexpr SpecialItemList kSpecialItems[] = {
    {29, {34, 98, 1022, 1023, 1024, 1025, 1026, 1037, 1028, 1029}, 10},
    {24, {34, 1022, 1024, 1025, 1026, 1037, 1028, 1029}, 8},
};

Item* AsItem(GameObject* object) {
  return object != nullptr && object->IsItem() != 0 ? static_cast<Item*>(object) : nullptr;
}

}  // namespace

int32_t IsStackedItem(GameObject*, GameObject* object) {
  Item* item = AsItem(object);
  if (item == nullptr) return 0;
  if (*item->type == kCountedType) return 1;
  for (GameObject* other = WorldObjectListHead(); other != nullptr; other = other->next) {
    // The same != item test keeps the item from being counted as its own double.
    Item* same = AsItem(other);
    if (same != nullptr && same != item && same->nameID == item->nameID &&
        strcmp(same->ownerName, item->ownerName) == 0)
      return 1;
  }
  return 0;
}

Item* FindItemOfType(int32_t nameId, const char* ownerName) {
  for (GameObject* object = WorldObjectListHead(); object != nullptr; object = object->next) {
    Item* item = AsItem(object);
    // A null ownerName is replaced before the comparison, because strcmp needs a valid string.
    if (item != nullptr && item->nameID == nameId &&
        strcmp(item->ownerName, ownerName != nullptr ? ownerName : "") == 0)
      return item;
  }
  return nullptr;
}

int32_t IsItemInHeroList(int32_t heroNameId, int32_t itemNameId) {
  for (const SpecialItemList& list : kSpecialItems) {
    if (list.hero != heroNameId) continue;
    for (int32_t i = 0; i < list.count; ++i)
      if (list.items[i] == itemNameId) return 1;
  }
  return 0;
}

// The inventory (game mode 2): one hero's items in three categories (weapons with their
// ammunition, worn items, everything else) on a scrolling grid of 16 cells, the hand and back
// slots, the examined item's information, the party's portraits, the hero statistics panel and
// on demand the weapon skill panel. Items are picked up with a click and dropped with another:
// into the hand, onto the back, back into the grid, or onto another hero's portrait, which
// gives it (through the give window when it is stacked). The hero and the items are held by
// id: a hero that is gone closes the inventory, items that are gone leave the lists at the
// next fill and are dropped from the hand of the pointer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ozz_amiga/port.h"
#include "main/gui/scroll_bar.h"

class Fighter;
class Item;
class Sprite;

constexpr int32_t kInventoryCells = 16;

enum InventoryZone : int32_t {
  kZoneGrid = 0,
  kZoneBack,
  kZoneHand,
  kZoneInfo,
  kZoneWeapons,
  kZoneWorn,
  kZoneOther,
  kZonePortrait0,
  kZoneClose = 12,
  kZoneWeaponSkills,
  kInventoryZones
};

struct InventoryEntry {
  int32_t itemId;  // the first object of the kind met
  int32_t count;
};

struct InventoryState {
  int32_t heroId = -1;
  Sprite* sprite = nullptr;
  int32_t category = 0;  // 0 weapons, 1 worn, 2 other; kept between openings
  std::vector<InventoryEntry> entries;
  int32_t heldId = -1;
  int32_t cursorId = -1;
  int32_t examinedId = -1;
  std::string examinedText;
  int32_t hoveredZone = -1;
  int32_t pressedZone = -1;
  int32_t hoveredHero = -1;  // index in the active-hero list
  uint8_t giveOpen = 0;
  uint8_t weaponSkillShown = 0;
  bool open = false;
  I_ScrollBar scrollBar;
};
InventoryState& Inventory();

// Pushes the mode for the hero (null: nothing opens).
void OpenInventory(Fighter* hero);
void ResetInventory();
void FillInventory(int32_t category);
void SetExaminedItem(Item* item);
Item* InventoryItemUnderMouse();
void InventoryUpdate();
void InventoryDraw();
void CloseInventory();
void RefreshInventoryHero();
void InventoryDrawInfo();
// The zone's rectangle on the screen.
const PortRect& InventoryZoneRect(int32_t zone);
// Grid cell i's rectangle.
PortRect InventoryCellRect(int32_t cell);
Fighter* InventoryHero();
Item* InventoryItem(int32_t id);

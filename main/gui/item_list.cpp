// The game box's item list: the selected hero's usable carried items, four at a time above the
// bar. A click makes the item the hand item and opens its use or attack screen, or in give
// mode the give screen.
#include <cstdio>
#include <cstring>

#include "core/input.h"
#include "core/mat3.h"
#include "main/bitmapengine/sprites.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/font/gui_fonts.h"
#include "main/gui/game_box.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_system.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/gui/gui_utils/hover.h"
#include "main/gui/gui_utils/rects.h"
#include "main/gui/panel_screens.h"
#include "main/other/datafile_amiga/resource_path.h"
#include "main/sound/objects/sound.h"
#include "main/weapons/weapon.h"

namespace {

constexpr char kPicture[] = "item_list.spr";
// Items of this type carry their quantity in counter; an item of another type stands for one
// piece.
constexpr int32_t kCountedType = 10;
constexpr int32_t kPlaceCarried = 1;
// Left, top, right and bottom relative to the window's corner; CellRect adds the position.
// Neighbours share an edge value, such as 61, and Update stops at the first cell that contains the
// pointer, so the upper one would win there.
constexpr PortRect kCellRects[GUI_ItemList::kCells] = {
    {6, 9, 80, 61}, {6, 61, 80, 114}, {6, 114, 80, 166}, {6, 166, 80, 219}};
constexpr int32_t kFrameSpecial = 43;

// A counted item drops out of the list once its counter reaches 0. Types 20 and 30 and weapons are
// listed without a look at the counter.
bool Listed(Item& item) {
  const int32_t type = *item.type;
  return (type == kCountedType && *item.counter > 0) || type == 20 || type == 30 ||
         item.IsWeapon() != 0;
}

int32_t CountOf(Item& item) { return *item.type == kCountedType ? *item.counter : 1; }

// Tells whether the item's nameID is in the list kept for this hero. Choose opens no screen for
// such an item, and Draw puts a frame on its cell.
bool Special(const Fighter& hero, const Item& item) {
  return Gui().IsItemInHeroList(hero.nameID, item.nameID) != 0;
}

// Each weapon with its ammunition's entry after it, then the counted items, then the rest.
void Order(GUI_ItemList& list) {
  // The result grows in a second vector while entries keeps its order, so the indexes used by
  // EntryItem stay valid until the final move. With a type 20 item, a weapon, its ammunition and
  // another counted item at 0 to 3, the order becomes 1, 2, 3, 0.
  std::vector<GUI_ItemList::Entry> ordered;
  auto& entries = list.entries;
  auto take = [&](size_t i) {
    entries[i].placed = 1;
    ordered.push_back(entries[i]);
  };
  for (size_t i = 0; i < entries.size(); ++i) {
    auto* weapon = dynamic_cast<Weapon*>(list.EntryItem(i));
    // An entry may already have been taken as the ammunition of an earlier weapon; placed keeps it
    // from being added twice.
    if (weapon == nullptr || entries[i].placed != 0) continue;
    take(i);
    for (size_t j = 0; j < entries.size(); ++j) {
      const Item* ammo = list.EntryItem(j);
      if (entries[j].placed == 0 && ammo != nullptr && ammo->nameID == *weapon->ammoUsed) {
        take(j);
        break;
      }
    }
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    const Item* item = list.EntryItem(i);
    if (entries[i].placed == 0 && item != nullptr && *item->type == kCountedType) take(i);
  }
  // The last pass asks nothing about the item, so an entry whose id no longer finds an object is
  // still carried over.
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].placed == 0) take(i);
  entries = std::move(ordered);
}

template <class Screen>
void OpenWithItem(Screen& screen, const Item& item) {
  // The id is stored before the screen opens, so the screen has its item from the start.
  screen.itemId = item.id;
  OpenOver(screen, screen);
}

// The hand change of a chosen item; with no old hand item no place changes.
void MakeHandItem(Fighter& hero, Item& item) {
  // The old item returns to the carried place first, which lets a later Fill list it again. If old
  // and new are the same item, the right hand place set below is the one that remains.
  if (auto* old = dynamic_cast<Item*>(hero.carried.RHandItem)) old->SetPlace(kPlaceCarried);
  hero.carried.RHandItem = &item;
  item.SetPlace(kItemPlaceRightHand);
  hero.UpdateCarriedWeapon();
  GameBox().itemListShown = 0;
  Gui().UpdateAmmoCount(1);
}

// In give mode the hand item stays as it is and only the give screen opens. Otherwise the item
// goes into the hand, after its screen is opened unless the item is special for this hero.
void Choose(Fighter& hero, Item& item) {
  Sound().StartSound("Itemchoose", ZeroVec3, 1.0f);
  GuiScreens& screens = Screens();
  GameBoxState& box = GameBox();
  if (box.giveMode != 0) {
    box.giveMode = box.itemListShown = 0;
    if (CombatMode != 0)
      OpenWithItem(screens.cmbGive, item);
    else
      OpenWithItem(screens.advGive, item);
    return;
  }
  if (!Special(hero, item)) {
    // Outside combat one use screen serves weapons too; in combat a weapon goes to the attack
    // screen and other items to the use screen.
    if (CombatMode == 0)
      OpenWithItem(screens.advUse, item);
    else if (item.IsWeapon() != 0)
      screens.cmbAttack.OpenWithWeapon(&item);
    else
      OpenWithItem(screens.cmbUse, item);
  }
  MakeHandItem(hero, item);
}

}  // namespace

// Entries hold ids, not pointers, so an item that has left the world gives null here rather than a
// dangling pointer. Callers must expect null, also for an index past the end.
Item* GUI_ItemList::EntryItem(size_t index) const {
  if (index >= entries.size() || entries[index].itemId < 0) return nullptr;
  return dynamic_cast<Item*>(FindObjectById(entries[index].itemId));
}

// The cell must lie in 0 to kCells - 1, as it is not checked. With the window at 83, 185, cell 1
// becomes 89, 246, 163, 299.
PortRect GUI_ItemList::CellRect(int32_t cell) const {
  const PortRect& r = kCellRects[cell];
  const int32_t left = int32_t(x), top = int32_t(y);
  return {r.left + left, r.top + top, r.right + left, r.bottom + top};
}

void GUI_ItemList::Clear() { entries.clear(); }

void GUI_ItemList::Fill() {
  // Clearing comes before the hero test, so without a selected hero the list ends up empty instead
  // of keeping old entries.
  Clear();
  Fighter* hero = SelectedHero();
  if (hero == nullptr) return;
  for (GameObject* object = WorldObjectListHead(); object != nullptr; object = object->next) {
    auto* item = dynamic_cast<Item*>(object);
    if (item == nullptr || strcmp(item->ownerName, hero->GetName()) != 0) continue;
    if (*item->place != kPlaceCarried || !Listed(*item)) continue;
    bool merged = false;
    // Items with the same nameID share one entry: counters of 12 and 8 show as 20, and two equal
    // weapons as 2. The entry keeps the id of the first item met, and that is the one a click
    // chooses.
    for (size_t i = 0; i < entries.size() && !merged; ++i) {
      const Item* listed = EntryItem(i);
      if (listed == nullptr || listed->nameID != item->nameID) continue;
      entries[i].count += CountOf(*item);
      merged = true;
    }
    if (!merged)
      entries.push_back({CountOf(*item), item->id, uint8_t(Special(*hero, *item) ? 1 : 0), 0});
  }
  Order(*this);
}

void GUI_ItemList::Open() {
  Fighter* hero = SelectedHero();
  if (hero == nullptr) return;
  Clear();
  x = 83.0f;
  y = 185.0f;
  // The picture may still be held from an earlier opening, since a choice hides the list without
  // calling Close; it is acquired only when missing.
  if (picture == nullptr) picture = SpriteList().Acquire(ResourcePath(1, kPicture));
  Fill();
  scrollBar.Init(1, nullptr);
  scrollBar.SetPosition(int32_t(x) + 81, int32_t(y) + 26);
  scrollBar.SetGeometry(12, 175, 15, 29, 16, 1);
  // The scroll value is the index of the entry in the top cell, so six entries give a range of 0
  // to 2.
  scrollBar.SetRange(0.0f, float(int32_t(entries.size()) - kCells));
  scrollBar.SetValue(hero->itemListScroll);
}

int32_t GUI_ItemList::Update() {
  Fighter* hero = SelectedHero();
  if (hero == nullptr) return 0;
  scrollBar.Update();
  // Stored in the hero on each tick, so Open can bring back the position separately for each hero.
  hero->itemListScroll = scrollBar.GetValue();
  if (MouseClicked(kMouseRight) != 0) {
    GameBox().giveMode = 0;
    Close();
    return 1;
  }
  for (int32_t cell = 0; cell < kCells; ++cell) {
    if (PointInRect(CellRect(cell), MouseX, MouseY) == 0) continue;
    Item* item = EntryItem(size_t(scrollBar.GetValue()) + size_t(cell));
    // An empty cell ends the search without a choice; the window test below still decides the
    // return value.
    if (cell >= int32_t(entries.size()) || item == nullptr) break;
    SetItemTooltip(item, hero);
    if (MouseClicked(kMouseLeft) == 0) break;
    Choose(*hero, *item);
    return 1;
  }
  if (picture == nullptr || picture->frameCount < 1) return 0;
  // Right and bottom are the last pixels of the frame, hence the - 1.
  const PortRect window = {int32_t(x), int32_t(y), int32_t(x) + picture->FrameWidth(0) - 1,
                           int32_t(y) + picture->FrameHeight(0) - 1};
  return PointInRect(window, MouseX, MouseY);
}

void GUI_ItemList::Draw() {
  if (picture == nullptr) return;
  picture->Draw(int32_t(x), int32_t(y), 0);
  scrollBar.Draw();
  const int32_t first = scrollBar.GetValue();
  for (int32_t cell = 0; cell < kCells; ++cell) {
    const size_t index = size_t(first) + size_t(cell);
    const Item* item = EntryItem(index);
    if (item == nullptr) continue;
    const PortRect rect = CellRect(cell);
    if (item->icon != nullptr) {
      DrawShadowCentredInRect(rect, item->icon, 1);
      DrawFrameCentredInRect(rect, item->icon, 1);
    }
    // A non-null item means EntryItem has already checked the index, so this access is within the
    // vector.
    const Entry& entry = entries[index];
    // A counted item shows its number even when it is 1, other items only when several were
    // merged.
    if (*item->type == kCountedType || entry.count > 1) {
      char text[16];
      snprintf(text, sizeof text, "%d", entry.count);
      DrawShadowedText(3, rect.right - 14, rect.top + 7, text, ScreenColour(210, 192, 210), 1);
    }
    if (entry.special != 0)
      DrawFrameCentredInRect({rect.left - 1, rect.top, rect.right - 1, rect.bottom},
                             GameBox().sprite, kFrameSpecial);
  }
}

void GUI_ItemList::Close() {
  Clear();
  GameBox().itemListShown = 0;
  if (picture != nullptr) SpriteList().Release(picture);
  // Null tells Open to acquire the picture again and keeps a second Close from releasing it twice.
  picture = nullptr;
}

/*
 * Runs the inventory screen on one shared state object that updating and drawing both read.
 * Opening stores the hero's id, pushes the game mode, takes the picture and resets the selection.
 * Each update offers the tick to the give window, then to the weapon skill panel, and only then
 * finds the hovered zone and handles release, left click, right click and Esc in that order. The
 * grid is rebuilt from the world's object list, so moving an item means writing its place or owner
 * first and filling again afterwards. Closing puts a held item back, releases the picture and pops
 * the mode.
 */
#include "main/gui/inventory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/input.h"
#include "core/mat3.h"
#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/sprites.h"
#include "main/game_modes.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/font/gui_fonts.h"
#include "main/gui/game_box.h"
#include "main/gui/game_gui.h"
#include "main/gui/gui_resources.h"
#include "main/gui/gui_system.h"
#include "main/gui/gui_utils/hero_items.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/gui/gui_utils/hover.h"
#include "main/gui/gui_utils/inf_text.h"
#include "main/gui/gui_utils/rects.h"
#include "main/gui/strarray/str_array.h"
#include "main/other/datafile_amiga/resource_path.h"
#include "main/sound/objects/sound.h"
#include "main/weapons/weapon.h"

namespace {

constexpr char kPicture[] = "inventory.spr";
// Items of the first type keep their quantity in counter; only the last type may be dropped on the
// back slot.
constexpr int32_t kCountedType = 10, kWornType = 20, kBackType = 30;
// The grid lists items whose place is kPlaceCarried and no others, so whatever sits in a slot must
// have a different place or it would show up twice.
constexpr int32_t kPlaceCarried = 1, kPlaceHand = kItemPlaceRightHand, kPlaceBack = kItemPlaceTorso;
constexpr int32_t kLoneHeroNameId = 119;
constexpr int32_t kPortraits = 5;

struct Zone {
  PortRect rect;
  int32_t tooltip;  // text id, 0 none
};
// In hover order: the first that holds the pointer is the hovered zone.
constexpr Zone kZones[kInventoryZones] = {
    {{14, 68, 160, 437}, 0},     {{222, 112, 299, 161}, 550}, {{222, 244, 299, 291}, 551},
    {{203, 344, 437, 437}, 552}, {{18, 21, 63, 46}, 553},     {{72, 21, 117, 46}, 554},
    {{127, 21, 172, 46}, 555},   {{202, 17, 241, 63}, 0},     {{252, 17, 291, 63}, 0},
    {{302, 17, 339, 63}, 0},     {{351, 17, 389, 63}, 0},     {{399, 17, 437, 63}, 0},
    {{9, 453, 490, 475}, 0},     {{503, 454, 625, 475}, 0}};

// Left and right edges of the two columns; the cells run down the first column and then down the
// second.
constexpr int32_t kCellLefts[2][2] = {{13, 83}, {90, 160}};
constexpr int32_t kCellTop = 70, kCellHeight = 46;

struct CategoryButton {
  const char* sound;
  int32_t markFrame;
};
// Indexed by category, in the same order as the zones from kZoneWeapons on; PickUp and
// InventoryDraw rely on the two orders matching.
constexpr CategoryButton kCategories[3] = {
    {"invbuttonweapons", 4}, {"invbuttonitems", 5}, {"invbuttonkeys", 6}};

// The protections the information lists, with their texts.
struct Protection {
  int32_t* Item::*value;
  int32_t text;
};
constexpr Protection kProtections[] = {
    {&Item::prFire, 562},   {&Item::prElect, 563}, {&Item::prDist, 564}, {&Item::prEnergy, 565},
    {&Item::prFreeze, 566}, {&Item::prTranq, 567}, {&Item::prGas, 568}};

uint32_t Pale() { return ScreenColour(210, 192, 210); }
uint32_t LabelColour() { return ScreenColour(177, 149, 177); }
uint32_t White() { return ScreenColour(255, 255, 255); }

void Play(const char* name) { Sound().StartSound(name, ZeroVec3, 1.0f); }

// The scroll bar borrows the same sprite, so its picture pointer must be cleared wherever the
// sprite is released.
InventoryState State;

// The state goes with the game: a new game finds the inventory closed.
const StateReset inventoryReset(
    ResetLifetime::kGame, ResetLayer::kGame, "inventory",
    [] {
      // Unlike CloseInventory, this neither pops the game mode nor touches a hero or an item; it
      // only frees the picture and forgets the ids.
      if (State.sprite != nullptr) SpriteList().Release(State.sprite);
      State.sprite = nullptr;
      State.scrollBar.picture = nullptr;
      State.entries.clear();
      State.heroId = State.heldId = State.cursorId = State.examinedId = -1;
      State.examinedText.clear();
      State.giveOpen = State.weaponSkillShown = 0;
      State.open = false;
      State.category = 0;
    },
    [] { return State.open ? std::string("open") : std::string(); });

bool InCombat() { return CombatMode != 0; }

// Outside combat this is false whatever finish holds, so the checks built on it restrict a hero
// during combat only.
bool HasActed(const Fighter& hero) { return InCombat() && hero.finish != 0; }

// A null object gives null, as does an object that is no Item, so callers can pass a slot without
// testing it.
Item* ItemOf(GameObject* object) { return dynamic_cast<Item*>(object); }

int32_t IdOf(const GameObject* object) { return object != nullptr ? object->id : -1; }

bool OwnedBy(const Item& item, Fighter& hero) {
  return strcmp(item.ownerName, hero.GetName()) == 0;
}

// The first two categories list the hero's own items only. The last one ignores the owner, so it
// can show items that belong to another hero, which TakeOver reassigns when they are put in a
// slot. A counted item that is no weapon and has an empty counter fits no category.
bool CategoryTakes(int32_t category, Item& item, Fighter& hero) {
  const int32_t type = *item.type;
  switch (category) {
    case 0:
      return OwnedBy(item, hero) &&
             (item.IsWeapon() != 0 || (type == kCountedType && *item.counter > 0));
    case 1:
      return OwnedBy(item, hero) && (type == kWornType || type == kBackType);
    default:
      return type != kCountedType && type != kWornType && type != kBackType && item.IsWeapon() == 0;
  }
}

// Each weapon followed by its ammunition's entry, then the rest, each entry once.
void OrderWeaponsFirst(std::vector<InventoryEntry>& entries) {
  // Ammunition 7, weapon A and weapon B, both using 7, come out as A, ammunition 7, B: the first
  // weapon claims the entry and the second finds it taken.
  std::vector<InventoryEntry> ordered;
  std::vector<bool> taken(entries.size(), false);
  for (size_t i = 0; i < entries.size(); ++i) {
    auto* weapon = dynamic_cast<Weapon*>(InventoryItem(entries[i].itemId));
    if (weapon == nullptr || taken[i]) continue;
    taken[i] = true;
    ordered.push_back(entries[i]);
    for (size_t j = 0; j < entries.size(); ++j) {
      Item* ammo = InventoryItem(entries[j].itemId);
      if (taken[j] || ammo == nullptr || ammo->nameID != *weapon->ammoUsed) continue;
      taken[j] = true;
      ordered.push_back(entries[j]);
      // One match is enough, because FillInventory has already merged items with the same nameID
      // into one entry.
      break;
    }
  }
  // What no weapon claimed, such as ammunition for a weapon the hero lacks, follows in its former
  // order.
  for (size_t i = 0; i < entries.size(); ++i)
    if (!taken[i]) ordered.push_back(entries[i]);
  entries = std::move(ordered);
}

Fighter* PortraitHero(int32_t zone) {
  // Accepts every zone number: -1 gives a negative index, and kZoneClose gives 12 - 7 = 5, which
  // the portrait limit rejects.
  const int32_t index = zone - kZonePortrait0;
  if (index < 0 || index >= kPortraits || index >= ActiveHeroCount) return nullptr;
  return ActiveHeroList[index];
}

// The hovered zone's tooltip and cursor item.
void Hover(Fighter& hero) {
  // Sets the hovered zone and hero afresh, but writes cursorId only over a slot or a filled cell,
  // so the caller must clear it beforehand.
  State.hoveredZone = -1;
  for (int32_t zone = 0; zone < kInventoryZones; ++zone)
    if (PointInRect(kZones[zone].rect, MouseX, MouseY) != 0) {
      State.hoveredZone = zone;
      break;
    }
  const int32_t zone = State.hoveredZone;
  const auto tooltip = [](int32_t text) {
    snprintf(HoverName, kHoverNameSize, "%s", GetText(text));
  };
  State.hoveredHero = -1;
  switch (zone) {
    case kZoneBack:
    case kZoneHand: {
      GameObject* item = zone == kZoneBack ? hero.carried.torsoItem : hero.carried.RHandItem;
      State.cursorId = IdOf(item);
      if (zone == kZoneHand || HasActed(hero)) tooltip(kZones[zone].tooltip);
      if (item != nullptr) SetItemTooltip(item, &hero);
      break;
    }
    case kZoneInfo:
      tooltip(kZones[zone].tooltip);
      if (Item* examined = InventoryItem(State.examinedId)) SetItemTooltip(examined, &hero);
      break;
    case kZoneWeapons:
    case kZoneWorn:
    case kZoneOther:
      tooltip(kZones[zone].tooltip);
      break;
    case kZoneGrid:
      if (Item* item = InventoryItemUnderMouse()) {
        State.cursorId = item->id;
        SetItemTooltip(item, &hero);
      }
      break;
    default:
      if (Fighter* other = PortraitHero(zone)) {
        State.hoveredHero = zone - kZonePortrait0;
        tooltip(other->nameID);
      }
      break;
  }
}

// A held item goes back among the carried items.
void PutBackHeld() {
  // Changes the item's place but not the grid; while the inventory stays open the caller has to
  // refill for the item to reappear.
  if (Item* held = InventoryItem(State.heldId)) *held->place = kPlaceCarried;
  State.heldId = -1;
}

void Refill() { FillInventory(State.category); }

// Step 8 and 9: the right button puts back or examines; Esc closes.
void RightClickAndEsc() {
  if (MouseClicked(kMouseRight) != 0) {
    // A held item comes first: the right button puts it back, and examines what is under the
    // pointer only when nothing is held.
    if (InventoryItem(State.heldId) != nullptr) {
      PutBackHeld();
      Refill();
      Play("Itemput");
    } else if (Item* cursor = InventoryItem(State.cursorId)) {
      SetExaminedItem(cursor);
      Play("Itemchoose");
    }
  }
  if (KeyPressed(kKeyEsc) != 0) CloseInventory();
}

// A release over the button the press armed.
bool Release() {
  // Runs before the click handling of the same tick, so a press is answered on a later tick at the
  // earliest. The armed zone is cleared as soon as the button is up: each press acts once at most,
  // and moving off the button before letting go cancels it.
  if (MouseAnyState(kMouseLeft) != 0) return false;
  const int32_t armed = State.pressedZone;
  State.pressedZone = -1;
  if (State.hoveredZone == -1 || State.hoveredZone != armed) return false;
  if (armed == kZoneClose) {
    Play("invgive");
    CloseInventory();
    return true;
  }
  // The remaining zones act on the press itself, in PickUp and Drop.
  if (armed != kZoneWeaponSkills) return false;
  if (State.weaponSkillShown == 0) {
    State.weaponSkillShown = 1;
    Screens().weaponSkill.Open(16, 75, InventoryHero());
  } else {
    // weaponSkillShown stays set here so that the panel is still updated and drawn while it
    // closes; InventoryUpdate clears it when the panel answers 2.
    Screens().weaponSkill.Close(0);
  }
  Play("invgive");
  return true;
}

// Picking up with nothing held; true when the tick ends.
bool PickUp(Fighter& hero) {
  const int32_t zone = State.hoveredZone;
  if (Fighter* other = PortraitHero(zone)) {
    // Must come before heroId changes, since it works on the stored id: the hero being left gets
    // its weapon and idle animation brought up to date.
    RefreshInventoryHero();
    State.heroId = other->id;
    ResetInventory();
    if (State.weaponSkillShown != 0) Screens().weaponSkill.Open(16, 75, other);
    Play("selecthero");
    return true;
  }
  switch (zone) {
    case kZoneGrid: {
      Item* cursor = InventoryItem(State.cursorId);
      // A refused click still returns true, which ends the tick before the right button and Esc
      // are looked at.
      if (HasActed(hero) || cursor == nullptr) return true;
      // Only the entry's first object is taken. Of three equal uncounted items one goes to the
      // pointer and the entry then shows 2; a counted object goes with all its pieces. The new
      // place hides it from the following refill.
      State.heldId = cursor->id;
      SetExaminedItem(cursor);
      *cursor->place = kItemPlaceFloor;
      Refill();
      Play("Itemchoose");
      return true;
    }
    case kZoneBack:
    case kZoneHand: {
      if (HasActed(hero)) return true;
      // A reference to the hero's own pointer, so clearing it below empties the slot itself.
      GameObject*& slot = zone == kZoneBack ? hero.carried.torsoItem : hero.carried.RHandItem;
      Item* item = ItemOf(slot);
      // The item already counts as carried while the pointer holds it. The grid is not refilled
      // here, because that could list the item while it is still being held.
      if (item != nullptr) *item->place = kPlaceCarried;
      slot = nullptr;
      State.heldId = IdOf(item);
      SetExaminedItem(item);
      Play("Itemchoose");
      return true;
    }
    case kZoneWeapons:
    case kZoneWorn:
    case kZoneOther: {
      const int32_t category = zone - kZoneWeapons;
      Play(kCategories[category].sound);
      // Stores the chosen category, which ResetInventory then reads to fill the grid again, fit
      // the scroll bar and choose the examined item.
      FillInventory(category);
      ResetInventory();
      return true;
    }
    default:
      return false;
  }
}

// An item held by another hero goes to the inventory hero first, so owner and slot agree.
void TakeOver(Item& item, Fighter& hero) {
  if (!OwnedBy(item, hero)) item.SetOwner(hero.GetName());
}

bool GiveToPortrait(Fighter& hero, Item& held, Fighter& other) {
  // A refused gift leaves heldId and the item's place alone, so the item stays on the pointer.
  if (&other == &hero || other.nameID == kLoneHeroNameId || hero.nameID == kLoneHeroNameId)
    return true;
  // In combat a distance of exactly 1 is still accepted; anything beyond it refuses the gift.
  if (InCombat() && FighterCellDistance(hero, other) > 1.0f) return true;
  *held.place = kPlaceCarried;
  // A stacked item keeps its owner here and is handed to the give window together with both
  // heroes. From the next update on, giveOpen sends the ticks there.
  if (IsStackedItem(&hero, &held) != 0) {
    Screens().giveMan.Open(&hero, &other, &held, 1);
    State.giveOpen = 1;
  } else {
    hero.ForgetCarriedItem(&held);
    held.SetOwner(other.GetName());
  }
  // The given item is no longer the one to describe, so the information goes back to what the
  // giver has in hand, or to nothing.
  SetExaminedItem(ItemOf(hero.carried.RHandItem));
  Play("Itemput");
  State.heldId = -1;
  return true;
}

// Dropping the held item; true when the tick ends.
bool Drop(Fighter& hero, Item& held) {
  // InventoryUpdate has just armed the hovered zone for this click. Disarming it means that a
  // click with an item held cannot trigger the close or weapon skill button on release.
  State.pressedZone = -1;
  const int32_t zone = State.hoveredZone;
  if (Fighter* other = PortraitHero(zone)) return GiveToPortrait(hero, held, *other);
  switch (zone) {
    case kZoneGrid:
      *held.place = kPlaceCarried;
      State.heldId = -1;
      Refill();
      Play("Itemput");
      return true;
    case kZoneBack:
    case kZoneHand: {
      // An item of the wrong type is refused and stays on the pointer.
      if (zone == kZoneBack && *held.type != kBackType) return true;
      GameObject*& slot = zone == kZoneBack ? hero.carried.torsoItem : hero.carried.RHandItem;
      // The former occupant must become carried before the slot is overwritten; otherwise its
      // place would still name the slot and the refill below would miss it.
      if (Item* old = ItemOf(slot)) *old->place = kPlaceCarried;
      TakeOver(held, hero);
      *held.place = zone == kZoneBack ? kPlaceBack : kPlaceHand;
      slot = &held;
      State.heldId = -1;
      Refill();
      Play("Itemput");
      return true;
    }
    default:
      return false;
  }
}

void DrawHoverName() {
  if (HoverName[0] == '\0') return;
  const int32_t w = std::max(GuiTextWidth(2, HoverName), 0);
  // Near the right edge the text is moved back to end at 638: with the pointer at 600 and a width
  // of 50 it starts at 588 instead of 640.
  const int32_t x = MouseX + w + 40 > 638 ? 638 - w : MouseX + 40;
  DrawShadowedText(2, x, std::min(MouseY + 20, 470), HoverName, White(), 1);
}

void DrawIconCentred(const PortRect& rect, const Item* item, int32_t frame) {
  // An empty slot or an item without an icon draws nothing, so callers need no test of their own.
  if (item == nullptr || item->icon == nullptr) return;
  DrawFrameCentredInRect(rect, item->icon, frame);
  DrawShadowCentredInRect(rect, item->icon, frame);
}

void DrawPortraits(const Fighter& hero) {
  for (int32_t k = 0; k < std::min(ActiveHeroCount, kPortraits); ++k) {
    Fighter* member = ActiveHeroList[k];
    if (member == nullptr) continue;
    const PortRect& zone = kZones[kZonePortrait0 + k].rect;
    const bool acted = HasActed(*member);
    if (member->sprite != nullptr) {
      // Less than one unit of walking left counts as spent: a range of 10 with 9.5 walked gives
      // frame 3, with 8 walked still frame 2.
      const bool spent = acted && float(*member->walk_range) - member->walkLength < 1.0f;
      DrawFrameCentredInRect(zone, member->sprite, spent ? 3 : 2);
    }
    if (acted) State.sprite->Draw(zone.left - 1, zone.top, 3);
    if (member == &hero) State.sprite->Draw(zone.left - 1, zone.top + 1, 2);
  }
}

void DrawGrid() {
  const int32_t first = State.scrollBar.GetValue();
  for (int32_t cell = 0; cell < kInventoryCells; ++cell) {
    // The scroll value counts entries, not rows: at value 3, cell 5 shows entry 8.
    const size_t i = size_t(first) + size_t(cell);
    if (i >= State.entries.size()) break;
    const Item* item = InventoryItem(State.entries[i].itemId);
    // An item that has gone since the last fill leaves its cell blank; the entries after it do not
    // move up.
    if (item == nullptr || item->icon == nullptr) continue;
    const PortRect rect = InventoryCellRect(cell);
    DrawIconCentred(rect, item, 1);
    // A counted item shows its number even at 1, other items only from 2 up.
    if (*item->type != kCountedType && State.entries[i].count <= 1) continue;
    char count[16];
    snprintf(count, sizeof count, "%d", State.entries[i].count);
    DrawShadowedText(3, rect.right - 10, rect.top + 7, count, Pale(), 1);
  }
}

void DrawPointer() {
  const Item* held = InventoryItem(State.heldId);
  // The held item's icon takes the place of the mouse picture; an item without an icon leaves the
  // ordinary pointer visible.
  if (held != nullptr && held->icon != nullptr) {
    const bool framed = held->icon->frameCount >= 2;
    const int32_t x = framed ? MouseX - held->icon->FrameWidth(1) / 2 : MouseX;
    const int32_t y = framed ? MouseY - held->icon->FrameHeight(1) / 2 : MouseY;
    held->icon->DrawShadow(x, y, 1);
    held->icon->Draw(x, y, 1);
    return;
  }
  if (GuiResources().mouse != nullptr) GuiResources().mouse->Draw(MouseX, MouseY, 0);
}

void DrawInfoRow(int32_t label, int32_t labelX, int32_t y, const char* value, int32_t valueX) {
  DrawShadowedText(3, labelX, y, GetText(label), LabelColour(), 1);
  // The protection rows pass a null value and consist of the label alone.
  if (value != nullptr) DrawShadowedText(3, valueX, y, value, White(), 1);
}

}  // namespace

InventoryState& Inventory() { return State; }

Fighter* InventoryHero() {
  // The id is looked up again on each call, so the result is null once the object is gone and
  // should not be kept from one tick to the next.
  return State.heroId < 0 ? nullptr : AsFighter(FindObjectById(State.heroId));
}

Item* InventoryItem(int32_t id) { return id < 0 ? nullptr : ItemOf(FindObjectById(id)); }

const PortRect& InventoryZoneRect(int32_t zone) { return kZones[zone].rect; }

PortRect InventoryCellRect(int32_t cell) {
  // Cell 10 is column 1, row 2: left 90, top 70 + 46 * 2 = 162, right 160, bottom 208.
  const int32_t column = cell / 8, row = cell % 8;
  return {kCellLefts[column][0], kCellTop + kCellHeight * row, kCellLefts[column][1],
          kCellTop + kCellHeight * (row + 1)};
}

void OpenInventory(Fighter* hero) {
  if (hero == nullptr) return;
  ResetGameBoxPanels();
  State.giveOpen = State.weaponSkillShown = 0;
  // Set before ResetInventory, which reads the hero through this id.
  State.heroId = hero->id;
  PushGameMode(MODE_INVENTORY);
  // Taken only when none is held, so that the single Release in CloseInventory or the reset
  // balances it.
  if (State.sprite == nullptr) State.sprite = SpriteList().Acquire(ResourcePath(1, kPicture));
  State.scrollBar.orientation = 1;
  State.scrollBar.picture = State.sprite;
  State.open = true;
  ResetInventory();
}

void ResetInventory() {
  // Forgets the held item without restoring its place, so call this only with nothing held: an
  // item lifted from the grid would keep kItemPlaceFloor and be missing from later fills.
  State.heldId = State.cursorId = State.examinedId = -1;
  State.hoveredZone = State.pressedZone = -1;
  Fighter* hero = InventoryHero();
  // No slide and no points: the statistics appear in place and outside upgrade mode. A null hero
  // closes them.
  Screens().heroStats.Open(450, 10, hero, 0, 0);
  FillInventory(State.category);
  // The range is the number of entries beyond one page: 20 entries give 4, where the grid shows
  // entries 4 to 19.
  State.scrollBar.SetRange(0.0f, float(int32_t(State.entries.size()) - kInventoryCells));
  State.scrollBar.SetPosition(168, 87);
  State.scrollBar.SetGeometry(12, 335, 15, 29, 16, 1);
  SetExaminedItem(hero != nullptr ? ItemOf(hero->carried.RHandItem) : nullptr);
}

void FillInventory(int32_t category) {
  // The category is kept even when there is no hero and the list stays empty.
  State.category = std::clamp(category, 0, 2);
  State.entries.clear();
  Fighter* hero = InventoryHero();
  if (hero == nullptr) return;
  for (GameObject* object = WorldObjectListHead(); object != nullptr; object = object->next) {
    Item* item = object->IsItem() != 0 ? ItemOf(object) : nullptr;
    // Skips items without an owner and those that are in a slot or lifted from the grid.
    if (item == nullptr || item->ownerName[0] == '\0' || *item->place != kPlaceCarried ||
        !CategoryTakes(State.category, *item, *hero))
      continue;
    const int32_t pieces = *item->type == kCountedType ? *item->counter : 1;
    // Items with the same nameID share one entry: two counted objects with 12 and 30 pieces give
    // one entry of 42 that carries the first object's id.
    auto same = std::find_if(State.entries.begin(), State.entries.end(), [&](const auto& e) {
      const Item* first = InventoryItem(e.itemId);
      return first != nullptr && first->nameID == item->nameID;
    });
    if (same != State.entries.end())
      same->count += pieces;
    else
      State.entries.push_back({item->id, pieces});
  }
  if (State.category == 0 && !State.entries.empty()) OrderWeaponsFirst(State.entries);
}

// The examined text is a copy: the lookup's buffer belongs to the next lookup.
void SetExaminedItem(Item* item) {
  // Null clears the id but leaves the old text behind, so readers must check examinedId before
  // using examinedText.
  State.examinedId = IdOf(item);
  if (item == nullptr) return;
  char key[48];
  snprintf(key, sizeof key, "ITEM_EXAMINE: %d\n", item->nameID);
  State.examinedText = LookupInfText("items.inf", key);
}

Item* InventoryItemUnderMouse() {
  const int32_t first = State.scrollBar.GetValue();
  for (int32_t cell = 0; cell < kInventoryCells; ++cell) {
    if (PointInRect(InventoryCellRect(cell), MouseX, MouseY) == 0) continue;
    const size_t i = size_t(first) + size_t(cell);
    if (i < State.entries.size()) return InventoryItem(State.entries[i].itemId);
  }
  return nullptr;
}

void InventoryUpdate() {
  if (!State.open) return;
  Fighter* hero = InventoryHero();
  if (hero == nullptr) {
    CloseInventory();
    return;
  }
  // Cleared on each tick, so a tooltip lasts only as long as something writes it again.
  HoverName[0] = '\0';
  if (State.heldId >= 0 && InventoryItem(State.heldId) == nullptr) State.heldId = -1;
  // While the give window is open it takes the whole tick. Its end refills the grid, as counts and
  // owners may have changed.
  if (State.giveOpen != 0) {
    if (Screens().giveMan.Update() == 2) {
      State.giveOpen = 0;
      Refill();
    }
    return;
  }
  if (State.weaponSkillShown != 0) {
    // Any answer but 0 ends the tick, so a click on the panel does not also reach the grid beneath
    // it.
    const int32_t answer = Screens().weaponSkill.Update();
    if (answer == 2) State.weaponSkillShown = 0;
    if (answer != 0) return;
  }
  State.hoveredZone = -1;
  State.cursorId = -1;
  State.scrollBar.Update();
  Screens().heroStats.Update();
  Hover(*hero);
  if (Release()) return;
  if (MouseClicked(kMouseLeft) != 0) {
    // Arms whichever zone is hovered, though Release acts on two of them only. Drop clears it
    // again.
    State.pressedZone = State.hoveredZone;
    Item* held = InventoryItem(State.heldId);
    if (held == nullptr && State.hoveredZone != -1 && PickUp(*hero)) return;
    if (held != nullptr && Drop(*hero, *held)) return;
  }
  RightClickAndEsc();
}

void CloseInventory() {
  if (!State.open) return;
  // A held item goes back among the carried items rather than into no list at all.
  PutBackHeld();
  GUI_WeaponSkill& skills = Screens().weaponSkill;
  // Closed with force, because a slide-out needs further updates and none come from here once the
  // inventory is closed.
  if (State.weaponSkillShown != 0 || skills.open) skills.Close(1);
  State.weaponSkillShown = 0;
  if (State.giveOpen != 0) Screens().giveMan.Close();
  State.giveOpen = 0;
  Screens().heroStats.Close(1);
  // Applies changes made in the hand slot to the hero before play resumes.
  RefreshInventoryHero();
  PopGameMode();
  if (State.sprite != nullptr) SpriteList().Release(State.sprite);
  State.sprite = nullptr;
  State.scrollBar.picture = nullptr;
  Fighter* hero = InventoryHero();
  // Outside combat the hero last shown becomes the selected one; in combat the selection is left
  // alone.
  if (hero != nullptr && !InCombat() && hero->nameID != kLoneHeroNameId) SelectHero(hero);
  State.entries.clear();
  State.open = false;
  Gui().UpdateAmmoCount(1);
}

void RefreshInventoryHero() {
  Fighter* hero = InventoryHero();
  // A defending hero is left as it is, since PlayIdle would replace its current animation.
  if (hero == nullptr || hero->defending != 0) return;
  hero->anim.disableAnimInterpolation = 1;
  hero->UpdateCarriedWeapon();
  hero->PlayIdle();
}

void InventoryDrawInfo() {
  const Item* item = InventoryItem(State.examinedId);
  if (item == nullptr) return;
  DrawShadowedTextCentred(3, 320, 350, GetText(item->nameID), White(), 1);
  char value[32];
  if (*item->type == kCountedType) {
    snprintf(value, sizeof value, "%d", *item->counter);
    DrawInfoRow(569, 210, 365, value, 290);
  } else if (const auto* weapon = dynamic_cast<const Weapon*>(item)) {
    // The armour values are stored as reductions and shown as what remains: 30 is printed as "70
    // %". The first row, the damage, is a plain number.
    const int32_t values[4] = {*weapon->max_damage, 100 - *weapon->lightArmor,
                               100 - *weapon->mediumArmor, 100 - *weapon->heavyArmor};
    for (int32_t row = 0; row < 4; ++row) {
      snprintf(value, sizeof value, row == 0 ? "%d" : "%d %%", values[row]);
      DrawInfoRow(570 + row, 210, 365 + 15 * row, value, 360);
    }
  } else if (*item->type == kWornType || *item->type == kBackType) {
    int32_t y = 365;
    snprintf(value, sizeof value, "%d", *item->hp);
    DrawInfoRow(560, 210, y, value, 290);
    snprintf(value, sizeof value, "%d", *item->armor);
    // y moves on only for rows that are drawn, so the protections close up without gaps, the first
    // of them at 395.
    DrawInfoRow(561, 210, y += 15, value, 290);
    for (const Protection& p : kProtections)
      if (*(item->*p.value) == 1) DrawInfoRow(p.text, 210, y += 15, nullptr, 0);
  }
}

void InventoryDraw() {
  if (!State.open || State.sprite == nullptr) return;
  Fighter* hero = InventoryHero();
  if (hero == nullptr) return;
  // Painted from back to front: the background has to come first, while the give window and the
  // tooltip end up above the pointer.
  State.sprite->Draw(0, 0, 0);
  Screens().heroStats.Draw();
  State.scrollBar.Draw();
  DrawPortraits(*hero);
  DrawIconCentred(kZones[kZoneHand].rect, ItemOf(hero->carried.RHandItem), 1);
  DrawIconCentred(kZones[kZoneBack].rect, ItemOf(hero->carried.torsoItem), 1);
  DrawIconCentred(kZones[kZoneInfo].rect, InventoryItem(State.examinedId), 0);
  const PortRect& mark = kZones[kZoneWeapons + State.category].rect;
  State.sprite->Draw(mark.left, mark.top, kCategories[State.category].markFrame);
  if (State.category == 2) State.sprite->Draw(14, 68, 9);
  InventoryDrawInfo();
  DrawGrid();
  if (State.weaponSkillShown != 0) Screens().weaponSkill.Draw();
  if (InventoryItem(State.examinedId) != nullptr) {
    // Within what the wrapping holds: a longer text is cut, never overrun.
    const std::string text = State.examinedText.substr(0, kWrapBufferSize / 2);
    DrawWrappedText(3, 458, 370, text.c_str(), 160, Pale(), 1, 1000);
  }
  // The pressed look needs the pointer still over the armed button, the same condition under which
  // Release would act. The second test also rules out both zones being -1.
  if (State.hoveredZone == State.pressedZone &&
      (State.pressedZone == kZoneClose || State.pressedZone == kZoneWeaponSkills)) {
    const PortRect& button = kZones[State.pressedZone].rect;
    State.sprite->Draw(button.left, button.top, State.pressedZone == kZoneClose ? 7 : 8);
  }
  // Drawn after the pressed buttons so that their labels stay readable on top.
  DrawShadowedTextCentred(3, 250, 460, GetText(556), Pale(), 1);
  DrawShadowedTextCentred(3, 565, 460, GetText(557), Pale(), 1);
  DrawPointer();
  if (State.giveOpen != 0) Screens().giveMan.Draw();
  DrawHoverName();
}

// The leading :: is needed: without it the name would find this member and call itself without
// end.
void GameGui::InventoryUpdate() { ::InventoryUpdate(); }
void GameGui::InventoryDraw() { ::InventoryDraw(); }

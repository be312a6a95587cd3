/*
 * Runs the window in which one hero hands pieces of an item to another. Open stores the ids and
 * works out how many pieces can go; Update then turns mouse and key input into a changed amount, a
 * Transfer or a Close. Transfer looks the ids up again and moves either part of a counter or whole
 * objects, depending on the item's type. In inventory mode the window neither becomes the current
 * screen nor returns to a previous one, so whoever opened it has to call Update and Draw.
 */
#include "main/gui/give_man.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/input.h"
#include "core/mat3.h"
#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/sprites.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/font/gui_fonts.h"
#include "main/gui/gui_camera.h"
#include "main/gui/gui_resources.h"
#include "main/gui/gui_system.h"
#include "main/gui/gui_utils/hero_items.h"
#include "main/gui/gui_utils/hover.h"
#include "main/gui/gui_utils/rects.h"
#include "main/gui/strarray/str_array.h"
#include "main/other/datafile_amiga/resource_path.h"
#include "main/sound/objects/sound.h"

namespace {

constexpr char kPicture[] = "GiveMan.spr";
// An item of this type keeps its quantity in its counter; for other types each piece is an object
// of its own.
constexpr int32_t kCountedType = 10;
constexpr int32_t kCarried = 1;
constexpr int32_t kGiveTextId = 512, kCancelTextId = 5;
// The amount's "large GUI font": no other is defined, so the largest of the four.
constexpr int32_t kLargeFont = 0;

// Relative to the window; rectangles include their bounds, a later one wins where they overlap.
constexpr PortRect kButtonRects[GUI_GiveMan::kButtons] = {
    {10, 81, 41, 116}, {102, 81, 133, 150}, {15, 133, 73, 154}, {74, 133, 132, 154}};
struct Point {
  int32_t x, y;
};
constexpr Point kIconPoint = {74, 42}, kAmountPoint = {74, 109}, kNamePoint = {74, 57};
constexpr Point kGiveLabel = {45, 139}, kCancelLabel = {105, 139};

uint32_t Label() { return ScreenColour(210, 192, 210); }

void Play(const char* name) { Sound().StartSound(name, ZeroVec3, 1.0f); }

// A negative id stands for no object, and the cast also gives null when the id belongs to
// something other than an Item.
Item* ItemWithId(int32_t id) { return id < 0 ? nullptr : dynamic_cast<Item*>(FindObjectById(id)); }

// The hero lets go of the item where it held it in front or on its back.
void ForgetHeld(Fighter& hero, GameObject* item) {
  // Each slot is compared with this item first, so anything else the hero holds stays where it is.
  if (hero.carried.RHandItem == item) hero.carried.RHandItem = nullptr;
  if (hero.carried.torsoItem == item) hero.carried.torsoItem = nullptr;
}

// The reset gives the sprite back and forgets the previous screen without making it current,
// unlike Close. The second function returns a non-empty text only while the window is open.
const StateReset giveWindowReset(
    ResetLifetime::kGame, ResetLayer::kGame, "give window",
    [] {
      GUI_GiveMan& window = Screens().giveMan;
      if (window.sprite != nullptr) SpriteList().Release(window.sprite);
      window.sprite = nullptr;
      window.open = false;
      window.previous = nullptr;
    },
    [] { return Screens().giveMan.open ? std::string("open") : std::string(); });

}  // namespace

// The id is resolved at every call, so a fighter that has gone from the world comes back as null
// and not as a stale pointer.
Fighter* GUI_GiveMan::Giver() const {
  return giverId < 0 ? nullptr : AsFighter(FindObjectById(giverId));
}
Fighter* GUI_GiveMan::Receiver() const {
  return receiverId < 0 ? nullptr : AsFighter(FindObjectById(receiverId));
}
Item* GUI_GiveMan::GivenItem() const { return ItemWithId(itemId); }

PortRect GUI_GiveMan::ButtonRect(int32_t button) const {
  // The button must be 0 to kButtons - 1, as it indexes the table directly. With the window at
  // (260, 140), the give button's {15, 133, 73, 154} becomes {275, 273, 333, 294}.
  const PortRect& r = kButtonRects[button];
  return {x + r.left, y + r.top, x + r.right, y + r.bottom};
}

void GUI_GiveMan::Open(Fighter* giver, Fighter* receiver, Item* item, int32_t inventory) {
  giverId = giver != nullptr ? giver->id : -1;
  receiverId = receiver != nullptr ? receiver->id : -1;
  itemId = item != nullptr ? item->id : -1;
  inventoryMode = inventory != 0 ? 1 : 0;
  // A window that is already current only gets new contents here; OpenOver would refuse to open it
  // over itself.
  if (inventoryMode == 0 && CurrentGuiProc != this) OpenOver(*this, *this);
  pressed = hovered = -1;
  x = 260;
  y = 140;
  // Taken only when none is held: reopening must not add a second use, because Close gives back
  // just one.
  if (sprite == nullptr) sprite = SpriteList().Acquire(ResourcePath(1, kPicture));
  amount = 1;
  available = 0;
  open = true;
  // Without an item the id stays -1, so the next Update closes the window.
  if (item == nullptr) return;
  if (*item->type == kCountedType) {
    available = *item->counter;
    return;
  }
  available = 1;
  // The count starts at 1 for the item itself and grows by one for each other object of the same
  // kind and owner: an item with two more like it gives 3.
  for (GameObject* o = WorldObjectListHead(); o != nullptr; o = o->next) {
    auto* other = dynamic_cast<Item*>(o);
    if (other != nullptr && other != item && other->nameID == item->nameID &&
        strcmp(other->ownerName, item->ownerName) == 0)
      ++available;
  }
}

void GUI_GiveMan::Close() {
  // A second call must stop here: the link has already been forgotten, and returning through it
  // again would leave no screen current.
  if (!open) return;
  open = false;
  if (sprite != nullptr) SpriteList().Release(sprite);
  sprite = nullptr;
  if (inventoryMode == 0) ReturnToPrevious(*this);
}

int32_t GUI_GiveMan::Update() {
  if (!open) return 2;
  // Checked every tick, before any input, because a hero or the item can vanish while the window
  // is open.
  if (Giver() == nullptr || Receiver() == nullptr || GivenItem() == nullptr) {
    Close();
    return 2;
  }
  // HandleGuiGlobalKeys ignores Esc while this window is the current screen, so the press cancels
  // the gift without opening the main menu.
  if (KeyPressed(kKeyEsc) != 0 || MouseClicked(kMouseRight) != 0) {
    Play("invbuttonweapons");
    Close();
    return 2;
  }
  hovered = -1;
  HoverName[0] = '\0';
  // The loop runs on after a hit, so the highest index wins: the offset (110, 140) lies in both
  // the plus and the cancel rectangle and counts as cancel.
  for (int32_t i = 0; i < kButtons; ++i)
    if (PointInRect(ButtonRect(i), MouseX, MouseY) != 0) hovered = i;
  // Remembers the button the press began on; later clicks cannot replace it until it is cleared
  // after the release.
  if ((MouseClicked(kMouseLeft) != 0 || MouseDoubleClicked(kMouseLeft) != 0) && pressed == -1)
    pressed = hovered;
  // Nothing happens while the mouse button is down. The action follows on release, and only if the
  // pointer is still on the button where the press began, so dragging off cancels it.
  if (MouseAnyState(kMouseLeft) != 0) return 0;
  if (pressed != -1 && pressed == hovered) {
    switch (pressed) {
      case kMinus:
        // Zero is allowed: giving then moves nothing and just closes the window.
        if (amount > 0) --amount;
        Play("invselect");
        break;
      case kPlus:
        if (amount < available) ++amount;
        Play("invselect");
        break;
      case kGive:
        Play("invbuttonweapons");
        Transfer();
        return 2;
      default:
        Play("invbuttonweapons");
        Close();
        return 2;
    }
  }
  pressed = -1;
  return 0;
}

// Counters move between the two heroes' objects of the kind. A receiver without one takes the
// giver's object when the whole count goes, and nothing when only a part would: no count is
// lost.
void GUI_GiveMan::TransferCounted(Fighter& giver, Fighter& receiver, Item& item) {
  // Only the kind is taken from the item; the objects whose counters change are looked up by kind
  // and owner.
  Item* from = FindItemOfType(item.nameID, giver.GetName());
  Item* to = FindItemOfType(item.nameID, receiver.GetName());
  if (from == nullptr || amount <= 0) return;
  if (to == nullptr) {
    // With 30 on the counter, an amount of 30 goes on to hand over the object itself, while 10
    // ends here.
    if (amount < *from->counter) return;
    *from->place = kCarried;
    from->SetOwner(receiver.GetName());
    ForgetHeld(giver, from);
    return;
  }
  *from->counter -= amount;
  *to->counter += amount;
  // An emptied object keeps its owner but must leave the right hand.
  if (giver.carried.RHandItem == from && *from->counter < 1) {
    *from->place = kCarried;
    giver.carried.RHandItem = nullptr;
  }
}

void GUI_GiveMan::TransferObjects(Fighter& giver, Fighter& receiver, Item& item) {
  for (int32_t i = 0; i < amount; ++i) {
    // Looked up anew in each round, since the object moved before now belongs to the receiver. The
    // loop ends early when the giver has none left.
    Item* from = FindItemOfType(item.nameID, giver.GetName());
    if (from == nullptr) return;
    *from->place = kCarried;
    from->SetOwner(receiver.GetName());
    ForgetHeld(giver, from);
  }
}

void GUI_GiveMan::Transfer() {
  Fighter* giver = Giver();
  Fighter* receiver = Receiver();
  Item* item = GivenItem();
  if (giver != nullptr && receiver != nullptr && item != nullptr) {
    if (*item->type == kCountedType)
      TransferCounted(*giver, *receiver, *item);
    else
      TransferObjects(*giver, *receiver, *item);
    // Runs after the move, when the giver's hand or back may have been emptied.
    giver->UpdateCarriedWeapon();
  }
  Close();
}

void GUI_GiveMan::Draw() {
  if (!open || sprite == nullptr) return;
  sprite->Draw(x, y, 0);
  Item* item = GivenItem();
  if (item != nullptr && item->icon != nullptr)
    DrawFrameCentredAt(item->icon, x + kIconPoint.x, y + kIconPoint.y, 1);
  if (pressed != -1 && pressed == hovered) {
    const PortRect r = ButtonRect(pressed);
    // Frame 0 is the window, so the pressed pictures start at 1: minus uses frame 1 and cancel
    // frame 4.
    sprite->Draw(r.left, r.top, pressed + 1);
  }
  char text[16];
  snprintf(text, sizeof text, "%d", available);
  DrawShadowedTextCentred(3, x + 134 - GuiTextWidth(3, text), y + 20, text, Label(), 1);
  // Padded to two digits: 5 shows as 05.
  snprintf(text, sizeof text, "%02d", amount);
  DrawShadowedTextCentred(kLargeFont, x + kAmountPoint.x, y + kAmountPoint.y, text,
                          ScreenColour(255, 255, 255), 1);
  if (item != nullptr)
    DrawShadowedTextCentred(2, x + kNamePoint.x, y + kNamePoint.y, GetText(item->nameID),
                            ScreenColour(255, 255, 255), 1);
  DrawShadowedTextCentred(3, x + kGiveLabel.x, y + kGiveLabel.y, GetText(kGiveTextId), Label(), 1);
  DrawShadowedTextCentred(3, x + kCancelLabel.x, y + kCancelLabel.y, GetText(kCancelTextId),
                          Label(), 1);
  // Drawn last so that the pointer lies over the window and its texts.
  if (GuiResources().mouse != nullptr) GuiResources().mouse->Draw(MouseX, MouseY, 0);
}

// The combat screens' follow step is theirs; in adventure the level screens' own.
void GUI_GiveMan::FollowCamera() {
  if (CombatMode == 0) AdventureFollowCamera();
}

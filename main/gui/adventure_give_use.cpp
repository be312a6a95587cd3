// The give and use screens over the adventure screen: the item rides on the pointer until a
// click on a target completes the action.
#include <cstdio>

#include "core/input.h"
#include "main/bitmapengine/sprite.h"
#include "main/gameobj/actor/combat_heal.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/active_area.h"
#include "main/gameobj/gameobj/area_polygons.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/adventure_pointer.h"
#include "main/gui/adventure_screens.h"
#include "main/gui/adventure_walks.h"
#include "main/gui/font/gui_fonts.h"
#include "main/gui/game_box.h"
#include "main/gui/gui_resources.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_system.h"
#include "main/gui/gui_utils/hero_items.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/gui/gui_utils/hover.h"
#include "main/gui/strarray/str_array.h"

namespace {

constexpr int32_t kGiveText = 503, kToText = 522, kOnText = 523, kUseText = 4, kHealText = 18;
constexpr int32_t kHealingType = 20;
// A hero with this nameID is refused as the receiver of an item.
constexpr int32_t kUngivableNameId = 119;
constexpr int32_t kGiveFrame = 3, kUseFrame = 2, kHealFrame = 6;
constexpr int32_t kFont = 2;

// The screens hold an id and come here each time they need the item, so a destroyed item yields
// null instead of a dangling pointer. An id that belongs to something other than an item yields
// null too.
Item* ItemOf(int32_t id) {
  GameObject* object = FindObjectById(id);
  return object != nullptr && object->IsItem() != 0 ? static_cast<Item*>(object) : nullptr;
}

// Chooses only the verb and the pointer frame. Whether the item really heals a clicked hero is
// left to UseHealItemOn.
bool IsHealing(const Item& item) { return item.type != nullptr && *item.type == kHealingType; }

// The pointer frame centred on the pointer (by its own size when the sprite has it).
void DrawCentredPointer(int32_t frame) {
  const Sprite* mouse = GuiResources().mouse;
  if (mouse == nullptr) return;
  int32_t x = MouseX, y = MouseY;
  // Frames count from 0, so frame 3 needs a frameCount of at least 4 before its size may be asked
  // for. A 32 by 32 frame with the mouse at 100,80 is drawn at 84,64.
  if (mouse->frameCount > frame) {
    x -= mouse->FrameWidth(frame) / 2;
    y -= mouse->FrameHeight(frame) / 2;
  }
  mouse->Draw(x, y, frame);
}

// Drawn from back to front: corners, game box, icon, pointer, then the two texts. A null item
// leaves out only the icon, so the pointer stays visible in the tick in which the item vanishes.
void DrawCarried(const Item* item, int32_t frame, const char* caption) {
  DrawSelectionCorners();
  if (GameBoxShown != 0) DrawGameBox();
  if (item != nullptr && item->icon != nullptr) {
    item->icon->DrawShadow(MouseX + 25, MouseY + 15, 1);
    item->icon->Draw(MouseX + 25, MouseY + 15, 1);
  }
  DrawCentredPointer(frame);
  DrawShadowedText(kFont, MouseX + 20, MouseY, HoverName, ScreenColour(192, 210, 210), 1);
  DrawShadowedText(kFont, MouseX + 25, MouseY + 15, caption, ScreenColour(149, 177, 177), 1);
}

// The item's id comes first, the order in which UseItem reads the pair back. Two 32-bit numbers,
// the comma and the final zero need at most 24 characters.
void QueueUse(const Item& item, const GameObject& target) {
  char text[32];
  snprintf(text, sizeof text, "%d,%d", int(item.id), int(target.id));
  QueueAdventureAction(kActionUseItem, text);
}

// An area's walk point: the selected hero walks there first; false when it cannot start.
bool WalkToUseOn(const ActiveArea& area) {
  Fighter* hero = SelectedHero();
  if (hero == nullptr || area.polygon == nullptr) return false;
  // ScreenToFloor converts the three values in place, so they start as the polygon's control point
  // and end as the position to walk to.
  float x = float(area.polygon->controlPoint.x), y = float(area.polygon->controlPoint.y), z = 0;
  ScreenToFloor(&x, &y, &z, FloorHeight);
  return hero->WalkToPoint({x, y, z}, 0, area.polygon->controlAngle);
}

// The hero of the game-box portrait under the pointer, else the object under it.
GameObject* PortraitOrObject() {
  // The portrait is asked first, so a hero shown in the game box wins over whatever lies behind it
  // in the location.
  if (Fighter* hero = HeroPortraitUnderMouse()) return hero;
  return FindObjectUnderMouse();
}

}  // namespace

void GUI_AdvGive::Close() { ReturnToPrevious(*this); }

int32_t GUI_AdvGive::Update() {
  Item* item = ItemOf(itemId);
  if (item == nullptr) {
    Close();
    return 1;
  }
  // HoverName is the buffer shared with the adventure screen. Here it names the carried item,
  // while the thing under the pointer goes into the caption.
  snprintf(HoverName, sizeof HoverName, "%s %s", GetText(kGiveText), GetText(item->nameID));
  caption[0] = '\0';
  GameObject* target = PortraitOrObject();
  const bool hero = target != nullptr && target->IsHero() != 0;
  if (hero) snprintf(caption, sizeof caption, "%s: %s", GetText(kToText), GetText(target->nameID));
  if (MouseClicked(kMouseRight) != 0) Close();
  if (!hero || MouseClicked(kMouseLeft) == 0) return 1;
  Fighter* selected = SelectedHero();
  // The giver itself and the excluded hero are no receivers; the screen stays open with the item
  // on the pointer.
  if (selected == nullptr || target == selected || target->nameID == kUngivableNameId) return 0;
  // A counted item goes through the give window for its amount.
  if (IsStackedItem(selected, item) != 0) {
    Close();
    Screens().giveMan.Open(selected, AsFighter(target), item, 0);
    return 1;
  }
  // The hand-over has three parts: the giver lets go of the item, its place becomes 1, so the
  // pointer search, which takes only place 0, passes it over, and the receiver's name becomes its
  // owner.
  selected->ForgetCarriedItem(item);
  *item->place = 1;
  item->SetOwner(target->GetName());
  Close();
  return 1;
}

void GUI_AdvGive::Draw() { DrawCarried(ItemOf(itemId), kGiveFrame, caption); }

void GUI_AdvGive::Tick() {
  const Item* item = ItemOf(itemId);
  // Only the current screen closes itself; otherwise it would switch back underneath a screen that
  // has since taken over.
  if (CurrentGuiProc == this && (item == nullptr || item->to_kill != 0)) Close();
}

void GUI_AdvUse::Close() { ReturnToPrevious(*this); }

// A click ends in one of three ways: the walk to an area cannot start and the screen stays open, a
// hero is healed on the spot, or the use is queued on the selected hero.
int32_t GUI_AdvUse::Update() {
  Item* item = ItemOf(itemId);
  if (item == nullptr) {
    Close();
    return 1;
  }
  const char* verb = GetText(IsHealing(*item) ? kHealText : kUseText);
  snprintf(HoverName, sizeof HoverName, "%s %s", verb, GetText(item->nameID));
  caption[0] = '\0';
  GameObject* target = PortraitOrObject();
  if (target != nullptr)
    snprintf(caption, sizeof caption, "%s %s", GetText(kOnText), GetText(target->nameID));
  if (MouseClicked(kMouseRight) != 0) Close();
  if (target == nullptr || MouseClicked(kMouseLeft) == 0) return 1;
  // The walk has to start before the action is queued, so that the hero uses the item at the area
  // and not where it stands.
  if (target->IsActiveArea() != 0 && !WalkToUseOn(static_cast<ActiveArea&>(*target))) return 1;
  Fighter* selected = SelectedHero();
  // Healing skips the queue and takes effect at once. When UseHealItemOn returns 0, the hero is
  // treated like any other target and its script gets the "UseItem" call.
  if (target->IsHero() != 0 && selected != nullptr &&
      UseHealItemOn(*selected, *target, *item) != 0) {
    Close();
    return 1;
  }
  QueueUse(*item, *target);
  Close();
  return 1;
}

void GUI_AdvUse::Draw() {
  const Item* item = ItemOf(itemId);
  // The null test comes first because IsHealing takes a reference; without an item the plain use
  // frame is drawn.
  DrawCarried(item, item != nullptr && IsHealing(*item) ? kHealFrame : kUseFrame, caption);
}

// As the give screen: an item marked for deletion closes the screen.
void GUI_AdvUse::Tick() {
  const Item* item = ItemOf(itemId);
  if (CurrentGuiProc == this && (item == nullptr || item->to_kill != 0)) Close();
}

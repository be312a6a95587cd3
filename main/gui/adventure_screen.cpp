// The adventure screen's operations.
#include <cstdio>

#include "core/debug_flags.h"
#include "core/input.h"
#include "main/bitmapengine/sprite.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/active_area.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/adventure_pointer.h"
#include "main/gui/adventure_screens.h"
#include "main/gui/adventure_walks.h"
#include "main/gui/game_box.h"
#include "main/gui/gui_resources.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_switch.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/gui/gui_utils/hover.h"
#include "main/gui/hero_selection.h"
#include "main/gui/idle_talk.h"
#include "main/gui/inventory.h"
#include "main/gui/strarray/str_array.h"

namespace {

// A click on a hero with this nameID does not select it.
constexpr int32_t kUnselectableNameId = 119;
constexpr int32_t kPointerFrame = 0, kLevelSwitchFrame = 4;
constexpr int32_t kFuncDoor = 1;

// A door never counts, even when its isLevelSwitch is above 0. The values are reached through
// pointers that may be null, and a missing one means no.
bool IsLevelSwitchArea(GameObject* object) {
  if (object == nullptr || object->IsActiveArea() == 0) return false;
  const auto& area = static_cast<const ActiveArea&>(*object);
  return area.polygon != nullptr && area.funcID != nullptr && *area.funcID != kFuncDoor &&
         area.isLevelSwitch != nullptr && *area.isLevelSwitch > 0;
}

// The plain frame is drawn with its corner at the mouse position, the level-switch frame with its
// middle there. A null object gets the plain one.
void DrawPointer(GameObject* hovered) {
  const Sprite* mouse = GuiResources().mouse;
  if (mouse == nullptr) return;
  if (!IsLevelSwitchArea(hovered)) {
    mouse->Draw(MouseX, MouseY, kPointerFrame);
    return;
  }
  int32_t x = MouseX, y = MouseY;
  // Frame 4 exists only from a frameCount of 5 on; with fewer, its size is not asked for and the
  // position stays uncentred.
  if (mouse->frameCount > kLevelSwitchFrame) {
    x -= mouse->FrameWidth(kLevelSwitchFrame) / 2;
    y -= mouse->FrameHeight(kLevelSwitchFrame) / 2;
  }
  mouse->Draw(x, y, kLevelSwitchFrame);
}

// The debug teleport: the party stands at the clicked point.
void PlacePartyAtPointer() {
  // Converted once before the loop, so every active hero is given the same level point.
  int32_t x = MouseX, y = MouseY;
  ScreenToLevel(&x, &y);
  for (int32_t i = 0; i < ActiveHeroCount; ++i) ActiveHeroList[i]->PlaceOnWalkMap(x, y, -1, 0.0f);
}

}  // namespace

void AdventureHotkeys() {
  if (DebugMode == 0) return;
  if (KeyPressed('d') != 0) OpenDemoEnd();
  const bool clicked = MouseClicked(kMouseLeft) != 0 || MouseClicked(kMouseRight) != 0;
  if (KeyDown('q') != 0 && KeyDown('w') != 0 && clicked) PlacePartyAtPointer();
}

// The inventory and the item list for giving, when their game-box spots are enabled.
void AdventureItemKeys() {
  // When both keys are pressed, 'i' wins, but only while its spot is enabled; otherwise 'g' still
  // gets its turn.
  if (KeyPressed('i') != 0 && IsGameBoxSpotEnabled(0) != 0)
    OpenInventory(SelectedHero());
  else if (KeyPressed('g') != 0 && IsGameBoxSpotEnabled(1) != 0)
    OpenGiveItemList();
}

// Clears what an earlier visit left behind, so no old object counts as hovered before the first
// Update.
void GUI_AdventureProc::Open() {
  idleCounter = 0;
  hoveredId = -1;
  CurrentGuiProc = this;
}

// Looks the id up afresh on each call, so an object destroyed since the last Update gives null.
// Callers must test for that.
GameObject* GUI_AdventureProc::Hovered() const {
  return hoveredId >= 0 ? FindObjectById(hoveredId) : nullptr;
}

// The order decides who gets the input: idle talk first, then the game box, then the location. A
// non-zero answer from either of the first two ends the tick, so a click handled by the game box
// does not also send the hero walking.
int32_t GUI_AdventureProc::Update() {
  if (CheckIdleTalk(*this) != 0) return 1;
  hoveredId = -1;
  HoverName[0] = '\0';
  if (GameBoxShown != 0 && UpdateGameBox() != 0) return 1;
  if (GameObject* object = FindObjectUnderMouse()) {
    hoveredId = object->id;
    snprintf(HoverName, sizeof HoverName, "%s", GetText(object->nameID));
  }
  // Comes after the search, so a click acts on the object found in this tick and not on that of
  // the last one.
  HandleMouse();
  return 1;
}

// With both buttons clicked in one tick, only the left one counts.
void GUI_AdventureProc::HandleMouse() {
  AdventureHotkeys();
  AdventureItemKeys();
  if (MouseClicked(kMouseLeft) != 0)
    LeftClick();
  else if (MouseClicked(kMouseRight) != 0)
    RightClick();
}

// Clicking the selected hero counts as clicking the floor beneath it, while another hero is
// selected instead. An actor that is not a hero matches no branch, so a click on it does nothing,
// not even a walk.
void GUI_AdventureProc::LeftClick() {
  GameObject* hovered = Hovered();
  if (hovered == nullptr) {
    WalkToPoint(MouseX, MouseY);
  } else if (hovered->IsHero() != 0) {
    Fighter* hero = AsFighter(hovered);
    if (hero == SelectedHero())
      WalkToPoint(MouseX, MouseY);
    else if (hero != nullptr && hero->nameID != kUnselectableNameId)
      SelectHero(*hero);
  } else if (hovered->IsActiveArea() != 0) {
    ClickActiveArea(static_cast<ActiveArea&>(*hovered));
  } else if (hovered->IsItem() != 0) {
    WalkToItem(static_cast<Item&>(*hovered));
  }
}

// Only areas and items can be examined; heroes and other actors are ignored.
void GUI_AdventureProc::RightClick() {
  GameObject* hovered = Hovered();
  if (hovered == nullptr) return;
  if (hovered->IsActiveArea() != 0)
    ExamineActiveArea(static_cast<ActiveArea&>(*hovered));
  else if (hovered->IsItem() != 0)
    ExamineItem(static_cast<Item&>(*hovered));
}

void GUI_AdventureProc::Draw() {
  DrawSelectionCorners();
  if (GameBoxShown != 0) DrawGameBox();
  // Drawn after the game box so that the pointer stays visible over it.
  DrawPointer(Hovered());
  DrawHoverName();
}

void GUI_AdventureProc::Tick() {
  const GameObject* hovered = Hovered();
  // An object marked to_kill can still be found by its id until it is deleted, so Hovered alone
  // would go on returning it.
  if (hovered != nullptr && hovered->to_kill != 0) hoveredId = -1;
}

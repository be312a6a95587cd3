/*
 * Finds what the mouse points at by testing the objects of the world list, and draws the selected
 * hero's corners and the hover text. Actors and items are tested by their screen rectangles, areas
 * by a polygon in level coordinates. Nothing is kept between calls: the search returns a bare
 * pointer, of which the adventure screen stores only the id, and the text comes from HoverName,
 * which the screens fill before they draw.
 */
#include "main/gui/adventure_pointer.h"

#include "core/input.h"
#include "main/bitmapengine/sprite.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/active_area.h"
#include "main/gameobj/gameobj/area_polygons.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/font/gui_fonts.h"
#include "main/gui/gui_resources.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/gui/gui_utils/hover.h"

namespace {

constexpr int32_t kHoverFont = 2;
constexpr int32_t kHoverRight = 638, kHoverBottom = 470;
constexpr int32_t kHoverDx = 40, kHoverDy = 20;

// All four edges count as inside.
bool RectHoldsPointer(const ObjectRect& r) {
  return MouseX >= r.left && MouseX <= r.right && MouseY >= r.top && MouseY <= r.bottom;
}

bool IsPointableActor(GameObject& object) {
  if (object.IsActor() == 0 || object.to_kill != 0) return false;
  // A dying actor is passed over even while it is still listed and enabled.
  return static_cast<Actor&>(object).combat.dying == 0 && RectHoldsPointer(object.boundingRect);
}

bool IsPointableItem(GameObject& object) {
  if (object.IsItem() == 0) return false;
  const int32_t* place = static_cast<Item&>(object).place;
  // An item without a place variable cannot be pointed at.
  return place != nullptr && *place == 0 && RectHoldsPointer(object.boundingRect);
}

bool IsPointableArea(GameObject& object) {
  if (object.IsActiveArea() == 0) return false;
  const AreaPolygon* polygon = static_cast<ActiveArea&>(object).polygon;
  if (polygon == nullptr) return false;
  // Copies, because ScreenToLevel overwrites its arguments and the mouse position must stay as it
  // is.
  int32_t x = MouseX, y = MouseY;
  ScreenToLevel(&x, &y);
  return polygon->ContainsPoint(x, y) != 0;
}

}  // namespace

GameObject* FindObjectUnderMouse() {
  GameObject *actor = nullptr, *item = nullptr, *area = nullptr;
  for (GameObject* object = WorldObjectListHead(); object != nullptr; object = object->next) {
    if (object->enabled != 1 || object->nameID < 0) continue;
    if (IsPointableActor(*object)) actor = object;
    if (IsPointableItem(*object)) item = object;
    if (IsPointableArea(*object)) area = object;
  }
  if (item != nullptr) return item;
  return area != nullptr ? area : actor;
}

void DrawSelectionCorners() {
  const Sprite* border = GuiResources().border;
  const Fighter* hero = SelectedHero();
  if (border == nullptr || hero == nullptr) return;
  const ObjectRect& r = hero->boundingRect;
  // The frames run down the left side, then down the right: 0 top left, 1 bottom left, 2 top
  // right, 3 bottom right.
  border->Draw(r.left, r.top + 5, 0);
  border->Draw(r.right - 7, r.top + 5, 2);
  border->Draw(r.left, r.bottom - 5, 1);
  border->Draw(r.right - 7, r.bottom - 5, 3);
}

void DrawHoverName() {
  const int32_t width = GuiTextWidth(kHoverFont, HoverName);
  int32_t x = MouseX + kHoverDx;
  // Near the right edge the text is pushed left to end at 638: with the mouse at 600 and a width
  // of 100, 740 is too far, so x becomes 538.
  if (MouseX + width + kHoverDx > kHoverRight) x = kHoverRight - width;
  int32_t y = MouseY + kHoverDy;
  if (y > kHoverBottom) y = kHoverBottom;
  DrawShadowedText(kHoverFont, x, y, HoverName, ScreenColour(255, 255, 255), 1);
}

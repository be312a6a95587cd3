/*
 * Turns clicks in a location into walks and, where the target calls for it, an action queued
 * behind the walk. The queue belongs to the selected hero, so an action is added only once its
 * walk was accepted; otherwise it would run without the hero having gone there. Actions carry an
 * id instead of a pointer, and DoAdventureAction looks the object up again on arrival.
 */
#include "main/gui/adventure_walks.h"

#include <cstdio>
#include <string>

#include "core/input.h"
#include "core/mat3.h"
#include "main/gameobj/actor/actor_resources.h"
#include "main/gameobj/actor/ani_paths.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/actor/walking.h"
#include "main/gameobj/gameobj/active_area.h"
#include "main/gameobj/gameobj/area_polygons.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"
#include "main/sound/objects/sound.h"
#include "main/weapons/flares.h"

namespace {

constexpr int32_t kScreenW = 640, kScreenH = 480;
constexpr float kMarkerSize = 30.0f;
constexpr int32_t kMarkerRed = 1, kMarkerGreen = 2;
constexpr int32_t kFuncWalkPath = -1, kFuncDoor = 1, kFuncWalk = 2;

// A missing variable reads as 0, which matches none of the three funcID values above and means no
// level switch.
int32_t Value(const int32_t* variable) { return variable != nullptr ? *variable : 0; }

bool HasScriptFunction(const GameObject& object, const char* name) {
  return object.scripter != nullptr && object.scripter->HasFunction(FindNameId(name)) != 0;
}

void QueueWithId(int32_t kind, int32_t id) {
  // Sixteen characters hold any 32-bit number: at most eleven with the sign, and the final zero.
  char text[16];
  snprintf(text, sizeof text, "%d", id);
  QueueAdventureAction(kind, text);
}

bool WalkToAreaPoint(const ActiveArea& area) {
  const AreaPolygon* polygon = area.polygon;
  if (polygon == nullptr) return false;
  return WalkHeroToClick(polygon->controlPoint.x, polygon->controlPoint.y, polygon->controlAngle);
}

// funcID -1 with a "WalkPath" naming an animation path: the whole party walks it.
bool WalkPartyAlongPath(const ActiveArea& area) {
  // Without a usable path this returns false, and ClickActiveArea goes on to treat the area as an
  // ordinary one. With one, the click is used up and no action is queued.
  if (Value(area.funcID) != kFuncWalkPath) return false;
  const std::string name = ScriptStringVariable(area.scripter, "WalkPath");
  const AniPath* path = name.empty() ? nullptr : FindAniPath(name.c_str());
  if (path == nullptr) return false;
  for (int32_t i = 0; i < ActiveHeroCount; ++i) ActiveHeroList[i]->WalkToObject(path);
  return true;
}

}  // namespace

void QueueAdventureAction(int32_t kind, const char* text) {
  if (Fighter* hero = SelectedHero()) hero->QueueScriptFunction(kind, text);
}

void WalkToPoint(int32_t x, int32_t y) {
  // Accepts x from 0 to 639 and y from 0 to 479. A point outside, or no selected hero, gives
  // neither marker nor sound.
  if (SelectedHero() == nullptr || x < 0 || y < 0 || x >= kScreenW || y >= kScreenH) return;
  Vec3 marker = ZeroVec3;
  ScreenToWorldAtHeight(&marker, x, y, FloorHeight);
  // The marker needs a world position and the walk a level position, so the click is converted
  // twice, each time from the untouched x and y.
  int32_t lx = x, ly = y;
  ScreenToLevel(&lx, &ly);
  const bool ok = WalkHeroToClick(lx, ly, -1.0f);
  // The marker appears even when the walk is refused, in the other colour. AddObject hands it to
  // the world list, which then owns it.
  AddObject(CreateSix(marker, kMarkerSize, ok ? kMarkerGreen : kMarkerRed));
  Sound().StartSound(ok ? "setway" : "setway-wrong", ZeroVec3, 1.0f);
}

void ClickActiveArea(ActiveArea& area) {
  if (WalkPartyAlongPath(area)) return;
  const int32_t func = Value(area.funcID), levelSwitch = Value(area.isLevelSwitch);
  // Such an area is mere floor: the hero goes to the clicked point instead of the area's control
  // point.
  if (func == kFuncWalk && levelSwitch == 0) {
    WalkToPoint(MouseX, MouseY);
    return;
  }
  if (!WalkToAreaPoint(area)) return;
  // A door is only walked to, even if it is marked as a level switch, and so is an area whose
  // script lacks the function.
  if (func != kFuncDoor && levelSwitch > 0 && HasScriptFunction(area, "LevelSwitch"))
    QueueWithId(kActionLevelSwitch, area.id);
}

void ExamineActiveArea(ActiveArea& area) {
  // The walk is tried first, so an area with noExamine set to 1 still draws the hero to it; only
  // the examining is left out.
  if (!WalkToAreaPoint(area) || Value(area.noExamine) == 1) return;
  if (Value(area.funcID) == kFuncWalkPath && Value(area.isLevelSwitch) > 0) return;
  QueueWithId(kActionExamine, area.id);
}

bool WalkToItem(Item& item) {
  // Without its own angle the item uses -1, the value WalkToPoint passes for a click on the floor.
  const float angle = item.walk_angle != nullptr ? *item.walk_angle : -1.0f;
  return WalkHeroToClick(Value(item.walk_x), Value(item.walk_y), angle);
}

void ExamineItem(Item& item) {
  if (WalkToItem(item)) QueueWithId(kActionExamine, item.id);
}

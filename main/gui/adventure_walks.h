// The walks that the adventure screen's clicks start, and the actions they queue on the
// selected hero: command 35 with a kind and a text, carried out when the hero arrives
// (DoAdventureAction, adventure_actions.h).
#pragma once

#include <cstdint>

class ActiveArea;
class Item;

// The action kinds and the text each carries.
enum AdventureActionKind : int32_t {
  kActionUseItem = 0,      // "item id,object id"
  kActionExamine = 1,      // "object id"
  kActionLevelSwitch = 2,  // "area id"
  kActionVerb = 3,         // "object id,function": selects the hero, may open a container
  kActionVerbQuiet = 4,    // "object id,function": neither
};

// Queues the action on the selected hero (nothing without one).
void QueueAdventureAction(int32_t kind, const char* text);
// Walks the selected hero to the screen point with the walk marker (green when the walk could
// start, red when not) and its sound. Points outside the 640 x 480 screen are ignored.
void WalkToPoint(int32_t x, int32_t y);
// The area's default action: a walk path for the whole party (funcID -1 with "WalkPath"), a
// plain walk (funcID 2 without a level switch), else a walk to the area's walk point and, for
// a level switch with a "LevelSwitch" function, that action on arrival.
void ClickActiveArea(ActiveArea& area);
// A walk to the area's walk point and the examine action on arrival, unless "noExamine" is 1
// or the area is a path-walking level switch.
void ExamineActiveArea(ActiveArea& area);
// A walk to the item's "walk_x", "walk_y" and "walk_angle"; true when it could start.
bool WalkToItem(Item& item);
// The same, and the examine action on arrival.
void ExamineItem(Item& item);

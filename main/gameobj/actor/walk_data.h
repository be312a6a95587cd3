// The level walk data: the current location's two walk maps (walk map 0 from "<level>.wm",
// walk map 1 from "<level>.wm2") with the cell size they are read with, and the location's
// animation paths ("<level>.ap"). It lives from Level::Restore to LeaveLocation.
#pragma once

#include <cstdint>
#include <memory>

#include "main/gameobj/actor/level_walk_maps.h"
#include "main/gameobj/actor/pathfinder.h"

struct WalkData {
  std::unique_ptr<Pathfinder> maps[2];
  int32_t cellSize = kDefaultWalkCellSize;  // the level's "grid"
  int32_t secondMap = 0;                    // set by every load
};

// The one record of the current level.
extern WalkData CurrentWalkData;

// What the level, the areas and the items call (loading, freeing, the walk circles, the cells'
// view) is declared in level_walk_maps.h.
int32_t WalkCellSize();
// Writes both maps and the animation-path file (development tool).
void SaveWalkData();

// Walk map 0 or 1 of the level; null for another index or while there is none.
Pathfinder* GetWalkMap(int32_t walkMap);
// Ends the last search of both maps: its nodes refer to animation paths about to go.
void ForgetWalkSearches();

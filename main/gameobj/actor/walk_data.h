// The level walk data: the current location's two walk maps (walk map 0 from "<level>.wm",
// walk map 1 from "<level>.wm2") with the cell size they are read with, and the location's
// animation paths ("<level>.ap"). It lives from Level::Restore to LeaveLocation.
#pragma once

#include <cstdint>
#include <memory>

#include "main/gameobj/actor/pathfinder.h"

struct WalkData {
  std::unique_ptr<Pathfinder> maps[2];
  int32_t cellSize = kDefaultWalkCellSize;  // the level's "grid"
  int32_t secondMap = 0;                    // set by every load
};

// The one record of the current level.
extern WalkData CurrentWalkData;

// The cell size the walk maps loaded next are read with; 8 when below 1.
void SetWalkMapCellSize(int32_t size);
int32_t WalkCellSize();
// Frees the old data, then loads both maps (each defaulting to the background's size in
// cells, nothing walkable, when its file is missing) and the level's animation paths.
void LoadWalkData(const char* levelName);
// Frees the animation paths with their scripts, then walk map 1 and walk map 0.
void FreeWalkData();
// Writes both maps and the animation-path file (development tool).
void SaveWalkData();
// The names the level calls.
inline void LoadLevelWalkData(const char* levelName) { LoadWalkData(levelName); }
inline void FreeLevelWalkData() { FreeWalkData(); }

// Walk map 0 or 1 of the level; null for another index or while there is none.
Pathfinder* GetWalkMap(int32_t walkMap);
// Ends the last search of both maps: its nodes refer to animation paths about to go.
void ForgetWalkSearches();

// The items' walk circles: MarkCircle with walkable 1 or 0 on that walk map (nothing without).
void EnableWalkCircle(int32_t walkMap, int32_t x, int32_t y, int32_t radius);
void DisableWalkCircle(int32_t walkMap, int32_t x, int32_t y, int32_t radius);

// What the areas write through: one walk map's cell words. The cell (c, r) of the map is
// cells[(r + 1) * stride + c + 1]; the border cells around the width x height map must stay 0.
// cells is null while the level has no such map.
struct WalkMapView {
  int32_t cellSize = kDefaultWalkCellSize;
  int32_t width = 0, height = 0;  // cells, without the border
  int32_t stride = 0, rows = 0;   // width + 2 and height + 2
  WalkCell* cells = nullptr;
};
WalkMapView GetWalkMapView(int32_t walkMap);

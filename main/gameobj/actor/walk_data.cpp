/*
 * Holds the walk data of one level at a time, two pathfinders and the animation paths, and gives
 * the rest of the game access to it. LoadWalkData frees what was there and sizes both maps from
 * the background and the cell size, so SetWalkMapCellSize and the background must come before it.
 * The circle and view functions reach a map through GetWalkMap, whose null makes a circle do
 * nothing and a view stay empty. Two registered resets free the data, one for the game, which also
 * restores the cell size, and one for the location.
 */
#include "main/gameobj/actor/walk_data.h"

#include <cstdio>
#include <string>
#include <utility>

#include "core/debug_flags.h"
#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/gameobj/actor/ani_paths.h"

constinit WalkData CurrentWalkData;

namespace {

const StateReset walkDataReset(ResetLayer::kGame, [] {
  FreeWalkData();
  CurrentWalkData.cellSize = kDefaultWalkCellSize;
  CurrentWalkData.secondMap = 0;
});

// Leaving a location frees its walk maps and, with them, its animation paths.
std::string DescribeLocationWalkData() {
  int32_t paths = 0;
  for (AniPath* path = AniPathListHead(); path != nullptr; path = path->next) ++paths;
  return "maps=" + std::to_string(GetWalkMap(0) != nullptr) +
         std::to_string(GetWalkMap(1) != nullptr) + " paths=" + std::to_string(paths);
}
const StateReset locationWalkDataReset(ResetLifetime::kLocation, ResetLayer::kGame, "walk data",
                                       FreeLevelWalkData, DescribeLocationWalkData);

// "<level><ext>" in the level's data file, "dat\<level>\Other\<level><ext>" in development.
void LevelFileName(char (&out)[kWalkMapNameSize], const char* level, const char* extension) {
  if (trybBD)
    snprintf(out, sizeof out, "dat\\%s\\Other\\%s%s", level, level, extension);
  else
    snprintf(out, sizeof out, "%s%s", level, extension);
}

}  // namespace

void SetWalkMapCellSize(int32_t size) {
  // The size is a divisor in LoadWalkData, so values below 1 fall back to the default.
  CurrentWalkData.cellSize = size < 1 ? kDefaultWalkCellSize : size;
}

int32_t WalkCellSize() { return CurrentWalkData.cellSize; }

void LoadWalkData(const char* levelName) {
  FreeWalkData();
  if (levelName == nullptr) levelName = "";
  WalkData& data = CurrentWalkData;
  data.secondMap = 1;
  // Whole cells only: a background 805 pixels wide with cells of 8 gives 100 columns.
  const int32_t width = TheBitmapEngine.backgroundWidth / data.cellSize;
  const int32_t height = TheBitmapEngine.backgroundHeight / data.cellSize;
  const char* extensions[2] = {".wm", ".wm2"};
  char file[kWalkMapNameSize];
  for (int map = 0; map < 2; ++map) {
    LevelFileName(file, levelName, extensions[map]);
    auto pathfinder = std::make_unique<Pathfinder>(file, width, height, data.cellSize);
    pathfinder->Load();
    data.maps[map] = std::move(pathfinder);
  }
  LevelFileName(file, levelName, ".ap");
  LoadAniPaths(file);
}

void FreeWalkData() {
  // The paths go first: search nodes in the maps may point at them, and ForgetWalkSearches can
  // clear those links only while the maps exist.
  FreeAniPaths();
  CurrentWalkData.maps[1].reset();
  CurrentWalkData.maps[0].reset();
}

void SaveWalkData() {
  for (const auto& map : CurrentWalkData.maps)
    if (map != nullptr) map->Save();
  SaveAniPaths();
}

Pathfinder* GetWalkMap(int32_t walkMap) {
  if (walkMap < 0 || walkMap > 1) return nullptr;
  return CurrentWalkData.maps[walkMap].get();
}

void ForgetWalkSearches() {
  for (const auto& map : CurrentWalkData.maps)
    if (map != nullptr) map->ForgetSearch();
}

void EnableWalkCircle(int32_t walkMap, int32_t x, int32_t y, int32_t radius) {
  if (Pathfinder* map = GetWalkMap(walkMap)) map->MarkCircle(x, y, radius, 1);
}

void DisableWalkCircle(int32_t walkMap, int32_t x, int32_t y, int32_t radius) {
  if (Pathfinder* map = GetWalkMap(walkMap)) map->MarkCircle(x, y, radius, 0);
}

WalkMapView GetWalkMapView(int32_t walkMap) {
  WalkMapView view;
  view.cellSize = CurrentWalkData.cellSize;
  Pathfinder* map = GetWalkMap(walkMap);
  // Without a map the view keeps its defaults apart from the current cell size.
  if (map == nullptr) return view;
  view.cellSize = map->cellSize;
  view.width = map->width;
  view.height = map->height;
  view.stride = map->stride;
  view.rows = map->rows;
  // Borrowed from the map: the pointer is dead after FreeWalkData.
  view.cells = map->grid.data();
  return view;
}

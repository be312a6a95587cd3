// Walking in adventure mode, beside the actor's own walk operations (actor.h): the click that
// walks the selected hero with the other heroes following, the flood of the window of cells
// reachable around the click, the conversions between walk-map points and the world, the
// re-placement switch and the ordering of actors by the length of their walks.
#pragma once

#include <cstdint>

#include "core/mat3.h"

class Actor;
class Pathfinder;

// The click window: GM_MAPSIZE x GM_MAPSIZE cells around the clicked cell, index wx * 30 + wy
// for window cell (wx, wy) = walk-map cell (cx - 15 + wx, cy - 15 + wy); 1 = reachable, free.
constexpr int32_t kClickWindowSize = 30;
constexpr int32_t kClickWindowCentre = kClickWindowSize / 2;
constexpr int32_t kClickWindowCells = kClickWindowSize * kClickWindowSize;
// The footprint an actor takes from the window: 9 x 9 cells around its own.
constexpr int32_t kFootprintSize = 9;
extern const uint8_t kFootprintMask[kFootprintSize][kFootprintSize];  // [y + 4][x + 4]

// The world point of a walk-map point (background pixels) at a height above the world's zero.
Vec3 WalkMapToWorld(int32_t px, int32_t py, float height);
// A cell's centre in the world: its height value plus FloorHeight; 0 outside the map.
Vec3 WalkCellCentre(const Pathfinder* map, int32_t cx, int32_t cy);

// Click walking of the selected hero, with followers; false without a selected hero, outside
// walk map 0 or when the hero's walk cannot start. A final heading of 0 or more is the
// selected hero's when it arrives.
bool WalkHeroToClick(int32_t x, int32_t y, float finalHeading = -1.0f);
// The same with the selected hero given (null: false).
bool WalkPartyToClick(Actor* selected, int32_t x, int32_t y, float finalHeading);
// Marks the cells reachable from the window's centre through walkable cells (bit 30) of the
// map, first in first out, neighbours right, left, down, up. The centre itself is marked.
void FloodWalkWindow(const Pathfinder* map, int32_t cx, int32_t cy,
                     uint8_t window[kClickWindowCells]);
// Clears the footprint around window cell (wx, wy); cells outside the window are skipped.
void ClearFootprint(uint8_t window[kClickWindowCells], int32_t wx, int32_t wy);

// -1, 0 or 1 by trackLength, for sorting actors by the length of their walks.
int32_t CompareTrackLength(const Actor* a, const Actor* b);

// The re-placement switch (SetActorReplacement, ActorReplacement) is the level change's and
// the load's (actor_level.h).
